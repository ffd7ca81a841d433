/*
 * Lays out folders of files whose names are easily misread and checks on disk what a run made of
 * them. LayOut turns one table entry into real files, empties the trash and takes a snapshot; the
 * test then starts the program on the returned paths. ExpectOnlyTheNamedFilesConverted works out
 * the expected folder from that snapshot and compares it with a new one and with the trash. The
 * trash belongs to the whole sandbox, so a case has to be run and checked before the next one is
 * laid out.
 */
#include <algorithm>

#include "WineTest.h"

namespace wt {

namespace {

// Goes down depth first with a fixed root and a growing relative path, so the keys look like "a"
// and "a\b.txt". An empty relative path stands for the root itself and must not leave a leading
// backslash.
void Walk(const std::string& root, const std::string& relative, std::map<std::string, std::string>& out) {
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    for (const std::string& name : NamesIn(folder)) {
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (IsDirectory(root + "\\" + path)) {
            // The marker shares the map with file contents, so a test file must not consist of
            // exactly these bytes.
            out[path] = "<folder>";
            Walk(root, path, out);
        } else {
            out[path] = ReadBytes(root + "\\" + path);
        }
    }
}

std::string BakName(const std::string& relative) {
    // Searching for either character finds a dot only when it is in the last part of the path:
    // "x\café.txt" gives "x\café.Bak", while "a.b\c" stops at the backslash and gives "a.b\c.Bak".
    // Bytewise search is enough in UTF-8, where neither byte occurs inside a longer character.
    const std::size_t cut = relative.find_last_of(".\\");
    return (cut != std::string::npos && relative[cut] == '.' ? relative.substr(0, cut) : relative) + ".Bak";
}

std::string BaseName(const std::string& relative) {
    const std::size_t cut = relative.find_last_of('\\');
    return cut == std::string::npos ? relative : relative.substr(cut + 1);
}

}  // namespace

std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    Walk(dir, "", out);
    return out;
}

const std::vector<NamesCase>& NamesCases() {
    static const std::vector<NamesCase> cases = {
        // Best fit reads "é" as "e": the look-alike files must stay untouched.
        {"cafe", {{"cafe.txt", "plain"}, {"cafe.Bak", "older copy"}, {"café.txt", "accent"}}, {"café.txt"}},
        {"resume", {{"resume.txt", "plain"}, {"résumé.txt", "accents"}}, {"résumé.txt"}},
        // "¥" in code page 932 is the byte of "\": a best-fit reading names b.txt in folder a.
        {"yen", {{"a", "<folder>"}, {"a\\b.txt", "in a"}, {"a¥b.txt", "yen"}}, {"a¥b.txt"}},
        // Characters with no look-alike at all became "?" and were skipped without a sign.
        {"scripts",
         {{"é.txt", "e acute"},
          {"Straße.txt", "sharp s"},
          {"Åland.doc", "ring"},
          {"ø¦.txt", "slashed o and broken bar"},
          {"x¥.txt", "yen"},
          {"Ελληνικά.txt", "Greek"},
          {"한국어.txt", "Korean"},
          {"😀 emoji.txt", "beyond 16 bits"},
          {"€ – dash.txt", "euro and en dash"},
          {"表ソ能.txt", "0x5C second bytes"}},
         {"é.txt", "Straße.txt", "Åland.doc", "ø¦.txt", "x¥.txt", "Ελληνικά.txt", "한국어.txt", "😀 emoji.txt",
          "€ – dash.txt", "表ソ能.txt"}},
    };
    return cases;
}

LaidOutCase LayOut(const std::string& dir, const NamesCase& c) {
    LaidOutCase laid;
    laid.folder = dir + "\\" + c.what;
    // Creating a folder that exists is a failure, so each case needs its own name within the same
    // parent folder.
    MakeDirectory(laid.folder);
    // Entries are created in table order, so a folder has to be listed before the files in it, as
    // "a" is before "a\b.txt".
    for (const auto& [name, bytes] : c.files) {
        if (bytes == "<folder>") MakeDirectory(laid.folder + "\\" + name);
        else WriteBytes(laid.folder + "\\" + name, bytes);
    }
    // Must come before the run, because the check afterwards counts everything in the trash.
    EmptyTrash();
    laid.before = Snapshot(laid.folder);
    for (const std::string& named : c.named) laid.paths.push_back(laid.folder + "\\" + named);
    return laid;
}

void ExpectOnlyTheNamedFilesConverted(const std::string& dir, const NamesCase& c,
                                      const std::map<std::string, std::string>& before) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> paths;
    for (const std::string& named : c.named) paths.push_back(dir + "\\" + named);
    EXPECT_EQ(BrokenPromise(dir, before, paths, "Bak"), "");
    std::map<std::string, std::string> expected = before;
    for (const std::string& named : c.named) {
        expected.erase(named);
        // Read from the snapshot, as the entry was just erased from the expected map. In the case
        // "cafe", "café.txt" goes and "café.Bak" appears with "accent", while "cafe.Bak" keeps
        // "older copy". A named file that is not in the snapshot makes at() throw.
        expected[BakName(named)] = before.at(named);
    }
    const std::map<std::string, std::string> after = Snapshot(dir);
    EXPECT_EQ(after, expected);
    const std::vector<std::string> trashed = TrashedNames();
    for (const std::string& named : c.named) {
        const bool inTrash = std::find(trashed.begin(), trashed.end(), BaseName(named)) != trashed.end();
        EXPECT_TRUE(inTrash) << named << " is not in the trash";
    }
    // With each name found above, an equal count means that nothing else was recycled.
    EXPECT_EQ(trashed.size(), c.named.size());
}

}  // namespace wt
