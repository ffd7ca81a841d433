/*
 * Keeps a Windows-like file system in memory for tests, and checks after a batch that no file was
 * lost or altered unexpectedly. Names and contents are separate: entries map a located key to a
 * spelling and a file number, and nodes map that number to the bytes, so several names can share
 * one file. A path is resolved, folded to a key and led through the aliases before any lookup.
 * Copying judges the target, reads the source and places the bytes, with public switches and sets
 * choosing the failures. The free functions at the end compare snapshots taken before and after a
 * batch.
 */
#include "FakeFileSystem.h"

#include <algorithm>
#include <cstddef>

#include "FilePath.h"
#include "Utf.h"

namespace {

// Splits at either slash and keeps empty pieces, so even an empty path gives one part and Resolve
// may read parts[0] unchecked.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Each range shifts by 0x20 to its capitals and stays in the same UTF-8 length, which Through
// relies on when it cuts an unfolded path at a folded alias's size. 0x03C2, the final sigma, stays
// as it is because no capital sits 0x20 below it.
char16_t Fold(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                 // full-width Latin
    if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // Greek
    return c;
}

// Without a backslash rfind gives npos and the whole key comes back, so "C:" is its own folder.
std::string Folder(const std::string& key) { return key.substr(0, key.rfind('\\')); }

// The key of the file beside `key` that `spelling` names, with its extension replaced by
// `ext`: a plain file name in the same folder, nothing else.
FileSystem::CopyResult Refused(FileSystem::CopyResult result) {
    result.outcome = CopyOutcome::kRefused;
    return result;
}

// Works the target out without ChangeFileExt, so BrokenPromise can check one against the other.
// Key "C:\DIR\A.TXT", spelling "a.txt" and ext "bak" give "C:\DIR\A.BAK": the name is folded
// behind a borrowed "C:", which substr(2) drops again. A colon in the name or a separator in ext
// yields a text that no located key equals, since those start with a drive.
std::string Beside(const std::string& key, const std::string& spelling, const std::string& ext) {
    const std::string fileName = spelling.substr(spelling.find_last_of("\\/") + 1);
    const std::string name = fileName.substr(0, fileName.rfind('.')) + "." + ext;
    if (name.find_first_of("\\/:") != std::string::npos) return "<not beside it>";
    return Folder(key) + FakeFileSystem::Key("C:\\" + name).substr(2);
}

}  // namespace

// Makes a path absolute without folding it. One with no drive is taken from the root of C:, and
// empty or "." parts drop out. "C:\a\..\b. " becomes "C:\b".
std::string FakeFileSystem::Resolve(const std::string& path) {
    std::vector<std::string> parts = Components(path);
    std::vector<std::string> resolved;
    std::size_t first = 0;
    if (parts[0].size() == 2 && parts[0][1] == ':') {
        resolved.push_back(parts[0]);
        first = 1;
    } else {
        resolved.push_back("C:");
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        std::string part = parts[i];
        // Trailing dots and spaces go from the last part only; a folder in the middle keeps its
        // own.
        if (i + 1 == parts.size()) {
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        }
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The drive at index 0 is not popped, so ".." at the root stays at the root.
            if (resolved.size() > 1) resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
    }
    std::string joined;
    for (std::size_t i = 0; i < resolved.size(); ++i) joined += (i ? "\\" : "") + resolved[i];
    return joined;
}

// Two spellings that differ only in case, slashes or dot parts share a key. Aliases are not
// followed here; Locate does that.
std::string FakeFileSystem::Key(const std::string& path) {
    std::u16string wide = Utf16FromUtf8(Resolve(path));
    for (char16_t& c : wide) c = Fold(c);
    return Utf8FromUtf16(wide);
}

// Takes a fresh file number even when the name exists. The old node stays, so other names linked
// to it keep their bytes.
void FakeFileSystem::AddFile(const std::string& path, const std::string& bytes) {
    nodes[nextFile_] = {false, bytes};
    entries[Locate(path)] = {path, nextFile_++, ""};
}

void FakeFileSystem::AddFolder(const std::string& path) {
    nodes[nextFile_] = {true, ""};
    entries[Locate(path)] = {path, nextFile_++, ""};
}

