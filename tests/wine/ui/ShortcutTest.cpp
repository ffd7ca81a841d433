// Shortcuts to the program on the desktop and in Send To, read back through the shell link
// object, and the program started through one the way Explorer's Send To starts it.
#include <shlobj.h>

#include "Application.h"
#include "FilePath.h"
#include "LanguageChecks.h"
#include "Links.h"
#include "Shell.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

const std::string kLinkName = "拡張子変換.lnk";

using wt::Link;
using wt::LinksIn;
using wt::ReadLink;

class Shortcut : public UiTest {
protected:
    void SetUp() override {
        Start("");
        // The sandbox's folders are shared with the tests that ran before, in whatever order
        // ctest chose: the links of either language are gone before a test counts links.
        const std::vector<std::string> dirs = lang::LinkFoldersEmptied(*main);
        desktop = dirs[0];
        sendTo = dirs[1];
        ASSERT_FALSE(desktop.empty());
        ASSERT_FALSE(sendTo.empty());
    }
    std::string desktop, sendTo;
};

TEST_F(Shortcut, BothMenuItemsWriteALinkToTheProgram) {
    const std::string exe = TheApp().ExeName();
    const std::string folder = ExtractFileDir(exe);
    Click(main->DeskTop_set);
    Click(main->SendTo_set);
    for (const std::string& dir : {desktop, sendTo}) {
        SCOPED_TRACE(dir);
        EXPECT_EQ(LinksIn(dir), (std::vector<std::string>{kLinkName}));
        const Link link = ReadLink(dir + "\\" + kLinkName);
        ASSERT_TRUE(link.loaded);
        EXPECT_TRUE(wt::SamePath(link.target, exe)) << link.target;
        EXPECT_TRUE(wt::SamePath(link.iconPath, exe)) << link.iconPath;
        EXPECT_EQ(link.iconIndex, 0);
        EXPECT_TRUE(wt::SamePath(link.workingFolder, folder)) << link.workingFolder;
        EXPECT_EQ(link.arguments, "");
    }
}

TEST_F(Shortcut, ASecondCreationRewritesTheOneLink) {
    main->CreateShortcut(TMain::kDesktopFolder, kLinkName, "C:\\Tools\\Tailswap.exe", "C:\\Tools");
    EXPECT_EQ(ReadLink(desktop + "\\" + kLinkName).target, "C:\\Tools\\Tailswap.exe");
    // The program moved to a drive's root: its folder keeps the backslash.
    const std::string moved = "C:\\Tailswap.exe";
    main->CreateShortcut(TMain::kDesktopFolder, kLinkName, moved, ExtractFileDir(moved));
    EXPECT_EQ(LinksIn(desktop), (std::vector<std::string>{kLinkName}));
    const Link link = ReadLink(desktop + "\\" + kLinkName);
    EXPECT_EQ(link.target, moved);
    EXPECT_EQ(link.workingFolder, "C:\\");
}

