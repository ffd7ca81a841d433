#include "UndoJournal.h"

#include <set>

#include "FilePath.h"
#include "Utf.h"

namespace {

const char kHeader[] = "Tailswap undo 1";
// Far more than any batch a person starts; a larger file is not the program's.
constexpr std::size_t kMaxFiles = 100000;
constexpr std::size_t kMaxPath = 32767 * 3;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Decimal digits only, as written: no sign, no spaces, no leading zero, nothing past 64 bits.
std::optional<std::uint64_t> Number(const std::string& text) {
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// As the file system gives it: hexadecimal digits and ":".
bool IdentityText(const std::string& text) {
    if (text.empty() || text.size() > 80) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':')) return false;
    }
    return true;
}

// A full path (a drive's or a share's) in the program's UTF-8, with no control character, which
// no Windows file name holds.
bool FullPathText(const std::string& path) {
    if (path.size() < 4 || path.size() > kMaxPath) return false;
    const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
                       path[2] == '\\';
    const bool share = path[0] == '\\' && path[1] == '\\';
    if (!drive && !share) return false;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return Utf8FromUtf16(Utf16FromUtf8(path)) == path;
}

std::optional<JournalFile> FileLine(const std::vector<std::string>& f) {
    if (f.size() != 8 || f[0] != "file") return std::nullopt;
    JournalFile file;
    if (f[1] != "recycled" && f[1] != "kept") return std::nullopt;
    file.sourceRecycled = f[1] == "recycled";
    if (f[2] != "older" && f[2] != "-") return std::nullopt;
    file.olderTargetRecycled = f[2] == "older";
    const auto size = Number(f[3]), written = Number(f[4]);
    if (!size || !written) return std::nullopt;
    file.copySize = *size;
    file.copyWritten = *written;
    if (f[5] != "-" && !IdentityText(f[5])) return std::nullopt;
    file.copyIdentity = f[5] == "-" ? std::string() : f[5];
    file.source = f[6];
    file.copy = f[7];
    if (!FullPathText(file.source) || !FullPathText(file.copy) || file.source == file.copy) return std::nullopt;
    // The copy is always made in its source's folder.
    if (ExtractFileDir(file.source) != ExtractFileDir(file.copy)) return std::nullopt;
    return file;
}

}  // namespace

bool JournalFile::operator==(const JournalFile& o) const {
    return source == o.source && copy == o.copy && copyIdentity == o.copyIdentity && copySize == o.copySize &&
           copyWritten == o.copyWritten && sourceRecycled == o.sourceRecycled &&
           olderTargetRecycled == o.olderTargetRecycled;
}

bool UndoJournal::operator==(const UndoJournal& o) const {
    return batchBegan == o.batchBegan && batchEnded == o.batchEnded && files == o.files;
}

std::string WriteJournal(const UndoJournal& journal) {
    std::string text = std::string(kHeader) + "\n";
    text += "batch\t" + std::to_string(journal.batchBegan) + "\t" + std::to_string(journal.batchEnded) + "\n";
    for (const JournalFile& file : journal.files) {
        text += "file\t";
        text += file.sourceRecycled ? "recycled\t" : "kept\t";
        text += file.olderTargetRecycled ? "older\t" : "-\t";
        text += std::to_string(file.copySize) + "\t" + std::to_string(file.copyWritten) + "\t";
        text += (file.copyIdentity.empty() ? "-" : file.copyIdentity) + "\t";
        text += file.source + "\t" + file.copy + "\n";
    }
    text += "end\t" + std::to_string(journal.files.size()) + "\n";
    return text;
}

std::optional<UndoJournal> ReadJournal(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // A last line without its line end was cut short.
        if (end == std::string::npos) return std::nullopt;
        lines.push_back(text.substr(start, end - start));
        if (lines.size() > kMaxFiles + 3) return std::nullopt;
        start = end + 1;
    }
    // The header, the batch, at least one file, the end.
    if (lines.size() < 4 || lines[0] != kHeader) return std::nullopt;
    UndoJournal journal;
    const std::vector<std::string> batch = Fields(lines[1]);
    if (batch.size() != 3 || batch[0] != "batch") return std::nullopt;
    const auto began = Number(batch[1]), ended = Number(batch[2]);
    if (!began || !ended || *began > *ended) return std::nullopt;
    journal.batchBegan = *began;
    journal.batchEnded = *ended;
    // One file is taken back once: a path twice would have it restored or recycled twice.
    std::set<std::string> paths;
    for (std::size_t n = 2; n + 1 < lines.size(); ++n) {
        std::optional<JournalFile> file = FileLine(Fields(lines[n]));
        if (!file || !paths.insert(file->source).second || !paths.insert(file->copy).second) return std::nullopt;
        journal.files.push_back(std::move(*file));
    }
    const std::vector<std::string> end = Fields(lines.back());
    const auto count = end.size() == 2 && end[0] == "end" ? Number(end[1]) : std::nullopt;
    if (!count || *count != journal.files.size()) return std::nullopt;
    return journal;
}