// Both names carry one file number, so they share bytes and identity. The existing name must be
// there already, or at() throws.
void FakeFileSystem::AddLink(const std::string& existing, const std::string& link) {
    entries[Locate(link)] = {link, entries.at(Locate(existing)).file, ""};
}

// Stores the long name next to the short one so that Facts can report the long one for both. A
// short name added to another short name still leads to the original long name.
void FakeFileSystem::AddShortName(const std::string& existing, const std::string& shortName) {
    const Entry& entry = entries.at(Locate(existing));
    entries[Locate(shortName)] = {shortName, entry.file, entry.longName.empty() ? entry.spelling : entry.longName};
}

// The folder is located now, through the aliases known so far, because Through replaces just one
// prefix. An alias that leads through another must therefore be added after it, and names below an
// alias after the alias itself.
void FakeFileSystem::AddFolderAlias(const std::string& alias, const std::string& folder) {
    aliases_[Key(alias)] = Locate(folder);
}

// Remembers the alias's own key, not its folder's, because Facts tests the path as it was written.
void FakeFileSystem::AddShareAlias(const std::string& alias, const std::string& folder) {
    AddFolderAlias(alias, folder);
    shares_.insert(Key(alias));
}

std::string FakeFileSystem::Locate(const std::string& path) const {
    const std::string key = Key(path);
    return Through(key, key);
}

std::string FakeFileSystem::LocateUnfolded(const std::string& path) const {
    // Folding keeps the length of every character it changes: the resolved path lines up with
    // its key.
    return Through(Key(path), Resolve(path));
}

// `key` decides the match and `spelled` supplies the rest, so both must line up byte for byte. The
// alias must end at a whole part: with "C:\LINK" aliased to "C:\DATA", "C:\LINK\A" becomes
// "C:\DATA\A" while "C:\LINKS\A" is left alone.
std::string FakeFileSystem::Through(const std::string& key, const std::string& spelled) const {
    for (const auto& [alias, folder] : aliases_) {
        if (key.compare(0, alias.size(), alias) == 0 && (key.size() == alias.size() || key[alias.size()] == '\\')) {
            return folder + spelled.substr(alias.size());
        }
    }
    return spelled;
}

// Only the name goes. The node stays for any hard link to it, and a name that is missing changes
// nothing.
void FakeFileSystem::Remove(const std::string& path) { entries.erase(Locate(path)); }

bool FakeFileSystem::Has(const std::string& path) const { return entries.count(Locate(path)) != 0; }

std::string FakeFileSystem::Bytes(const std::string& path) const {
    const auto found = entries.find(Locate(path));
    return found == entries.end() ? "<missing>" : nodes.at(found->second.file).bytes;
}

FileFacts FakeFileSystem::Inspect(const std::string& path) { return Facts(path, false); }

// With asIfMissing the entry is ignored, so a taken name is described as though it were free. The
// switches hold back single facts: noFinalPaths the final path, noIdentities the identity, and
// unidentifiedNames both for the listed keys. keyMissesFolds leaves the path keys unfolded.
FileFacts FakeFileSystem::Facts(const std::string& path, bool asIfMissing) const {
    FileFacts facts;
    facts.fullPathKey = keyMissesFolds ? Resolve(path) : Key(path);
    const std::string located = Locate(path);
    const auto found = asIfMissing ? entries.end() : entries.find(located);
    const bool unidentified = unidentifiedNames.count(Key(path)) != 0;
    bool shared = false;
    // Counts only paths strictly below a share, so the share's root itself does not.
    for (const std::string& share : shares_) {
        const std::string key = Key(path);
        shared = shared || (key.compare(0, share.size(), share) == 0 && key.size() > share.size() && key[share.size()] == '\\');
    }
    // A path through a share reports itself as its final path, so it differs from the final path
    // of the same file reached by its folder. The identity can still match.
    if (shared && !noFinalPaths && !unidentified) {
        facts.finalPathKey = keyMissesFolds ? Resolve(path) : Key(path);
    } else if (!noFinalPaths && !unidentified && !path.empty()) {
        // An existing file's resolved path is its name as stored, one spelling for all the ways
        // to reach it; a missing one's is its folder's with the name appended, which folds as
        // the path key does.
        if (found == entries.end()) {
            facts.finalPathKey = keyMissesFolds ? LocateUnfolded(path) : located;
        } else {
            const Entry& entry = found->second;
            const std::string& stored = entry.longName.empty() ? entry.spelling : entry.longName;
            facts.finalPathKey = keyMissesFolds ? LocateUnfolded(stored) : Locate(stored);
        }
    }
    if (path.empty() || found == entries.end()) return facts;
    facts.exists = true;
    facts.folder = nodes.at(found->second.file).folder;
    // Hard links and short names carry the same number and so get the same identity, even where
    // their paths differ.
    if (!noIdentities && !unidentified) facts.identity = "file " + std::to_string(found->second.file);
    return facts;
}