// Points the desktop at `dir` for the life of the object.
class DesktopRedirect {
public:
    explicit DesktopRedirect(const std::string& dir) {
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        DWORD size = sizeof(old_);
        hadOld_ = RegQueryValueExW(key_, L"Desktop", nullptr, &oldType_, reinterpret_cast<BYTE*>(old_), &size) == 0;
        const std::wstring wide = wt::W(dir);
        RegSetValueExW(key_, L"Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    }
    ~DesktopRedirect() {
        if (hadOld_) {
            RegSetValueExW(key_, L"Desktop", 0, oldType_, reinterpret_cast<BYTE*>(old_),
                           static_cast<DWORD>((lstrlenW(old_) + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key_, L"Desktop");
        }
        RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key_ = nullptr;
    wchar_t old_[1024] = L"";
    DWORD oldType_ = REG_SZ;
    bool hadOld_ = false;
};

TEST_F(Shortcut, ALinkPathBeyond259CharactersIsNotWritten) {
    const std::string base = wt::NewTestFolder();
    // The link's full path is the folder (ASCII here), "\" and the 9 UTF-16 units of the name.
    const std::size_t nameLength = wt::W(kLinkName).size();
    for (std::size_t linkLength : {259u, 260u}) {
        std::string dir = base + "\\" + std::to_string(linkLength);
        wt::MakeDirectory(dir);
        const std::size_t wanted = linkLength - 1 - nameLength;
        while (dir.size() + 41 < wanted) {
            dir += "\\" + std::string(40, 'L');
            wt::MakeDirectory(dir);
        }
        dir += "\\" + std::string(wanted - dir.size() - 1, linkLength == 259 ? 'f' : 'x');
        wt::MakeDirectory(dir);
        ASSERT_EQ(dir.size() + 1 + nameLength, linkLength);

        const DesktopRedirect redirect(dir);
        const std::string looked = SpecialFolderPath(main->Handle(), CSIDL_DESKTOPDIRECTORY);
        // Without the redirect the limit cannot be reached: a failure, never a quiet pass.
        ASSERT_TRUE(wt::SamePath(looked, dir)) << "the shell does not follow the redirect";
        Click(main->DeskTop_set);
        EXPECT_EQ(LinksIn(dir).size(), linkLength == 259 ? 1u : 0u) << "link path of " << linkLength << " characters";
    }
    EXPECT_TRUE(IsWindow(main->Handle()));
}

TEST_F(Shortcut, ASaveRefusedByAReadOnlyFolderLeavesNoLinkNoBoxAndTheProgramGoesOn) {
    const std::string readOnly = wt::NewTestFolder() + "\\read-only";
    wt::MakeDirectory(readOnly);
    const std::string unixPath = wt::UnixPath(readOnly);
    // Root ignores file modes: only a read-only mount makes the file system refuse.
    ASSERT_TRUE(wt::UnixShell("mount --bind '" + unixPath + "' '" + unixPath + "' && mount -o remount,bind,ro '" +
                              unixPath + "'"))
        << "cannot mount " << unixPath << " read-only";
    struct Unmount {
        std::string path;
        ~Unmount() { wt::UnixShell("umount '" + path + "'"); }
    } unmount{unixPath};
    const HANDLE probe =
        CreateFileW(wt::W(readOnly + "\\probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "the folder takes new files";

    const DesktopRedirect redirect(readOnly);
    ASSERT_TRUE(wt::SamePath(SpecialFolderPath(main->Handle(), CSIDL_DESKTOPDIRECTORY), readOnly))
        << "the shell does not follow the redirect";
    {
        wt::DialogAnswerer answerer(0, IDOK);
        Click(main->DeskTop_set);
        EXPECT_TRUE(answerer.Seen().empty()) << "a box was shown: " << answerer.Seen()[0].text;
    }
    EXPECT_TRUE(LinksIn(readOnly).empty());
    ASSERT_TRUE(IsWindow(main->Handle()));
    Click(main->Copy_chg);
    EXPECT_EQ(main->CopyType, 2) << "the next click is handled";
}

TEST_F(Shortcut, FilesSentThroughTheLinkAreConvertedAndTheProgramCloses) {
    const std::string dir = wt::NewTestFolder();
    const std::string exe = dir + "\\Tailswap.exe";
    wt::CopyProgramTo(exe);
    main->CreateShortcut(TMain::kSendToFolder, kLinkName, exe, ExtractFileDir(exe));
    const Link link = ReadLink(sendTo + "\\" + kLinkName);
    ASSERT_TRUE(link.loaded);

    struct Case {
        const char* method;
        const char* settings;
        int confirmations;
    };
    for (const Case& c : {Case{"copy", "[Option]\r\nCopyType=2\r\n", 0}, Case{"replace", "", 1}}) {
        SCOPED_TRACE(c.method);
        const std::string files = dir + "\\" + c.method;
        wt::MakeDirectory(files);
        wt::WriteBytes(files + "\\one.txt", "one");
        wt::WriteBytes(files + "\\two words.doc", "two");
        DeleteFileW(wt::W(dir + "\\Tailswap.INI").c_str());
        if (*c.settings) wt::WriteBytes(dir + "\\Tailswap.INI", c.settings);
        wt::EmptyTrash();

        // Explorer starts the link's target in its working folder with the selected paths.
        wt::Process program(link.target, {files + "\\one.txt", files + "\\two words.doc"}, link.workingFolder);
        wt::DialogAnswerer answerer(program.Id(), IDYES);
        ASSERT_EQ(program.WaitExit(60000), 0);
        EXPECT_EQ(answerer.Seen().size(), static_cast<std::size_t>(c.confirmations));
        EXPECT_EQ(wt::ReadBytes(files + "\\one.Bak"), "one");
        EXPECT_EQ(wt::ReadBytes(files + "\\two words.Bak"), "two");
        EXPECT_EQ(wt::Exists(files + "\\one.txt"), c.confirmations == 0);
        EXPECT_EQ(wt::TrashedNames().size(), c.confirmations ? 2u : 0u);
        // A key the file already had keeps its place, so only the count is the same every time.
        EXPECT_EQ(wt::IniKeys(dir + "\\Tailswap.INI", "Option").size(), wt::kOptionKeys.size());
    }
}

}  // namespace
