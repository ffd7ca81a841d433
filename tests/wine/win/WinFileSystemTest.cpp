// The file system a run works through, against the system's own answers: CompareStringOrdinal
// for the case rules, hard links and short names for identity, and the folder's listing after
// every copy, which must hold nothing but the target.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "WinFileSystem.h"
#include "WineTest.h"

namespace {

using wt::Exists;
using wt::NamesIn;
using wt::ReadBytes;
using wt::W;
using wt::WriteBytes;

class WinFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = wt::NewTestFolder(); }
    // A copy whose target check says `answer` and keeps what it was shown; the copy tells the
    // facts it was last shown as those it judged the target by.
    CopyOutcome Copy(const std::string& source, const std::string& target, bool answer = true) {
        seen.clear();
        const FileSystem::CopyResult result = files.CopyReplacing(source, target, [this, answer](const FileFacts& facts) {
            seen.push_back(facts);
            return answer;
        });
        made = result.made;
        if (!seen.empty()) ExpectSameFacts(result.judged, seen.back());
        return result.outcome;
    }
    static void ExpectSameFacts(const FileFacts& a, const FileFacts& b) {
        EXPECT_EQ(a.exists, b.exists);
        EXPECT_EQ(a.identity, b.identity);
        EXPECT_EQ(a.finalPathKey, b.finalPathKey);
        EXPECT_EQ(a.fullPathKey, b.fullPathKey);
    }
    std::string dir;
    WinFileSystem files;
    std::vector<FileFacts> seen;
    FileFacts made;
};

TEST_F(WinFiles, PathKeysFoldAsTheSystemComparesNames) {
    // Some pairs must not match: "ß" and "SS" differ in length, which an ordinal comparison never
    // bridges, and "a" and "b" would expose a key that is the same for every name.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"x.txt", "X.TXT"}, {"ａ.txt", "Ａ.txt"}, {"α.txt", "Α.txt"}, {"σ.txt", "Σ.txt"}, {"ς.txt", "Σ.txt"},
        {"é.txt", "É.txt"}, {"ß.txt", "SS.txt"}, {"ı.txt", "I.txt"}, {"ǆ.txt", "Ǆ.txt"}, {"ǅ.txt", "Ǆ.txt"},
        {"я.txt", "Я.txt"}, {"ｶ.txt", "カ.txt"}, {"a.txt", "b.txt"}};
    for (const auto& [a, b] : pairs) {
        // The expected answer is taken from the running system, not from a table here, so the test
        // follows whatever case rules that system has. TRUE asks for case to be ignored.
        const bool systemSame =
            CompareStringOrdinal(W(a).c_str(), -1, W(b).c_str(), -1, TRUE) == CSTR_EQUAL;
        // None of these files is created: a full path key has to be available for a name that does
        // not exist. Both names sit in the same folder, so only the name can make the keys differ.
        const bool keySame = files.Inspect(dir + "\\" + a).fullPathKey == files.Inspect(dir + "\\" + b).fullPathKey;
        EXPECT_EQ(keySame, systemSame) << a << " / " << b;
    }
}

TEST_F(WinFiles, PathKeysResolveDotsAndTrailingDots) {
    wt::MakeDirectory(dir + "\\sub");
    const std::string key = files.Inspect(dir + "\\x.txt").fullPathKey;
    // One spelling for each normalisation: a "." step, a ".." that cancels "sub", a trailing dot
    // that Windows drops, and a forward slash.
    for (const std::string& spelling : {dir + "\\.\\x.txt", dir + "\\sub\\..\\x.txt", dir + "\\x.txt.", dir + "/x.txt"}) {
        EXPECT_EQ(files.Inspect(spelling).fullPathKey, key) << spelling;
    }
    // The counter-check: a key that dropped folders altogether would pass the loop above but fail
    // here.
    EXPECT_NE(files.Inspect(dir + "\\sub\\x.txt").fullPathKey, key);
}