CopyOutcome FakeFileSystem::ReadSource(const std::string& source) {
    // Where a real system would make its temporary copy in the target's folder.
    started.push_back(source);
    // The hook runs before the lookups, so a test can remove, lock or replace files here and the
    // copy sees the change.
    if (beforeCopy) beforeCopy(source);
    const auto from = entries.find(Locate(source));
    if (from == entries.end() || nodes.at(from->second.file).folder) return CopyOutcome::kFailed;
    if (inUse.count(Locate(source))) return CopyOutcome::kInUse;
    return CopyOutcome::kCopied;
}

// Two orders are modelled. By default the target is judged first, and a refusal leaves no trace of
// a read. With asksFreeFirst the source is read first, then the target is judged as a free name
// and, if it cannot be placed that way, again as it stands. mayPlace may thus run twice, and
// result.judged keeps the last facts it saw.
FileSystem::CopyResult FakeFileSystem::CopyReplacing(const std::string& source, const std::string& target,
                                                     const TargetCheck& mayPlace) {
    CopyResult result;
    CopyOutcome read = CopyOutcome::kCopied;
    const auto judge = [&](const FileFacts& facts) {
        result.judged = facts;
        return mayPlace(facts);
    };
    if (!asksFreeFirst) {
        // The target as an inspection finds it, judged before anything is written.
        if (!judge(Inspect(target))) return Refused(result);
        if (log) log->push_back("copy " + source + " > " + target);
        copies[target] = source;
        read = ReadSource(source);
    } else {
        read = ReadSource(source);
        if (read == CopyOutcome::kCopied && failingTargets.count(Locate(target))) read = CopyOutcome::kFailed;
        const FileFacts free = Facts(target, true);
        // Looked up after the read, so a target that the beforeCopy hook created counts as taken.
        const bool taken = entries.count(Locate(target)) != 0;
        // judge comes before !taken, so mayPlace is asked about the free name even when it is
        // taken. A failed read or an empty final path skips that question.
        const bool placedFree = read == CopyOutcome::kCopied && !free.finalPathKey.empty() && judge(free) && !taken;
        if (!placedFree && !judge(Inspect(target))) return Refused(result);
        if (log) log->push_back("copy " + source + " > " + target);
        copies[target] = source;
    }
    const std::string folder = Locate(target).substr(0, Locate(target).rfind('\\'));
    // The read worked but the temporary copy cannot be renamed or removed in such a folder, so its
    // name is reported and the target stays untouched.
    if (read == CopyOutcome::kCopied && appendOnlyFolders.count(folder)) {
        result.outcome = CopyOutcome::kFailed;
        result.temporaryLeft = folder + "\\~ts00000000.tmp";
        return result;
    }
    result.outcome = Place(source, target, read, result.olderTargetRecycled);
    if (result.outcome != CopyOutcome::kCopied) return result;
    // A free name that resolved keeps its keys, as a real system's fresh file in the same folder
    // tells them; a taken one may have been a link, which the copy replaced.
    result.made = Inspect(target);
    result.madeSize = nodes.at(entries.at(Locate(target)).file).bytes.size();
    result.madeWritten = 7;
    // Applies only when the last verdict was on a missing name with a final path.
    if (!result.judged.exists && !result.judged.finalPathKey.empty()) {
        result.made.finalPathKey = result.judged.finalPathKey;
        result.made.fullPathKey = result.judged.fullPathKey;
    }
    return result;
}

