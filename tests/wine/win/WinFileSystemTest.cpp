// The file system a run works through, against the system's own answers: CompareStringOrdinal
// for the case rules, hard links and short names for identity, and the folder's listing after
// every copy, which must hold nothing but the target.
#include <gtest/gtest.h>

#include <functional>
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
    std::string dir;
    WinFileSystem files{nullptr};
};

TEST_F(WinFiles, PathKeysFoldAsTheSystemComparesNames) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"x.txt", "X.TXT"}, {"ａ.txt", "Ａ.txt"}, {"α.txt", "Α.txt"}, {"σ.txt", "Σ.txt"}, {"ς.txt", "Σ.txt"},
        {"é.txt", "É.txt"}, {"ß.txt", "SS.txt"}, {"ı.txt", "I.txt"}, {"ǆ.txt", "Ǆ.txt"}, {"ǅ.txt", "Ǆ.txt"},
        {"я.txt", "Я.txt"}, {"ｶ.txt", "カ.txt"}, {"a.txt", "b.txt"}};
    for (const auto& [a, b] : pairs) {
        const bool systemSame =
            CompareStringOrdinal(W(a).c_str(), -1, W(b).c_str(), -1, TRUE) == CSTR_EQUAL;
        const bool keySame = files.Inspect(dir + "\\" + a).fullPathKey == files.Inspect(dir + "\\" + b).fullPathKey;
        EXPECT_EQ(keySame, systemSame) << a << " / " << b;
    }
}

TEST_F(WinFiles, PathKeysResolveDotsAndTrailingDots) {
    wt::MakeDirectory(dir + "\\sub");
    const std::string key = files.Inspect(dir + "\\x.txt").fullPathKey;
    for (const std::string& spelling : {dir + "\\.\\x.txt", dir + "\\sub\\..\\x.txt", dir + "\\x.txt.", dir + "/x.txt"}) {
        EXPECT_EQ(files.Inspect(spelling).fullPathKey, key) << spelling;
    }
    EXPECT_NE(files.Inspect(dir + "\\sub\\x.txt").fullPathKey, key);
}

TEST_F(WinFiles, IdentityIsSharedByLinksAndShortNamesOnly) {
    WriteBytes(dir + "\\a long name.text", "one");
    WriteBytes(dir + "\\other.txt", "two");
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
    const std::string shortFolder = shortFile.substr(0, shortFile.rfind('\\'));
    ASSERT_NE(shortFolder, dir + "\\a folder with a long name");

    const FileFacts facts = files.Inspect(file);
    EXPECT_NE(facts.finalPathKey, "");
    EXPECT_NE(facts.finalPathKey, facts.fullPathKey) << "the resolved path has its own form";
    EXPECT_EQ(files.Inspect(shortFile).finalPathKey, facts.finalPathKey);
    EXPECT_NE(files.Inspect(shortFile).fullPathKey, facts.fullPathKey);
    EXPECT_NE(files.Inspect(dir + "\\link.doc").finalPathKey, facts.finalPathKey);
    // A name not taken yet resolves through its folder.
    const FileFacts missing = files.Inspect(shortFolder + "\\Missing.Bak");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.finalPathKey, files.Inspect(dir + "\\a folder with a long name\\missing.bak").finalPathKey);
    EXPECT_EQ(missing.finalPathKey.substr(0, missing.finalPathKey.rfind('\\')),
              facts.finalPathKey.substr(0, facts.finalPathKey.rfind('\\')));
}

TEST_F(WinFiles, ACopyReplacesTheTargetAndLeavesNothingElse) {
    WriteBytes(dir + "\\a.txt", "new contents");
    WriteBytes(dir + "\\a.Bak", "old contents that are longer");
    const std::string older = files.Inspect(dir + "\\a.Bak").identity;
    std::string made;
    ASSERT_EQ(files.CopyReplacing(dir + "\\a.txt", dir + "\\a.Bak", made), CopyOutcome::kCopied);
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "new contents");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak"}));
    // The copy tells who it is as an inspection of it would, under a taken name and a free one.
    EXPECT_EQ(made, files.Inspect(dir + "\\a.Bak").identity);
    EXPECT_NE(made, older);
    ASSERT_EQ(files.CopyReplacing(dir + "\\a.txt", dir + "\\b.Bak", made), CopyOutcome::kCopied);
    EXPECT_NE(made, "");
    EXPECT_EQ(made, files.Inspect(dir + "\\b.Bak").identity);
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a.txt", "a.Bak", "b.Bak"}));
}

TEST_F(WinFiles, AFailedCopyLeavesNothingAndKeepsTheTarget) {
    struct Case {
        const char* name;
        const char* source;
        std::function<void(const std::string& target)> setUp;
        CopyOutcome outcome;
    };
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
             held = CreateFileW(W(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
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
    std::string made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "\\case" + std::to_string(++n), target = folder + "\\a.Bak";
        wt::MakeDirectory(folder);
        c.setUp(target);
        const std::set<std::string> before = NamesIn(folder);
        const std::string older = wt::IsDirectory(target) || !Exists(target) ? "" : ReadBytes(target);

        EXPECT_EQ(files.CopyReplacing(dir + "\\" + c.source, target, made), c.outcome);

        EXPECT_EQ(NamesIn(folder), before);
        if (!older.empty() && held == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(ReadBytes(target), older);
        }
    }
    CloseHandle(held);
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
    std::string made;
    ASSERT_EQ(files.CopyReplacing(source, target, made), CopyOutcome::kCopied);
    EXPECT_EQ(made, files.Inspect(target).identity);
    EXPECT_TRUE(files.Inspect(target).exists);
    EXPECT_EQ(files.Inspect(target).identity == facts.identity, false);
}

}  // namespace
