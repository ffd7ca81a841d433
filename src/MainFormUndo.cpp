// The window side of taking the last batch back: its menu item, its question, its progress and
// its boxes. The journal itself is kept by UndoJournalFile, written as each step happens.
#include "Application.h"
#include "Language.h"
#include "MainForm.h"
#include "MainFormLayout.h"
#include "ScopeExit.h"
#include "ShownName.h"
#include "WinText.h"
#include "WinUndoFiles.h"
#include "resource.h"

namespace L = MainFormLayout;

namespace {

static_assert(IDS_UNDO_COPY_CHANGED + static_cast<int>(UndoProblem::kUnfinished) == IDS_UNDO_UNFINISHED &&
                  IDS_UNDO_UNFINISHED == IDS_LAST_UNDO_REASON,
              "a text for every reason, in the undo's order");

}  // namespace

bool TMain::UndoAllowed() const { return undoable_ && !undoing_ && engine_.Idle(); }

void TMain::RefreshUndoItem() { Undo_last.SetEnabled(UndoAllowed()); }

void TMain::CopyBegins(const std::string& source, const std::string& copy) { journal_.CopyBegins(source, copy); }

void TMain::OlderMayGo(const std::string& source) { journal_.OlderMayGo(source); }

void TMain::CopyMade(const ConvertedFile& file) { journal_.CopyMade(file); }

void TMain::SourcesOffered() { journal_.SourcesOffered(); }

void TMain::BatchConverted(const BatchRecord& batch) { journal_.BatchConverted(batch, WinUndoFiles::Now()); }

void TMain::BatchEnded() {
    journal_.BatchEnded();
    undoable_ = journal_.Holds();
}

void TMain::Undo_lastClick() {
    // Its shortcut can come while a run lets messages through.
    if (!UndoAllowed()) return;
    const std::optional<UndoJournal> journal = journal_.Read();
    if (!journal) {
        undoable_ = false;
        RefreshUndoItem();
        return;
    }
    {
        // From the question to the last box: a drop or a hand-over waits, and the window comes
        // back whatever is thrown.
        undoing_ = true;
        const ScopeExit done([this] {
            undoing_ = false;
            EnableWindow(Handle(), TRUE);
            ShowBusy(false);
            ShowProgress(std::string());
            RefreshUndoItem();
        });
        RefreshUndoItem();
        const std::string question = FormatText(Text(IDS_UNDO_CONFIRM), {std::to_string(journal->files.size())});
        const bool yes = TheApp().ShowMessageBox(question, Text(IDS_MAIN_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES;
        UndoOutcome outcome;
        if (yes) outcome = UndoLast(*journal);
        if (yes && (!outcome.notes.empty() || journal->CutShort())) ReportUndo(outcome, *journal);
    }
    RunDropsAfterUndo();
    CloseIfAskedDuringRun();
}

UndoOutcome TMain::UndoLast(const UndoJournal& journal) {
    // As under a dialog: no drop, no close and no hand-over's batch while the files move; the
    // window still answers between files.
    EnableWindow(Handle(), FALSE);
    ShowBusy(true);
    WinUndoFiles files(Handle());
    UndoOutcome outcome = UndoBatch(journal, files, *this, WinUndoFiles::Now());
    std::vector<std::string> copies;
    for (const JournalFile& file : journal.files) copies.push_back(file.copy);
    engine_.ForgetCopiesGone(copies);
    journal_.Keep(outcome.left);
    undoable_ = journal_.Holds();
    return outcome;
}

void TMain::Taking(const JournalFile& file, std::size_t index, std::size_t total) {
    journal_.Undoing(file.source);
    ShowUndoProgress(file.source, index, total);
    ProcessMessages();
}

void TMain::Taken(const JournalFile& file) { journal_.Undone(file.source); }

void TMain::ShowUndoProgress(const std::string& file, std::size_t index, std::size_t total) {
    ShowProgress(file);
    // As a run counts its files: the one in work, from 1.
    ShowCount(static_cast<int>(index + 1), static_cast<int>(total));
}

void TMain::FormDropFilesDuringUndo(const std::vector<std::string>& paths) { dropsDuringUndo_.push_back(paths); }

void TMain::RunDropsAfterUndo() {
    // Converted as they came, each a batch of its own: the last is what the next undo takes back.
    std::vector<std::vector<std::string>> drops;
    drops.swap(dropsDuringUndo_);
    for (const std::vector<std::string>& paths : drops) engine_.RunDrop(paths);
    if (!drops.empty()) RefreshUndoItem();
}

void TMain::ReportUndo(const UndoOutcome& outcome, const UndoJournal& journal) {
    std::string text = FormatText(Text(IDS_UNDO_SUMMARY),
                                  {std::to_string(journal.files.size() + journal.unfinished.size()),
                                   std::to_string(outcome.undone)});
    if (journal.CutShort()) text = Text(IDS_UNDO_CUT_SHORT) + "\n\n" + text;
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
