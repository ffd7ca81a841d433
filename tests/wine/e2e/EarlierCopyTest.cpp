// The batches of one instance (its own, drops, hand-overs) keep the rule of a batch between them:
// a copy one of them made is never replaced by another file's copy, since its source may be in
// the Recycle Bin only. The later file is left in place and told.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::WriteBytes;

constexpr DWORD kStart = 30000;
constexpr DWORD kRunTimeout = 90000;
const char kEarlierCopy[] = "変換先は、先に別のファイルから作ったコピーです";
const char kSameFile[] = "指定した別のファイルと同じファイルです";

bool Within(DWORD ms, const std::function<bool()>& condition) {
    for (DWORD waited = 0;; waited += 50) {
        if (condition()) return true;
        if (waited >= ms) return false;
        Sleep(50);
    }
}

// a.txt and a.doc beside the program, both to become a.Bak.
class EarlierCopy : public wt::ProgramFolderTest {
protected:
    void SetUp() override {
        wt::ProgramFolderTest::SetUp();
        txt = dir + "\\a.txt";
        doc = dir + "\\a.doc";
        bak = dir + "\\a.Bak";
        bytes = {{txt, "the text"}, {doc, "the document"}};
        for (const auto& [path, content] : bytes) WriteBytes(path, content);
    }

    // `first` converted: a.Bak holds its bytes and it alone is in the trash. `later` is in place
    // with its bytes and told once in the program's box, with one of `reasons`.
    void ExpectLaterLeft(const std::string& first, const std::string& later, const std::vector<wt::SeenDialog>& seen,
                         const std::vector<std::string>& reasons) {
        EXPECT_EQ(ReadBytes(bak), bytes[first]) << "the earlier copy was replaced";
        EXPECT_FALSE(Exists(first));
        EXPECT_EQ(ReadBytes(later), bytes[later]);
        EXPECT_EQ(wt::TrashedNames(), std::vector<std::string>{first.substr(first.rfind('\\') + 1)});
        int told = 0;
        for (const wt::SeenDialog& d : seen) {
            if (d.caption != "Tailswap") continue;
            for (const std::string& reason : reasons) told += d.text.find(later + "\n    → " + reason) != std::string::npos;
            EXPECT_EQ(d.text.find(first), std::string::npos) << d.text;
        }
        EXPECT_EQ(told, 1) << "the file left is told once, with its reason";
    }

    std::string txt, doc, bak;
    std::map<std::string, std::string> bytes;
};

// The trial's case and its reverse: a Send To run, and a later start handed over to it while the
// run's Recycle Bin question is up.
TEST_F(EarlierCopy, AHandOverDuringTheOwnBatchLeavesItsFileInEitherOrder) {
    for (const bool textFirst : {true, false}) {
        const std::string own = textFirst ? txt : doc, handed = textFirst ? doc : txt;
        SCOPED_TRACE("own batch " + own + ", handed over " + handed);
        wt::EmptyTrash();
        for (const auto& [path, content] : bytes) WriteBytes(path, content);
        DeleteFileW(wt::W(bak).c_str());

        wt::Process running(exe, {own}, dir);
        long laterExit = -2;
        std::vector<wt::SeenDialog> seen;
        {
            wt::DialogAnswerer answerer(running.Id(), IDYES, [&] {
                if (laterExit != -2) return;
                wt::Process later(exe, {handed}, dir);
                laterExit = later.WaitExit(kRunTimeout);
            });
            EXPECT_EQ(running.WaitExit(kRunTimeout), 0);
            seen = answerer.Seen();
        }
        EXPECT_EQ(laterExit, 0) << "the later start did not hand over and end";
        ExpectLaterLeft(own, handed, seen, {kEarlierCopy});
    }
}

class EarlierCopyInAWindow : public EarlierCopy {
protected:
    void SetUp() override {
        EarlierCopy::SetUp();
        running = std::make_unique<wt::Process>(exe, std::vector<std::string>{}, dir);
        window = running->WaitMainWindow(kStart);
        ASSERT_NE(window, nullptr);
        answerer = std::make_unique<wt::DialogAnswerer>(running->Id(), IDYES);
    }
    // Waits until both files have had their turn: one converted, the other told.
    std::vector<wt::SeenDialog> Settled() {
        EXPECT_TRUE(Within(kRunTimeout, [&] {
            int boxes = 0;
            for (const wt::SeenDialog& d : answerer->Seen()) boxes += d.caption == "Tailswap";
            return boxes == 1 && !wt::TrashedNames().empty();
        })) << "no box about the file left";
        Sleep(500);
        return answerer->Seen();
    }
    std::unique_ptr<wt::Process> running;
    HWND window = nullptr;
    std::unique_ptr<wt::DialogAnswerer> answerer;
    // The window is closed as a user closes it, with its dialogs still answered.
    wt::AtEnd close{[this] {
        if (window) PostMessageW(window, WM_CLOSE, 0, 0);
        if (running) {
            EXPECT_EQ(running->WaitExit(kStart), 0);
        }
    }};
};

TEST_F(EarlierCopyInAWindow, TwoHandOversApartLeaveTheLaterFile) {
    wt::Process first(exe, {txt}, dir);
    EXPECT_EQ(first.WaitExit(kRunTimeout), 0);
    Sleep(1500);
    wt::Process second(exe, {doc}, dir);
    EXPECT_EQ(second.WaitExit(kRunTimeout), 0);
    // The second may still find the first waiting, when the first is slow to begin: then they
    // are one batch, and the rule within a batch tells it.
    ExpectLaterLeft(txt, doc, Settled(), {kEarlierCopy, kSameFile});
}

TEST_F(EarlierCopyInAWindow, TwoHandOversBackToBackLeaveOneFileWhetherOneBatchOrTwo) {
    wt::Process first(exe, {txt}, dir);
    wt::Process second(exe, {doc}, dir);
    EXPECT_EQ(first.WaitExit(kRunTimeout), 0);
    EXPECT_EQ(second.WaitExit(kRunTimeout), 0);
    const std::vector<wt::SeenDialog> seen = Settled();
    // Which start reached the instance first is the system's choice; a.Bak tells.
    const bool textFirst = ReadBytes(bak) == bytes[txt];
    bool oneBatch = false;
    for (const wt::SeenDialog& d : seen) oneBatch = oneBatch || d.text.find(kSameFile) != std::string::npos;
    std::cout << "[ info ] " << (textFirst ? "a.txt" : "a.doc") << " arrived first, "
              << (oneBatch ? "both in one batch" : "in two batches") << std::endl;
    ExpectLaterLeft(textFirst ? txt : doc, textFirst ? doc : txt, seen, {kEarlierCopy, kSameFile});
}

}  // namespace