// The order of the checks decides which outcome wins when several apply, and all of them come
// before the first change, so a failure leaves names and trash as they were. `read` must be the
// outcome of ReadSource, since kCopied is what vouches for the source entry used below.
CopyOutcome FakeFileSystem::Place(const std::string& source, const std::string& target, CopyOutcome read,
                                  bool& olderRecycled) {
    if (read != CopyOutcome::kCopied) return read;
    const auto from = entries.find(Locate(source));
    const auto to = entries.find(Locate(target));
    if (to != entries.end() && nodes.at(to->second.file).folder) return CopyOutcome::kFailed;
    if (inUse.count(Locate(target))) return CopyOutcome::kInUse;
    if (to != entries.end() && readOnlyTargets.count(Locate(target))) return CopyOutcome::kTargetReadOnly;
    if (failingTargets.count(Locate(target))) return CopyOutcome::kFailed;
    // Copied out before any erase, because source and target may be the same entry.
    const std::string bytes = nodes.at(from->second.file).bytes;
    // A replaced file keeps its stored spelling: copying to "a.bak" over "A.BAK" leaves "A.BAK".
    const std::string spelling = to == entries.end() ? target : to->second.spelling;
    if (to != entries.end()) {
        if (noRecycleBin) return CopyOutcome::kOlderTargetKept;
        // The older file's name goes to the trash: a hard link to it keeps the old bytes.
        if (log) log->push_back("recycle older " + spelling);
        trash.push_back({spelling, nodes.at(to->second.file).bytes});
        entries.erase(to);
        olderRecycled = true;
    }
    AddFile(spelling, bytes);
    return CopyOutcome::kCopied;
}

// Returns the paths that could not be recycled. Missing ones, including the second mention of a
// repeated path, are passed over silently. When declinesRecycle is set the result is empty
// although nothing moved, so callers must look at the files to know.
std::vector<std::string> FakeFileSystem::Recycle(const std::vector<std::string>& paths) {
    if (log) log->push_back("recycle");
    recycled.push_back(paths);
    std::vector<std::string> left;
    if (declinesRecycle) return left;
    for (const std::string& path : paths) {
        const auto found = entries.find(Locate(path));
        if (found == entries.end()) continue;
        if (unrecyclable.count(found->first)) {
            left.push_back(path);
            continue;
        }
        trash.push_back({found->second.spelling, nodes.at(found->second.file).bytes});
        entries.erase(found);
    }
    return left;
}

namespace {

bool InTrash(const FakeFileSystem& files, const std::string& key, const std::string& bytes) {
    for (const FakeFileSystem::Trashed& t : files.trash) {
        if (files.Locate(t.path) == key && t.bytes == bytes) return true;
    }
    return false;
}

}  // namespace

