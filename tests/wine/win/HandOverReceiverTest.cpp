// The instance's side of the hand-over in this process: what it answers, and that a hand-over is
// taken exactly once, with its last part, and only while its start still waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "HandOver.h"
#include "HandOverReceiver.h"
#include "Handles.h"

namespace {

class Receiver : public ::testing::Test {
protected:
    void SetUp() override {
        window.reset(
            CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
        ASSERT_NE(window, nullptr);
        receiver.Open(window.get(), "Tailswap.exe");
    }
    // A claim as a later start makes it: a semaphore of count one, of a name of its own.
    UniqueHandle MakeClaim(const std::string& name) {
        return UniqueHandle(CreateSemaphoreW(nullptr, 1, 1, std::wstring(name.begin(), name.end()).c_str()));
    }
    HandOverReceiver::Received Receive(const HandOverMessage& message, bool taking = true) {
        const std::string bytes = EncodeHandOver(message);
        return receiver.Receive(kHandOverKind, bytes.data(), bytes.size(), taking);
    }
    // What the last of `messages` was given.
    HandOverReceiver::Received ReceiveInTurn(const std::vector<HandOverMessage>& messages) {
        HandOverReceiver::Received got;
        for (const HandOverMessage& message : messages) got = Receive(message);
        return got;
    }
    static bool StillThere(const UniqueHandle& claim) {
        if (WaitForSingleObject(claim.Get(), 0) != WAIT_OBJECT_0) return false;
        ReleaseSemaphore(claim.Get(), 1, nullptr);
        return true;
    }
    // The receiver, made after its window, closes before the window goes.
    std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> window{nullptr, DestroyWindow};
    HandOverReceiver receiver;
    const std::string claimName = HandOverClaimName(GetCurrentProcessId(), 900);
};

TEST_F(Receiver, TakesAHandOverInPartsOnceWithItsLastPart) {
    const UniqueHandle claim = MakeClaim(claimName);
    const HandOverMessage first{"Tailswap.exe", claimName, 1, 2, {"C:\\d\\a.txt"}};
    const HandOverMessage last{"Tailswap.exe", claimName, 2, 2, {"C:\\d\\b.txt"}};
    HandOverReceiver::Received got = Receive(first);
    EXPECT_EQ(got.answer, static_cast<LRESULT>(kHandOverPartKept));
    EXPECT_FALSE(got.taken);
    EXPECT_TRUE(StillThere(claim)) << "claimed before the last part";
    got = Receive(last);
    EXPECT_EQ(got.answer, static_cast<LRESULT>(kHandOverTaken));
    EXPECT_TRUE(got.taken);
    EXPECT_EQ(got.args, (std::vector<std::string>{"C:\\d\\a.txt", "C:\\d\\b.txt"}));
    EXPECT_FALSE(StillThere(claim)) << "the claim is the instance's";
    EXPECT_FALSE(Receive(last).taken) << "taken twice";
}

TEST_F(Receiver, TakesNothingItsStartHasGivenUpOrThatIsNotItsOwn) {
    const HandOverMessage whole{"Tailswap.exe", claimName, 1, 1, {"C:\\d\\a.txt"}};
    {
        // The start took its count back: it has not ended and will ask again.
        const UniqueHandle claim = MakeClaim(claimName);
        ASSERT_EQ(WaitForSingleObject(claim.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
        const HandOverReceiver::Received got = Receive(whole);
        EXPECT_EQ(got.answer, 0);
        EXPECT_FALSE(got.taken);
        EXPECT_TRUE(got.args.empty());
    }
    const UniqueHandle claim = MakeClaim(claimName);
    struct Case {
        const char* what;
        HandOverReceiver::Received got;
        LRESULT answer;
    } cases[] = {
        {"another program's", Receive({"Other.exe", claimName, 1, 1, {"C:\\d\\a.txt"}}), 0},
        {"while closing", Receive(whole, false), static_cast<LRESULT>(kHandOverClosing)},
        {"a part of a claim not kept", Receive({"Tailswap.exe", claimName, 2, 2, {"C:\\d\\a.txt"}}), 0},
        {"a part left out", ReceiveInTurn({{"Tailswap.exe", claimName, 1, 3, {}}, {"Tailswap.exe", claimName, 3, 3, {}}}),
         static_cast<LRESULT>(kHandOverDeclined)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.answer, c.answer) << c.what;
        EXPECT_FALSE(c.got.taken) << c.what;
        EXPECT_TRUE(c.got.args.empty()) << c.what;
    }
    const char garbage[] = "not a hand-over";
    EXPECT_EQ(receiver.Receive(kHandOverKind, garbage, sizeof(garbage), true).answer, static_cast<LRESULT>(kHandOverDeclined));
    EXPECT_EQ(receiver.Receive(kHandOverKind + 1, garbage, sizeof(garbage), true).answer, 0) << "another kind of message";
    EXPECT_TRUE(StillThere(claim)) << "claimed by a message that was not taken";
}

// A sender whose parts pass what any command line could carry, and which never sends the last:
// its parts are kept up to the claim's budget, then it is told that asking again is no use.
TEST_F(Receiver, RefusesAClaimWhosePartsPassItsBudget) {
    const UniqueHandle claim = MakeClaim(claimName);
    const std::size_t perPart = (kHandOverMaxBytes - 200) / 4;
    std::vector<LRESULT> answers;
    for (unsigned n = 1; n < kHandOverMaxParts; ++n) {
        const HandOverReceiver::Received got =
            Receive({"Tailswap.exe", claimName, n, kHandOverMaxParts, std::vector<std::string>(perPart, "a")});
        EXPECT_FALSE(got.taken) << "part " << n;
        answers.push_back(got.answer);
        if (got.answer != static_cast<LRESULT>(kHandOverPartKept)) break;
    }
    ASSERT_GE(answers.size(), 2u);
    EXPECT_EQ(answers.back(), static_cast<LRESULT>(kHandOverDeclined)) << "after " << answers.size() - 1 << " parts kept";
    const unsigned next = static_cast<unsigned>(answers.size()) + 1;
    EXPECT_EQ(Receive({"Tailswap.exe", claimName, next, kHandOverMaxParts, {"a"}}).answer, 0)
        << "a part after the refusal is of no claim kept";
    EXPECT_TRUE(StillThere(claim));
}

TEST_F(Receiver, IsFoundByLaterStartsWhileOpen) {
    const auto found = [&] {
        const std::vector<HWND> windows = HandOverReceivers();
        return std::find(windows.begin(), windows.end(), window.get()) != windows.end();
    };
    EXPECT_TRUE(found());
    receiver.Close();
    EXPECT_FALSE(found());
    EXPECT_EQ(Receive({"Tailswap.exe", claimName, 1, 1, {}}).answer, 0) << "answered once closed";
}

}  // namespace
