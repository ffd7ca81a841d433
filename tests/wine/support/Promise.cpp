// The program's promise judged on disk by the core's own check: a folder and the sandbox's
// trash are read into the fake file system that the engine's table and fuzzer run on.
#include <algorithm>
#include <set>

#include "FakeFileSystem.h"
#include "WineTest.h"

namespace wt {

namespace {

// A snapshot maps a path relative to `dir` to its bytes, so `dir` is put back in front of each
// one. The marker "<folder>" is what tells a folder from a file.
FakeFileSystem AsFake(const std::string& dir, const std::map<std::string, std::string>& snapshot) {
    FakeFileSystem files;
    for (const auto& [relative, bytes] : snapshot) {
        if (bytes == "<folder>") files.AddFolder(dir + "\\" + relative);
        else files.AddFile(dir + "\\" + relative, bytes);
    }
    return files;
}

// Turns each escape of a percent sign and two hex digits back into one byte: in "a%20b" the digits
// "20" read as base 16 give 32, a space, and the index skips both of them. A percent sign with
// fewer than two characters after it is copied as it is; std::stoi throws where no hex digit
// follows.
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Each file in the trash under the Windows path it had, which its .trashinfo holds as an escaped
// Unix path: a name alone could stand for a file of another folder.
std::vector<FakeFileSystem::Trashed> TrashedFiles() {
    const std::string trash = SandboxDir() + "\\home\\.local\\share\\Trash";
    const std::string suffix = ".trashinfo";
    std::vector<FakeFileSystem::Trashed> trashed;
    for (const std::string& info : NamesIn(trash + "\\info", "*" + suffix)) {
        const std::string text = ReadBytes(trash + "\\info\\" + info);
        const std::size_t start = text.find("\nPath=");
        EXPECT_NE(start, std::string::npos) << info << " names no path:\n" << text;
        // EXPECT_NE records the failure but goes on, so the record is skipped here before its
        // missing position is used.
        if (start == std::string::npos) continue;
        const std::size_t end = text.find('\n', start + 1);
        // "\nPath=" is six characters long, so the path begins at start + 6. When no newline ends
        // the line, `end` is npos and substr takes the rest of the text.
        const std::string path = PercentDecoded(text.substr(start + 6, end - start - 6));
        const std::string name = info.substr(0, info.size() - suffix.size());
        trashed.push_back({WindowsPath(path), ReadBytes(trash + "\\files\\" + name)});
    }
    return trashed;
}

}  // namespace

std::vector<std::string> TrashContents() {
    std::vector<std::string> lines;
    // BrokenPromise builds the same "path=bytes" form to find the items that were there before, so
    // the two must change together.
    for (const FakeFileSystem::Trashed& t : TrashedFiles()) lines.push_back(t.path + "=" + t.bytes);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void RemoveFromTrash(const std::string& path) {
    const std::string trash = SandboxDir() + "\\home\\.local\\share\\Trash";
    const std::string suffix = ".trashinfo";
    for (const std::string& info : NamesIn(trash + "\\info", "*" + suffix)) {
        const std::string text = ReadBytes(trash + "\\info\\" + info);
        const std::size_t start = text.find("\nPath=");
        if (start == std::string::npos) continue;
        const std::size_t end = text.find('\n', start + 1);
        // Every item whose recorded path matches is removed, not just the first, as one path can
        // be deleted more than once.
        if (!SamePath(WindowsPath(PercentDecoded(text.substr(start + 6, end - start - 6))), path)) continue;
        DeleteFileW(W(trash + "\\files\\" + info.substr(0, info.size() - suffix.size())).c_str());
        DeleteFileW(W(trash + "\\info\\" + info).c_str());
    }
}

std::string BrokenPromise(const std::string& dir, const std::map<std::string, std::string>& before,
                          const std::vector<std::string>& named, const std::string& ext,
                          const std::vector<std::string>& byTheTest, const std::vector<std::string>& trashBefore) {
    const FakeFileSystem was = AsFake(dir, before);
    FakeFileSystem is = AsFake(dir, Snapshot(dir));
    // A multiset, because equal items may lie in the trash several times: with two before and
    // three now, two are struck off and the third is counted as new.
    std::multiset<std::string> older(trashBefore.begin(), trashBefore.end());
    for (const FakeFileSystem::Trashed& t : TrashedFiles()) {
        const auto kept = older.find(t.path + "=" + t.bytes);
        if (kept != older.end()) {
            older.erase(kept);
            continue;
        }
        is.trash.push_back(t);
    }
    std::set<std::string> keys;
    for (const std::string& path : byTheTest) keys.insert(was.Locate(path));
    // The leading :: names the check in the global namespace, not this function of the same name
    // in wt.
    return ::BrokenPromise(was, is, named, ext, keys);
}

}  // namespace wt