// Returns the first breach found, or an empty string. Named files are checked first, then the
// other old entries, then new entries, then the batch's trash. byTheTest holds located keys that
// the test itself changed, which are excused.
std::string BrokenPromise(const FakeFileSystem& before, const FakeFileSystem& after,
                          const std::vector<std::string>& named, const std::string& ext,
                          const std::set<std::string>& byTheTest) {
    // What an earlier batch put in the trash is that batch's business.
    const std::vector<FakeFileSystem::Trashed> batchTrash(
        after.trash.begin() + static_cast<std::ptrdiff_t>(std::min(before.trash.size(), after.trash.size())), after.trash.end());
    std::set<std::string> namedKeys;
    std::multimap<std::string, std::string> spellings;  // key -> the named spellings of it
    std::map<std::string, std::set<std::string>> allowedAtTarget;  // target key -> bytes it may hold
    std::set<std::string> targetsOfTestFiles;  // their bytes are the test's business
    for (const std::string& path : named) {
        // Done before the skip below, so the target is excused even if the named file was missing
        // at the start.
        if (byTheTest.count(before.Locate(path))) {
            targetsOfTestFiles.insert(before.Locate(ChangeFileExt(path, ext)));
        }
        const auto was = before.entries.find(before.Locate(path));
        if (path.empty() || was == before.entries.end() || before.nodes.at(was->second.file).folder) continue;
        namedKeys.insert(was->first);
        spellings.insert({was->first, path});
        const std::string target = before.Locate(ChangeFileExt(path, ext));
        // A set, because "a.txt" and "a.doc" with ext "bak" share one target, which may end up
        // holding the bytes of either.
        if (target == Beside(was->first, path, ext)) allowedAtTarget[target].insert(before.nodes.at(was->second.file).bytes);
    }
    for (const std::string& key : namedKeys) {
        if (byTheTest.count(key)) continue;
        const FakeFileSystem::Entry& was = before.entries.at(key);
        const std::string bytes = before.nodes.at(was.file).bytes;
        if (after.Has(key)) {
            if (after.Bytes(key) != bytes) return was.spelling + ": named, changed in place";
            continue;
        }
        bool trashed = false;
        for (const FakeFileSystem::Trashed& t : batchTrash) {
            trashed = trashed || (before.Locate(t.path) == key && t.bytes == bytes);
        }
        if (!trashed) return was.spelling + ": named, neither in place nor in the trash";
        bool copied = false;
        // One file may be named by several spellings with different targets; a copy at one of them
        // is enough.
        const auto [first, last] = spellings.equal_range(key);
        for (auto named = first; named != last; ++named) {
            const std::string target = ChangeFileExt(named->second, ext);
            copied = copied || byTheTest.count(after.Locate(target)) || after.Bytes(target) == bytes;
        }
        if (!copied) return was.spelling + ": recycled without its copy";
    }
    for (const auto& [key, entry] : before.entries) {
        if (namedKeys.count(key) || byTheTest.count(key)) continue;
        const bool folder = before.nodes.at(entry.file).folder;
        if (!after.Has(key)) return entry.spelling + ": not named, vanished";
        // A folder only has to exist still. For a file, changed bytes pass only as a copy of a
        // named file aimed at this key, and then the old bytes must be in the trash.
        if (folder || after.Bytes(key) == before.Bytes(key) || targetsOfTestFiles.count(key)) continue;
        const auto allowed = allowedAtTarget.find(key);
        if (allowed == allowedAtTarget.end() || !allowed->second.count(after.Bytes(key))) {
            return entry.spelling + ": not named, changed";
        }
        if (!InTrash(after, key, before.Bytes(key))) return entry.spelling + ": replaced, its bytes not in the trash";
    }
    for (const auto& [key, entry] : after.entries) {
        if (before.entries.count(key) || byTheTest.count(key) || targetsOfTestFiles.count(key)) continue;
        const auto allowed = allowedAtTarget.find(key);
        if (allowed == allowedAtTarget.end() || !allowed->second.count(after.Bytes(key))) {
            return entry.spelling + ": appeared, not a copy of a named file";
        }
    }
    for (const FakeFileSystem::Trashed& t : batchTrash) {
        const std::string key = before.Locate(t.path);
        // An older target a copy replaced goes there with the bytes it had.
        const bool target = allowedAtTarget.count(key) || targetsOfTestFiles.count(key);
        // The bytes must be those from before the batch. A copy made during the batch and then
        // recycled by a second copy to the same name is therefore reported.
        const bool older = target && before.Has(key) && before.Bytes(key) == t.bytes;
        if (!namedKeys.count(key) && !byTheTest.count(key) && !older) return t.path + ": in the trash, not named";
    }
    return std::string();
}

// Matches by located name, not by bytes, and looks only at trash added since `before`.
std::vector<FakeFileSystem::Trashed> RecycledSources(const FakeFileSystem& before, const FakeFileSystem& after,
                                                     const std::vector<std::string>& named) {
    std::set<std::string> namedKeys;
    for (const std::string& path : named) {
        if (before.Has(path)) namedKeys.insert(before.Locate(path));
    }
    std::vector<FakeFileSystem::Trashed> recycled;
    for (std::size_t n = before.trash.size(); n < after.trash.size(); ++n) {
        const FakeFileSystem::Trashed& t = after.trash[n];
        if (namedKeys.count(before.Locate(t.path))) recycled.push_back(t);
    }
    return recycled;
}

std::string BytesOnlyInTheTrash(const FakeFileSystem& files, const std::vector<FakeFileSystem::Trashed>& recycled,
                                const std::set<std::string>& alsoHeld) {
    std::set<std::string> held = alsoHeld;
    // Walks the entries rather than the nodes, because a node outlives its last name and would
    // make lost bytes look held. Any file with equal bytes counts, whatever its name.
    for (const auto& [key, entry] : files.entries) held.insert(files.nodes.at(entry.file).bytes);
    for (const FakeFileSystem::Trashed& t : recycled) {
        if (!held.count(t.bytes)) return t.path + ": recycled, its bytes now in the trash only";
    }
    return std::string();
}