TEST_F(WinFiles, IdentityIsSharedByLinksAndShortNamesOnly) {
    WriteBytes(dir + "\\a long name.text", "one");
    WriteBytes(dir + "\\other.txt", "two");
    // A hard link is a second directory entry for the same file, so both names must report one
    // identity, while other.txt, a separate file, must not.
    ASSERT_TRUE(CreateHardLinkW(W(dir + "\\link.doc").c_str(), W(dir + "\\a long name.text").c_str(), nullptr));
    wchar_t shortPath[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(W(dir + "\\a long name.text").c_str(), shortPath, MAX_PATH), 0u);

    const FileFacts file = files.Inspect(dir + "\\a long name.text");
    ASSERT_TRUE(file.exists);
    EXPECT_FALSE(file.folder);
    EXPECT_NE(file.identity, "");
    EXPECT_EQ(files.Inspect(dir + "\\link.doc").identity, file.identity);
    EXPECT_EQ(files.Inspect(wt::U8(shortPath)).identity, file.identity);
    EXPECT_NE(files.Inspect(dir + "\\other.txt").identity, file.identity);

    const FileFacts missing = files.Inspect(dir + "\\missing.txt");
    EXPECT_FALSE(missing.exists);
    // All missing files share the empty identity, so equal identities mean the same file only when
    // they are not empty.
    EXPECT_EQ(missing.identity, "");
    EXPECT_TRUE(files.Inspect(dir).folder);
    EXPECT_FALSE(files.Inspect("").exists);
}

TEST_F(WinFiles, TheResolvedPathIsSharedByShortNamesNotByHardLinks) {
    wt::MakeDirectory(dir + "\\a folder with a long name");
    const std::string file = dir + "\\a folder with a long name\\a long name.text";
    WriteBytes(file, "one");
    ASSERT_TRUE(CreateHardLinkW(W(dir + "\\link.doc").c_str(), W(file).c_str(), nullptr));
    wchar_t shortPath[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(W(file).c_str(), shortPath, MAX_PATH), 0u);
    const std::string shortFile = wt::U8(shortPath);
    // Cuts at the last backslash: C:\T\X~1\Y~1.TEX would give C:\T\X~1.
    const std::string shortFolder = shortFile.substr(0, shortFile.rfind('\\'));
    // Where a volume keeps no short names, GetShortPathNameW returns the long form, and the
    // comparisons below would hold without proving anything. The test stops here instead.
    ASSERT_NE(shortFolder, dir + "\\a folder with a long name");

    const FileFacts facts = files.Inspect(file);
    EXPECT_NE(facts.finalPathKey, "");
    // Keys may therefore be compared only with keys of the same kind.
    EXPECT_NE(facts.finalPathKey, facts.fullPathKey) << "the resolved path has its own form";
    EXPECT_EQ(files.Inspect(shortFile).finalPathKey, facts.finalPathKey);
    // The full path key follows the spelling it was given, so a short name keeps a key of its own;
    // only the resolved path brings the two together.
    EXPECT_NE(files.Inspect(shortFile).fullPathKey, facts.fullPathKey);
    // A hard link shares the identity but not the resolved path, which tells apart two names of
    // one file.
    EXPECT_NE(files.Inspect(dir + "\\link.doc").finalPathKey, facts.finalPathKey);
    // A name not taken yet resolves through its folder.
    const FileFacts missing = files.Inspect(shortFolder + "\\Missing.Bak");
    EXPECT_FALSE(missing.exists);
    // The two spellings differ in the folder's form and in the case of the name, so this needs
    // both resolving and folding.
    EXPECT_EQ(missing.finalPathKey, files.Inspect(dir + "\\a folder with a long name\\missing.bak").finalPathKey);
    EXPECT_EQ(missing.finalPathKey.substr(0, missing.finalPathKey.rfind('\\')),
              facts.finalPathKey.substr(0, facts.finalPathKey.rfind('\\')));
}

