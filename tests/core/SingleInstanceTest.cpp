/*
 * Tests the two halves of single-instance handling: the decision whether this start is the only
 * one, and the message that hands arguments to a running instance. Good messages go through
 * EncodeHandOver and back. Malformed ones are built by hand from Units, Bytes and Counted, which
 * lay out the expected format apart from the encoder, so an error shared by encoder and decoder
 * can still show.
 */
#include <gtest/gtest.h>

#include "SingleInstance.h"

namespace {

struct GuardCase {
    const char* name;
    GuardCreation creation;
    GuardWait wait;
    bool onlyInstance;
};

TEST(IsOnlyInstance, EndsWheneverAnotherStartHoldsTheName) {
    // The wait matters only where the object was already there: Owned and Abandoned both make this
    // start the holder, Held and Failed don't. A failed creation lets the program run.
    const GuardCase cases[] = {
        {"nothing there, created", GuardCreation::New, GuardWait::Failed, true},
        {"there and held: the instance runs", GuardCreation::AlreadyThere, GuardWait::Held, false},
        {"there but free: only waiting starts keep it alive", GuardCreation::AlreadyThere, GuardWait::Owned, true},
        {"there, its holder ended without letting go", GuardCreation::AlreadyThere, GuardWait::Abandoned, true},
        {"there, the wait failed", GuardCreation::AlreadyThere, GuardWait::Failed, false},
        {"creation failed: runs unguarded", GuardCreation::Failed, GuardWait::Failed, true},
    };
    for (const GuardCase& c : cases) {
        EXPECT_EQ(IsOnlyInstance(c.creation, c.wait), c.onlyInstance) << c.name;
    }
}

// Low byte first: u'A' (0x0041) becomes 41 00.
std::string Bytes(const std::u16string& units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// `list` after the count of its bytes.
std::string Counted(const std::string& list) {
    std::string bytes;
    // Four bytes, lowest first: a list of 300 bytes (0x12C) starts with 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((list.size() >> shift) & 0xFF);
    return bytes + list;
}

const std::string kClaim = HandOverClaimName(4242, 7);

// Each entry ends with a zero unit and one more closes the list; without arguments the claim is
// followed by two zeros.
std::u16string Units(const std::u16string& program, const std::u16string& claim, const std::vector<std::u16string>& args) {
    std::u16string units = program + u'\0' + claim + u'\0';
    for (const std::u16string& arg : args) units += arg + u'\0';
    return units + u'\0';
}

TEST(HandOverMessage, WhatIsSentComesBackWhole) {
    // The arguments cover an option, a share, a character that needs a surrogate pair, a path
    // beyond 260 characters and a bare file name, which passes although "sub\a.txt" is refused
    // below.
    const HandOverMessage sent{"Tailswap.exe", kClaim,
                               {"C:\\d\\a.txt", "-x", "\\\\server\\share\\b.doc", "Z:\\😀\\" + std::string(300, 'n'), "a.txt"}};
    const std::string bytes = EncodeHandOver(sent);
    const std::optional<HandOverMessage> read = DecodeHandOver(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, sent.program);
    EXPECT_EQ(read->claim, sent.claim);
    EXPECT_EQ(read->args, sent.args);

    const std::string none = EncodeHandOver({"Tailswap.exe", kClaim, {}});
    ASSERT_TRUE(DecodeHandOver(none.data(), none.size()));
    EXPECT_TRUE(DecodeHandOver(none.data(), none.size())->args.empty()) << "a start without arguments";

    // A lone surrogate, as a file name may hold, goes over as it is.
    const std::u16string lone = u"C:\\d\\\xD800.txt";
    // Built by hand, so the lone unit surely reaches the decoder. U+D800 must come back as the
    // three bytes ED A0 80.
    const std::string odd = Counted(Bytes(Units(u"Tailswap.exe", u"Tailswap.HandOver.1.2", {lone})));
    const std::optional<HandOverMessage> oddRead = DecodeHandOver(odd.data(), odd.size());
    ASSERT_TRUE(oddRead);
    EXPECT_EQ(oddRead->args, std::vector<std::string>{"C:\\d\\\xED\xA0\x80.txt"});
}

struct BadCase {
    const char* name;
    std::string bytes;
};

TEST(HandOverMessage, ZeroPaddingAfterTheEndIsTheSystemsAndTakenAsTheMessage) {
    const std::string good = EncodeHandOver({"Tailswap.exe", kClaim, {"C:\\d\\a.txt"}});
    // Up to seven zero bytes are accepted; the table of bad messages holds the case of eight,
    // which is refused.
    for (std::size_t pad = 0; pad < 8; ++pad) {
        const std::string padded = good + std::string(pad, '\0');
        const std::optional<HandOverMessage> read = DecodeHandOver(padded.data(), padded.size());
        ASSERT_TRUE(read) << pad << " bytes of padding";
        EXPECT_EQ(read->args, std::vector<std::string>{"C:\\d\\a.txt"});
    }
}

TEST(HandOverMessage, AnythingButAWellFormedListIsNoMessage) {
    // Widens byte by byte, which is right only while the claim name is ASCII.
    const std::u16string claim(kClaim.begin(), kClaim.end());
    const std::string list = Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}));
    const std::string good = Counted(list);
    // Grows by 22 bytes a round, inserted before the closing zero unit, so the list stays well
    // formed and only its size, just over 10 MB, can be the reason to refuse it.
    std::string huge = Bytes(Units(u"Tailswap.exe", claim, {}));
    while (huge.size() <= 10u << 20) huge.insert(huge.size() - 2, Bytes(u"C:\\d\\a.txt") + std::string(2, '\0'));
    // The count agrees with the bytes here, so only the odd length is wrong.
    std::string oddCount = Counted(list + 'x');
    const BadCase cases[] = {
        {"an odd byte count", good + 'x'},
        {"an odd count of bytes declared", oddCount},
        {"half a code unit cut off", good.substr(0, good.size() - 1)},
        {"no terminator", good.substr(0, good.size() - 2)},
        {"no terminator, and the count says so", Counted(list.substr(0, list.size() - 2))},
        {"no terminators at all", Counted(Bytes(u"Tailswap.exe"))},
        {"bytes after the end", good + Bytes(u"C:\\d\\b.txt") + std::string(2, '\0')},
        {"more after the end, counted", Counted(list + Bytes(u"C:\\d\\b.txt") + std::string(2, '\0'))},
        {"eight zero bytes after the end", good + std::string(8, '\0')},
        {"an empty first entry", Counted(Bytes(Units(u"", claim, {u"C:\\d\\a.txt"})))},
        {"an empty argument inside", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"", u"C:\\d\\a.txt"})))},
        {"a well-formed list of 10 MB", Counted(huge)},
        {"nothing", std::string()},
        {"a count alone", std::string(4, '\0')},
        {"only the end", Counted(std::string(2, '\0'))},
        {"no claim", Counted(Bytes(u"Tailswap.exe") + std::string(4, '\0'))},
        {"a claim on another program's object", Counted(Bytes(Units(u"Tailswap.exe", u"Global\\SomeLock", {u"C:\\d\\a.txt"})))},
        {"a claim name with more after the numbers", Counted(Bytes(Units(u"Tailswap.exe", claim + u"x", {u"C:\\d\\a.txt"})))},
        {"a claim name without numbers", Counted(Bytes(Units(u"Tailswap.exe", u"Tailswap.HandOver..", {u"C:\\d\\a.txt"})))},
        {"a relative path, which names another file in the instance's folder",
         Counted(Bytes(Units(u"Tailswap.exe", claim, {u"sub\\a.txt"})))},
        {"a path from the root of the current drive", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"\\d\\a.txt"})))},
        {"a path relative to a drive's current folder", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:a\\b.txt"})))},
    };
    // Without this the refusals below would prove little: a decoder that refuses everything would
    // pass them.
    ASSERT_TRUE(DecodeHandOver(good.data(), good.size())) << "the well-formed message the bad ones start from";
    for (const BadCase& c : cases) {
        EXPECT_FALSE(DecodeHandOver(c.bytes.data(), c.bytes.size())) << c.name;
    }
    // A null pointer must be refused even with a size that isn't zero.
    EXPECT_FALSE(DecodeHandOver(nullptr, 4));
}

TEST(HandOverMessage, FullPathsAreDrivesWithTheirRootAndShares) {
    for (const char* full : {"C:\\a.txt", "z:\\", "\\\\server\\share\\a", "\\\\?\\C:\\a"}) EXPECT_TRUE(IsFullPath(full)) << full;
    // A drive needs a letter and a separator after the colon: "1:\a" fails the first, "C:" and
    // "C:a\b" the second.
    for (const char* relative : {"a\\b", "\\a\\b", "C:a\\b", "C:", "1:\\a", ""}) EXPECT_FALSE(IsFullPath(relative)) << relative;
}

}  // namespace
