// The window side of taking the last batch back: its journal, its menu item and its boxes.
#include "Application.h"
#include "FilePath.h"
#include "Handles.h"
#include "Language.h"
#include "MainForm.h"
#include "MainFormLayout.h"
#include "ShownName.h"
#include "WinText.h"
#include "WinUndoFiles.h"
#include "resource.h"

namespace L = MainFormLayout;

namespace {

static_assert(IDS_UNDO_COPY_CHANGED + static_cast<int>(UndoProblem::kOlderNotRestored) == IDS_UNDO_OLDER_NOT_RESTORED,
              "a text for every reason, in the undo's order");

// Larger than any journal the program writes: such a file is not read at all.
constexpr DWORD kJournalLimit = 64 * 1024 * 1024;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const UniqueHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kJournalLimit) return std::nullopt;
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!text.empty() && (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
                          read != text.size())) {
        return std::nullopt;
    }
    return text;
}

// A write cut short leaves a file that the journal's reader refuses.
bool WriteWholeFile(const std::string& path, const std::string& text) {
    CreateDirectoryW(Wide(ExtractFileDir(path)).c_str(), nullptr);
    const UniqueHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

bool TMain::UndoAllowed() const { return undoable_ && !undoing_ && engine_.Idle(); }

void TMain::RefreshUndoItem() { Undo_last.SetEnabled(UndoAllowed()); }

std::optional<UndoJournal> TMain::ReadUndoJournal() const {
    // The first that is there is the one the last batch wrote.
    for (const std::string& path : JournalPaths()) {
        if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        const std::optional<std::string> text = ReadWholeFile(path);
        return text ? ReadJournal(*text) : std::nullopt;
    }
    return std::nullopt;
}

void TMain::KeepUndoJournal(const UndoJournal& journal) {
    // Where one cannot be written, the next is tried; every other is removed: an older batch left
    // in place would be taken for the last one.
    bool kept = journal.files.empty();
    for (const std::string& path : JournalPaths()) {
        if (!kept && WriteWholeFile(path, WriteJournal(journal))) {
            kept = true;
            undoable_ = true;
            continue;
        }
        DeleteFileW(Wide(path).c_str());
    }
    if (!kept || journal.files.empty()) undoable_ = false;
}

void TMain::BatchConverted(const BatchRecord& batch) {
    UndoJournal journal;
    journal.batchBegan = batchBegan_;
    journal.batchEnded = WinUndoFiles::Now();
    WinUndoFiles files(Handle());
    for (const ConvertedFile& converted : batch.files) {
        // The copy's size and time once the batch is done, and its identity as the copy took its
        // name: a file put in its place meanwhile would not be the same file to the undo.
        const PathState copy = files.LookWithoutIdentity(converted.copy);
        if (copy.kind != PathState::kTaken) continue;
        JournalFile file;
        file.source = converted.source;
        file.copy = converted.copy;
        file.copyIdentity = converted.copyIdentity;
        file.copySize = copy.size;
        file.copyWritten = copy.written;
        // A source the user kept at the shell's question stays, as in copy mode.
        file.sourceRecycled = batch.replaces && files.LookWithoutIdentity(converted.source).kind == PathState::kFree;
        file.olderTargetRecycled = converted.olderTargetRecycled;
        journal.files.push_back(std::move(file));
    }
    KeepUndoJournal(journal);
}

void TMain::Undo_lastClick() {
    // Its shortcut can come while a run lets messages through.
    if (!UndoAllowed()) return;
    const std::optional<UndoJournal> journal = ReadUndoJournal();
    if (!journal) {
        undoable_ = false;
        RefreshUndoItem();
        return;
    }
    undoing_ = true;
    RefreshUndoItem();
    const std::string question = FormatText(Text(IDS_UNDO_CONFIRM), {std::to_string(journal->files.size())});
    const bool yes = TheApp().ShowMessageBox(question, Text(IDS_MAIN_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES;
    UndoOutcome outcome;
    if (yes) outcome = UndoLast(*journal);
    if (yes && !outcome.notes.empty()) ReportUndo(outcome, journal->files.size());
    undoing_ = false;
    RefreshUndoItem();
    CloseIfAskedDuringRun();
}

UndoOutcome TMain::UndoLast(const UndoJournal& journal) {
    // As under a dialog: no drop, no close and no hand-over's batch while the files move.
    EnableWindow(Handle(), FALSE);
    WinUndoFiles files(Handle());
    UndoOutcome outcome = UndoBatch(journal, files);
    std::vector<std::string> copies;
    for (const JournalFile& file : journal.files) copies.push_back(file.copy);
    engine_.ForgetCopiesGone(copies);
    KeepUndoJournal(outcome.left);
    EnableWindow(Handle(), TRUE);
    return outcome;
}

void TMain::ReportUndo(const UndoOutcome& outcome, std::size_t files) {
    std::string text = FormatText(Text(IDS_UNDO_SUMMARY), {std::to_string(files), std::to_string(outcome.undone)});
    const std::size_t listed = std::min<std::size_t>(outcome.notes.size(), L::SkipsListed);
    for (std::size_t n = 0; n < listed; ++n) {
        const UndoNote& note = outcome.notes[n];
        text += "\n\n" + FormatText(Text(IDS_SKIPS_LINE),
                                    {ShownName(note.path), Text(IDS_UNDO_COPY_CHANGED + static_cast<UINT>(note.problem))});
    }
    if (outcome.notes.size() > listed) {
        text += "\n\n" + FormatText(Text(IDS_SKIPS_REST), {std::to_string(outcome.notes.size() - listed)});
    }
    TheApp().ShowMessageBox(text, Text(IDS_MAIN_CAPTION), MB_OK | MB_ICONWARNING);
}