TEST_F(WinFiles, ACopyReplacesTheTargetAndLeavesNothingElse) {
    WriteBytes(dir + "\\a.txt", "new contents");
    WriteBytes(dir + "\\a.Bak", "old contents that are longer");
    // Has to be taken before the copy, since afterwards the name leads to another file.
    const FileFacts older = files.Inspect(dir + "\\a.Bak");
    ASSERT_EQ(Copy(dir + "\\a.txt", dir + "\\a.Bak"), CopyOutcome::kCopied);
    // The old text is 28 bytes and the new one 12, so writing over it without cutting the rest
    // would leave a tail and fail here.
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "new contents");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak"}));
    // The check was last shown the target as it stood; the copy tells what an inspection of it
    // would, under a taken name and a free one.
    ASSERT_FALSE(seen.empty());
    ExpectSameFacts(seen.back(), older);
    ExpectSameFacts(made, files.Inspect(dir + "\\a.Bak"));
    // A changed identity shows that a new file took over the name; the old one was not rewritten
    // in place.
    EXPECT_NE(made.identity, older.identity);

    // A free name, in a folder reached through a name that resolves elsewhere (a short name):
    // the check sees it as an inspection of the free name would.
    wt::MakeDirectory(dir + "\\a folder with a long name");
    wchar_t shortPath[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(W(dir + "\\a folder with a long name").c_str(), shortPath, MAX_PATH), 0u);
    const std::string free = wt::U8(shortPath) + "\\b.Bak";
    const FileFacts freeBefore = files.Inspect(free);
    ASSERT_FALSE(freeBefore.exists);
    ASSERT_NE(freeBefore.finalPathKey, "");
    ASSERT_EQ(Copy(dir + "\\a.txt", free), CopyOutcome::kCopied);
    ASSERT_EQ(seen.size(), 1u);
    ExpectSameFacts(seen.back(), freeBefore);
    EXPECT_NE(made.identity, "");
    ExpectSameFacts(made, files.Inspect(free));
    const FileFacts longName = files.Inspect(dir + "\\a folder with a long name\\b.Bak");
    EXPECT_EQ(made.identity, longName.identity);
    EXPECT_EQ(made.finalPathKey, longName.finalPathKey);
    EXPECT_EQ(NamesIn(dir + "\\a folder with a long name"), (std::set<std::string>{"b.Bak"}));

    // A read-only source gives its copy that attribute, which must not stop the move.
    SetFileAttributesW(W(dir + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(Copy(dir + "\\a.txt", dir + "\\c.Bak"), CopyOutcome::kCopied);
    EXPECT_EQ(ReadBytes(dir + "\\c.Bak"), "new contents");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak", "a folder with a long name", "c.Bak"}));
}

// As a rename would: the copy is the source under another name, to the user and to a backup
// program that goes by the time.
TEST_F(WinFiles, TheCopyKeepsTheSourcesLastWriteTimeAndAttributes) {
    const struct {
        const char* what;
        DWORD attributes;
    } cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY},
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
        {"none of them", FILE_ATTRIBUTE_ARCHIVE},
    };
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    // 2001-02-03 04:05:06 UTC, a time no file written now has.
    const FILETIME written{0x7DB50500u, 0x01C08D96u};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = dir + "\\" + c.what + ".txt", target = dir + "\\" + c.what + ".Bak";
        WriteBytes(source, c.what);
        {
            const HANDLE file = CreateFileW(W(source).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
            CloseHandle(file);
        }
        ASSERT_TRUE(SetFileAttributesW(W(source).c_str(), c.attributes));
        ASSERT_EQ(GetFileAttributesW(W(source).c_str()) & kept, c.attributes & kept) << "the system keeps no such attribute";

        ASSERT_EQ(Copy(source, target), CopyOutcome::kCopied);

        EXPECT_EQ(ReadBytes(target), c.what);
        WIN32_FILE_ATTRIBUTE_DATA copy{};
        ASSERT_TRUE(GetFileAttributesExW(W(target).c_str(), GetFileExInfoStandard, &copy));
        EXPECT_EQ(copy.dwFileAttributes & kept, c.attributes & kept);
        EXPECT_EQ(copy.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
        EXPECT_EQ(copy.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
        for (const std::string& path : {source, target}) SetFileAttributesW(W(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(WinFiles, ARefusedCopyLeavesEverythingAsItWas) {
    WriteBytes(dir + "\\a.txt", "new contents");
    WriteBytes(dir + "\\a.Bak", "older");
    // A taken name, a free one, and a copy that would fail as well: nothing is written, and no
    // failure is reported for a target that may not be replaced.
    for (const std::string name : {"a.Bak", "b.Bak", "c.Bak"}) {
        SCOPED_TRACE(name);
        const std::string source = dir + (name == "c.Bak" ? "\\gone.txt" : "\\a.txt");
        EXPECT_EQ(Copy(source, dir + "\\" + name, false), CopyOutcome::kRefused);
        EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak"}));
        EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "older");
        ASSERT_FALSE(seen.empty());
        ExpectSameFacts(seen.back(), files.Inspect(dir + "\\" + name));
    }
    // A copy onto its own source's name (which the engine refuses before it asks for a copy) is
    // judged last as it stands.
    EXPECT_EQ(Copy(dir + "\\a.txt", dir + "\\A.TXT", false), CopyOutcome::kRefused);
    ASSERT_FALSE(seen.empty());
    ExpectSameFacts(seen.back(), files.Inspect(dir + "\\A.TXT"));
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak"}));
}

TEST_F(WinFiles, AFailedCopyLeavesNothingAndKeepsTheTarget) {
    struct Case {
        const char* name;
        const char* source;
        std::function<void(const std::string& target)> setUp;
        CopyOutcome outcome;
    };
    // Shared by the last two cases, so their order matters: the fifth closes the handle the fourth
    // opened before storing its own.
    HANDLE held = INVALID_HANDLE_VALUE;
    const std::vector<Case> cases = {
        {"the source is missing", "gone.txt", [](const std::string&) {}, CopyOutcome::kFailed},
        {"the target is a folder", "a.txt", [](const std::string& target) { wt::MakeDirectory(target); },
         CopyOutcome::kFailed},
        {"the target is read-only", "a.txt",
         [](const std::string& target) {
             WriteBytes(target, "older");
             SetFileAttributesW(W(target).c_str(), FILE_ATTRIBUTE_READONLY);
         },
         CopyOutcome::kTargetReadOnly},
        {"the target is held open without sharing", "a.txt",
         [&held](const std::string& target) {
             WriteBytes(target, "older");
             // Share mode 0 makes every other open of the file fail with a sharing violation until
             // this handle is closed.
             held = CreateFileW(W(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             // Inside a lambda, ASSERT leaves only the lambda; the loop below carries on with the
             // case.
             ASSERT_NE(held, INVALID_HANDLE_VALUE);
         },
         CopyOutcome::kInUse},
        {"the source is held open without sharing", "held.txt",
         [&held, this](const std::string&) {
             CloseHandle(held);
             WriteBytes(dir + "\\held.txt", "held");
             held = CreateFileW(W(dir + "\\held.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                nullptr);
             ASSERT_NE(held, INVALID_HANDLE_VALUE);
         },
         CopyOutcome::kInUse},
    };
    // A read-only source gives its copy that attribute: the cut-short copy must still go.
    WriteBytes(dir + "\\a.txt", "source");
    SetFileAttributesW(W(dir + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case (case1, case2 and so on) keeps one case's leftovers out of the
        // next one's listing.
        const std::string folder = dir + "\\case" + std::to_string(++n), target = folder + "\\a.Bak";
        wt::MakeDirectory(folder);
        c.setUp(target);
        // Taken after setUp, so a target made by the case itself counts as already there.
        const std::set<std::string> before = NamesIn(folder);
        const std::string older = wt::IsDirectory(target) || !Exists(target) ? "" : ReadBytes(target);
        const FileFacts standing = files.Inspect(target);

        EXPECT_EQ(Copy(dir + "\\" + c.source, target), c.outcome);
        // A failure is reported only for a target that passed its check, as it stands.
        ASSERT_FALSE(seen.empty());
        if (standing.exists) ExpectSameFacts(seen.back(), standing);

        EXPECT_EQ(NamesIn(folder), before);
        // A target held without sharing cannot be read back, so contents are compared only while
        // no handle has been opened. In practice that is the read-only case, where `older` is
        // "older"; the first two cases leave it empty.
        if (!older.empty() && held == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(ReadBytes(target), older);
        }
    }
    // Closes the fifth case's handle, which had to stay open during its copy.
    CloseHandle(held);
}

TEST_F(WinFiles, TheTemporaryFileTakesANameNothingStandsUnder) {
    WriteBytes(dir + "\\a.txt", "new contents");
    // The names this process's copies try first, one a file and one a folder of someone else's.
    wchar_t first[32], second[32];
    std::swprintf(first, 32, L"~ts%04lx%04x.tmp", GetCurrentProcessId() & 0xFFFF, 0u);
    std::swprintf(second, 32, L"~ts%04lx%04x.tmp", GetCurrentProcessId() & 0xFFFF, 1u);
    WriteBytes(dir + "\\" + wt::U8(first), "someone else's");
    wt::MakeDirectory(dir + "\\" + wt::U8(second));
    const std::set<std::string> before = NamesIn(dir);

    ASSERT_EQ(Copy(dir + "\\a.txt", dir + "\\a.Bak"), CopyOutcome::kCopied);
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "new contents");
    EXPECT_EQ(ReadBytes(dir + "\\" + wt::U8(first)), "someone else's");
    EXPECT_TRUE(wt::IsDirectory(dir + "\\" + wt::U8(second)));
    std::set<std::string> after = before;
    after.insert("a.Bak");
    EXPECT_EQ(NamesIn(dir), after);
}

TEST_F(WinFiles, ATargetNoCopyCanBeMadeForIsToldWithoutAFileMade) {
    WriteBytes(dir + "\\a.txt", "new contents");
    // A target whose folder is missing, and a path that names no file.
    for (const std::string& target : {dir + "\\missing\\a.Bak", dir + "\\"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Copy(dir + "\\a.txt", target), CopyOutcome::kFailed);
        EXPECT_FALSE(seen.empty()) << "a failure is told only for a target that passed its check";
        EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt"}));
    }
}

TEST_F(WinFiles, PathsPastTheClassicLimit) {
    std::string deep = dir;
    while (deep.size() < 300) {
        deep += "\\a folder with a long name";
        ASSERT_TRUE(CreateDirectoryW(W("\\\\?\\" + deep).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    const std::string source = deep + "\\a source.txt", target = deep + "\\a source.Bak";
    HANDLE file = CreateFileW(W("\\\\?\\" + source).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "deep", 4, &written, nullptr);
    CloseHandle(file);

    const FileFacts facts = files.Inspect(source);
    EXPECT_TRUE(facts.exists);
    EXPECT_NE(facts.identity, "");
    const FileFacts free = files.Inspect(target);
    ASSERT_EQ(Copy(source, target), CopyOutcome::kCopied);
    ASSERT_EQ(seen.size(), 1u);
    ExpectSameFacts(seen.back(), free);
    ExpectSameFacts(made, files.Inspect(target));
    EXPECT_TRUE(files.Inspect(target).exists);
    EXPECT_NE(files.Inspect(target).identity, facts.identity) << "the copy is a file of its own";
}

// A file system that counts its questions to the Recycle Bin, by volume root.
class CountingBinQuestions : public WinFileSystem {
public:
    std::map<std::string, int> asked;

protected:
    bool RecycleBinAnswers(const std::wstring& root) override {
        ++asked[wt::U8(root)];
        return WinFileSystem::RecycleBinAnswers(root);
    }
};

// Under Wine each question reads the whole trash: a batch of many files in a full Recycle Bin
// would read it once a file.
TEST_F(WinFiles, ABatchAsksTheRecycleBinOnceAVolume) {
    wchar_t temp[MAX_PATH] = L"";
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::string other = wt::U8(temp) + "bin-questions";
    wt::MakeDirectory(other);
    ASSERT_NE(toupper(other[0]), toupper(dir[0])) << "the temporary folder is on the test folder's drive";
    wt::EmptyTrash();
    std::vector<std::string> paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) paths.push_back(dir + "\\" + name);
    for (const char* name : {"d.txt", "e.txt"}) paths.push_back(other + "\\" + name);
    for (const std::string& path : paths) WriteBytes(path, path);
    CountingBinQuestions counting;
    wt::DialogAnswerer answerer(0, IDYES);

    EXPECT_TRUE(counting.Recycle(paths).empty());

    const std::map<std::string, int> once = {{dir.substr(0, 3), 1}, {other.substr(0, 3), 1}};
    EXPECT_EQ(counting.asked, once);
    for (const std::string& path : paths) EXPECT_FALSE(Exists(path)) << path;
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

}  // namespace
