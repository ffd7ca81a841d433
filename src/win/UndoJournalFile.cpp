#include "UndoJournalFile.h"

#include "FilePath.h"
#include "Hex.h"
#include "WinText.h"

namespace {

// Larger than any journal the program writes: such a file is not read at all.
constexpr LONGLONG kJournalLimit = 64 * 1024 * 1024;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const UniqueHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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

bool WriteAll(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size() &&
           FlushFileBuffers(file);
}

bool SameProgram(const std::string& a, const std::string& b) {
    const std::wstring wa = Wide(a), wb = Wide(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

// A name of this program's own beside a journal of another's: the same for every start of it.
std::string OwnName(const std::string& program) {
    std::wstring folded = Wide(program);
    if (!folded.empty()) CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    std::uint32_t hash = 2166136261u;
    for (const wchar_t c : folded) hash = (hash ^ static_cast<std::uint32_t>(c)) * 16777619u;
    return "Tailswap-" + Hex(hash, 8) + ".UNDO";
}

}  // namespace

UndoJournalFile::UndoJournalFile(std::vector<std::string> places, std::string program)
    : places_(std::move(places)), program_(std::move(program)) {}

std::vector<std::string> UndoJournalFile::NamesAt(const std::string& place) const {
    const std::string folder = ExtractFileDir(place);
    return {place, folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + OwnName(program_)};
}

std::vector<std::string> UndoJournalFile::Names() const {
    std::vector<std::string> names;
    for (const std::string& place : places_) {
        for (std::string& name : NamesAt(place)) names.push_back(std::move(name));
    }
    return names;
}

bool UndoJournalFile::Others(const std::string& path) const {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return false;
    const std::string program = JournalProgram(*text);
    return !program.empty() && !SameProgram(program, program_);
}

std::optional<UndoJournal> UndoJournalFile::Read() {
    Close();
    path_.clear();
    // The first that is this program's, or that reads as nobody's (edited, spoilt): that one
    // greys the item, as the program's own.
    for (const std::string& path : Names()) {
        if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES || Others(path)) continue;
        path_ = path;
        const std::optional<std::string> text = ReadWholeFile(path);
        std::optional<UndoJournal> journal = text ? ReadJournal(*text) : std::nullopt;
        holds_ = journal.has_value();
        return journal;
    }
    holds_ = false;
    return std::nullopt;
}

void UndoJournalFile::Close() { file_ = UniqueHandle(); }

void UndoJournalFile::Fail() {
    // A journal that lacks a step would tell less than was done: none is better.
    Close();
    RemoveOurs(std::string());
    path_.clear();
    holds_ = false;
}

void UndoJournalFile::RemoveOurs(const std::string& except) {
    for (const std::string& path : Names()) {
        if (path != except && !Others(path)) DeleteFileW(Wide(path).c_str());
    }
}

void UndoJournalFile::Append(const std::string& text) {
    if (!file_ && !path_.empty()) {
        file_ = UniqueHandle(CreateFileW(Wide(path_).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_ || !SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_END)) return Fail();
    }
    if (!file_) {
        Replace(JournalHead(program_) + text);
        return;
    }
    if (!WriteAll(file_.Get(), text)) Fail();
}

bool UndoJournalFile::Replace(const std::string& text) {
    Close();
    for (const std::string& place : places_) {
        for (const std::string& path : NamesAt(place)) {
            // Another program's journal is left as it is; this program's own second name is tried.
            if (Others(path)) continue;
            CreateDirectoryW(Wide(ExtractFileDir(path)).c_str(), nullptr);
            // Written beside it, then put in its place in one step: a journal is whole or the
            // one before.
            const std::string fresh = path + "~";
            bool written = false;
            {
                const UniqueHandle file(CreateFileW(Wide(fresh).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
                written = file && WriteAll(file.Get(), text);
            }
            if (!written || !MoveFileExW(Wide(fresh).c_str(), Wide(path).c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                DeleteFileW(Wide(fresh).c_str());
                break;  // this place takes no files: the next one
            }
            path_ = path;
            RemoveOurs(path);
            return true;
        }
    }
    Fail();
    return false;
}

void UndoJournalFile::BatchBegins(std::uint64_t began, int localOffsetMinutes) {
    Close();
    batchLines_ = BatchBeganLine(began, localOffsetMinutes);
    batchWritten_ = false;
    converted_ = false;
    recorded_ = false;
    earlier_.reset();
    lengthBefore_.reset();
}

void UndoJournalFile::CopyBegins(const std::string& source, const std::string& copy) {
    std::string text = CopyingLine(source, copy);
    if (!batchWritten_) {
        text = batchLines_ + text;
        batchLines_.clear();
        batchWritten_ = true;
        // Where the earlier batch's journal ends: a batch that converts nothing goes back to it.
        if (!path_.empty()) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (GetFileAttributesExW(Wide(path_).c_str(), GetFileExInfoStandard, &data)) {
                lengthBefore_ = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            }
        }
    }
    if (!converted_) batchLines_ += text;
    Append(text);
}

void UndoJournalFile::OlderMayGo(const std::string& source) {
    const std::string text = ReplacingLine(source);
    if (!converted_) batchLines_ += text;
    Append(text);
}

void UndoJournalFile::CopyMade(const ConvertedFile& file) {
    if (converted_) return Append(CopiedLine(file));
    // The batch's first copy: from now on the journal is this batch's alone.
    converted_ = true;
    // Up to where it stood before this batch's lines, which went to the same file.
    if (lengthBefore_) {
        earlier_ = ReadWholeFile(path_);
        if (earlier_ && earlier_->size() >= *lengthBefore_) earlier_->resize(static_cast<std::size_t>(*lengthBefore_));
        else earlier_.reset();
    }
    holds_ = Replace(JournalHead(program_) + batchLines_ + CopiedLine(file));
    batchLines_.clear();
}

void UndoJournalFile::SourcesOffered() {
    if (converted_) Append(RecyclingLine());
}

void UndoJournalFile::BatchConverted(const BatchRecord& batch, std::uint64_t ended) {
    recorded_ = true;
    std::string text;
    for (const ConvertedFile& file : batch.files) {
        if (file.sourceRecycled) text += RecycledLine(file.source);
    }
    Append(text + BatchEndedLine(ended));
}

void UndoJournalFile::BatchEnded() {
    if (batchWritten_ && !converted_) {
        // Nothing converted: the lines of its failed copies go, and the earlier batch stays.
        if (lengthBefore_ && file_) {
            LARGE_INTEGER at{};
            at.QuadPart = static_cast<LONGLONG>(*lengthBefore_);
            if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.Get())) Fail();
        } else if (!lengthBefore_) {
            Close();
            RemoveOurs(std::string());
            path_.clear();
            holds_ = false;
        }
    } else if (converted_ && !recorded_) {
        // Every copy made stays beside a source the shell left: the earlier batch is still the
        // last that converted a file.
        if (earlier_) {
            holds_ = Replace(*earlier_) && ReadJournal(*earlier_).has_value();
        } else {
            Close();
            RemoveOurs(std::string());
            path_.clear();
            holds_ = false;
        }
    }
    earlier_.reset();
    batchLines_.clear();
    batchWritten_ = false;
    Close();
}

void UndoJournalFile::Undoing(const std::string& source) { Append(UndoingLine(source)); }
void UndoJournalFile::Undone(const std::string& source) { Append(UndoneLine(source)); }

void UndoJournalFile::Keep(const UndoJournal& left) {
    Close();
    if (left.files.empty()) {
        RemoveOurs(std::string());
        path_.clear();
        holds_ = false;
        return;
    }
    holds_ = Replace(WriteJournal(left));
}
