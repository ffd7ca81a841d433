/*
 * Checks how a later start hands its arguments to the running instance: the decision whether an
 * instance runs at all, the byte form of one message, the split of a long list into parts and the
 * gathering of those parts. SplitHandOver makes messages, EncodeHandOver turns each into bytes,
 * DecodeHandOver reads them back or gives nothing, and HandOverAssembly::Add joins the parts of
 * one claim until the list is whole. Malformed messages are built by hand from Units, Bytes and
 * Counted. The assembly carries state from one Add to the next, so the order of the parts is
 * itself under test.
 */
#include <gtest/gtest.h>

#include "HandOver.h"

namespace {

struct GuardCase {
    const char* name;
    GuardCreation creation;
    GuardWait wait;
    bool onlyInstance;
};

// The wait decides only where the name was already there. For New and Failed creation the rows
// pass a failed wait and still expect true, while AlreadyThere with a failed wait gives false: in
// doubt the other start is taken to be running.
TEST(IsOnlyInstance, EndsWheneverAnotherStartHoldsTheName) {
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

// Low byte first, as UTF-16 lies in memory on Windows: u"A", 0x0041, becomes the bytes 41 00.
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
    // Four bytes, the lowest first: a list of 300 bytes, 0x12C, is led by 2C 01 00 00. The count
    // leaves out its own four bytes.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((list.size() >> shift) & 0xFF);
    return bytes + list;
}

const std::string kClaim = HandOverClaimName(4242, 7);

// Lays a message out by hand, so that tests can build lists with faults in them. Program, claim,
// part and each argument end with a zero unit, and one more zero ends the list; an empty entry
// would therefore look like the end.
std::u16string Units(const std::u16string& program, const std::u16string& claim, const std::vector<std::u16string>& args,
                     const std::u16string& part = u"1/1") {
    // The zeros are added as single characters, because a literal "\0" would be taken as an empty
    // string and add nothing.
    std::u16string units = program + u'\0' + claim + u'\0' + part + u'\0';
    for (const std::u16string& arg : args) units += arg + u'\0';
    return units + u'\0';
}

TEST(HandOverMessage, WhatIsSentComesBackWhole) {
    // The arguments mix full paths, a switch, a bare file name, a character that takes a surrogate
    // pair and a name of 300 letters. "a.txt" has no backslash and is accepted, whereas
    // "sub\a.txt" among the bad cases below is refused.
    const HandOverMessage sent{"Tailswap.exe", kClaim, 2, 3,
                               {"C:\\d\\a.txt", "-x", "\\\\server\\share\\b.doc", "Z:\\😀\\" + std::string(300, 'n'), "a.txt"}};
    const std::string bytes = EncodeHandOver(sent);
    const std::optional<HandOverMessage> read = DecodeHandOver(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, sent.program);
    EXPECT_EQ(read->claim, sent.claim);
    EXPECT_EQ(read->part, 2u);
    EXPECT_EQ(read->parts, 3u);
    EXPECT_EQ(read->args, sent.args);

    const std::string none = EncodeHandOver({"Tailswap.exe", kClaim, 1, 1, {}});
    ASSERT_TRUE(DecodeHandOver(none.data(), none.size()));
    EXPECT_TRUE(DecodeHandOver(none.data(), none.size())->args.empty()) << "a start without arguments";

    // A lone surrogate, as a file name may hold, goes over as it is.
    const std::u16string lone = u"C:\\d\\\xD800.txt";
    const std::string odd = Counted(Bytes(Units(u"Tailswap.exe", u"Tailswap.HandOver.1.2", {lone})));
    const std::optional<HandOverMessage> oddRead = DecodeHandOver(odd.data(), odd.size());
    ASSERT_TRUE(oddRead);
    // 0xD800 spread over three bytes in the UTF-8 pattern gives ED A0 80. Strict UTF-8 has no such
    // sequence, so a strict conversion would lose the name.
    EXPECT_EQ(oddRead->args, std::vector<std::string>{"C:\\d\\\xED\xA0\x80.txt"});
}

struct BadCase {
    const char* name;
    std::string bytes;
};

// The count in front tells where the message ends, so zeros behind it can be told from content. Up
// to seven are accepted here; the bad cases below refuse eight, and refuse a single byte that is
// not zero.
TEST(HandOverMessage, ZeroPaddingAfterTheEndIsTheSystemsAndTakenAsTheMessage) {
    const std::string good = EncodeHandOver({"Tailswap.exe", kClaim, 1, 1, {"C:\\d\\a.txt"}});
    for (std::size_t pad = 0; pad < 8; ++pad) {
        const std::string padded = good + std::string(pad, '\0');
        const std::optional<HandOverMessage> read = DecodeHandOver(padded.data(), padded.size());
        ASSERT_TRUE(read) << pad << " bytes of padding";
        EXPECT_EQ(read->args, std::vector<std::string>{"C:\\d\\a.txt"});
    }
}

TEST(HandOverMessage, AnythingButAWellFormedListIsNoMessage) {
    // Each char becomes one UTF-16 unit, which is right for ASCII names only.
    const std::u16string claim(kClaim.begin(), kClaim.end());
    const std::string list = Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}));
    const std::string good = Counted(list);
    // The loop below inserts before the last two bytes, the zero unit that ends the list, so the
    // list stays well formed while each round adds 22 bytes. Past 10,485,760 bytes its size is the
    // one thing left to refuse it for.
    std::string huge = Bytes(Units(u"Tailswap.exe", claim, {}));
    while (huge.size() <= 10u << 20) huge.insert(huge.size() - 2, Bytes(u"C:\\d\\a.txt") + std::string(2, '\0'));
    // Here the count includes the extra byte and agrees with the length, so the message can only
    // be refused for being odd. In the first row below the count is even and the stray byte lies
    // behind the counted list.
    std::string oddCount = Counted(list + 'x');
    // Most rows change one thing in an otherwise good message, and Counted gives them a matching
    // count, so that the refusal comes from the list and not from its length. Rows built from
    // `good` keep its old count instead, to test the count against the bytes that follow.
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
        {"no part", Counted(Bytes(u"Tailswap.exe") + std::string(2, '\0') + Bytes(claim) + std::string(4, '\0'))},
        {"a path where the part should be", Counted(Bytes(u"Tailswap.exe") + std::string(2, '\0') + Bytes(claim) +
                                                    std::string(2, '\0') + Bytes(u"C:\\d\\a.txt") + std::string(4, '\0'))},
        {"part 0", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"0/1")))},
        {"a part after the last", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"3/2")))},
        {"more parts than the bound", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"1/33")))},
        {"a part with a leading zero", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"01/2")))},
        {"a part without its count", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"1/")))},
        {"a part of eleven digits", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:\\d\\a.txt"}, u"1/10000000000")))},
        {"a claim on another program's object", Counted(Bytes(Units(u"Tailswap.exe", u"Global\\SomeLock", {u"C:\\d\\a.txt"})))},
        {"a claim name with more after the numbers", Counted(Bytes(Units(u"Tailswap.exe", claim + u"x", {u"C:\\d\\a.txt"})))},
        {"a claim name without numbers", Counted(Bytes(Units(u"Tailswap.exe", u"Tailswap.HandOver..", {u"C:\\d\\a.txt"})))},
        {"a relative path, which names another file in the instance's folder",
         Counted(Bytes(Units(u"Tailswap.exe", claim, {u"sub\\a.txt"})))},
        {"a path from the root of the current drive", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"\\d\\a.txt"})))},
        {"a path relative to a drive's current folder", Counted(Bytes(Units(u"Tailswap.exe", claim, {u"C:a\\b.txt"})))},
    };
    // Without this a decoder that refuses everything would pass the whole table.
    ASSERT_TRUE(DecodeHandOver(good.data(), good.size())) << "the well-formed message the bad ones start from";
    for (const BadCase& c : cases) {
        EXPECT_FALSE(DecodeHandOver(c.bytes.data(), c.bytes.size())) << c.name;
    }
    // A null pointer is refused even with a length that claims four bytes.
    EXPECT_FALSE(DecodeHandOver(nullptr, 4));
}

// The parts a later start sends, read as the instance reads them.
std::vector<HandOverMessage> Decoded(const std::vector<HandOverMessage>& parts, std::size_t maxBytes) {
    std::vector<HandOverMessage> read;
    for (const HandOverMessage& part : parts) {
        const std::string bytes = EncodeHandOver(part);
        EXPECT_LE(bytes.size(), maxBytes) << "part " << part.part;
        const std::optional<HandOverMessage> message = DecodeHandOver(bytes.data(), bytes.size());
        EXPECT_TRUE(message) << "part " << part.part << " of " << part.parts;
        // A part that does not decode has already been recorded as a failure; it is left out so
        // that an empty optional is never read.
        if (message) read.push_back(*message);
    }
    return read;
}

// Follows a long list the whole way: split, encoded, decoded, joined. Every part but the last must
// answer Kept, the last Whole, and only then may the list appear, with its arguments in their
// first order.
TEST(HandOverParts, AListTooLongForOneMessageGoesInPartsThatComeBackWholeAsOneList) {
    // 2,517 names made full in a folder of 175 characters: some 920 KB, past one message's bound.
    const std::string folder = "C:\\" + std::string(172, 'd');
    std::vector<std::string> args = {"-x"};
    // Adding 10000 and dropping the first digit pads the number to four places: 7 becomes 10007,
    // then "0007". Each name thus has 183 characters, 368 bytes with its zero unit, and 2,517 of
    // them make 926,256 bytes.
    for (int n = 1; n <= 2517; ++n) args.push_back(folder + "\\f" + std::to_string(10000 + n).substr(1) + ".t");
    const std::vector<HandOverMessage> parts = SplitHandOver("Tailswap.exe", kClaim, args, kHandOverMaxBytes);
    ASSERT_GT(parts.size(), 1u);
    ASSERT_LE(parts.size(), kHandOverMaxParts);
    HandOverAssembly assembly;
    std::vector<std::string> whole;
    for (const HandOverMessage& part : Decoded(parts, kHandOverMaxBytes)) {
        EXPECT_EQ(part.claim, kClaim);
        EXPECT_EQ(part.parts, parts.size());
        const HandOverAssembly::Step step = assembly.Add(part, whole);
        EXPECT_EQ(step, part.part < part.parts ? HandOverAssembly::Step::Kept : HandOverAssembly::Step::Whole) << part.part;
    }
    EXPECT_EQ(whole, args);
    // Once the list is given out its parts are let go, so a finished claim holds no place among
    // the pending ones.
    EXPECT_EQ(assembly.Kept(), 0u);

    // A list that fits goes as it is, one without arguments too; a tight bound still puts at
    // least one argument in each part.
    EXPECT_EQ(SplitHandOver("Tailswap.exe", kClaim, {"C:\\d\\a.txt"}, kHandOverMaxBytes).size(), 1u);
    const std::vector<HandOverMessage> none = SplitHandOver("Tailswap.exe", kClaim, {}, kHandOverMaxBytes);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].args.empty());
    // Each path has 177 characters, 356 bytes with its zero unit, and is past the bound of 100 by
    // itself. The split must still move on by one argument per part, as it could otherwise never
    // end.
    const std::vector<HandOverMessage> tight = SplitHandOver("Tailswap.exe", kClaim, {folder + "\\a", folder + "\\b"}, 100);
    ASSERT_EQ(tight.size(), 2u);
    EXPECT_EQ(tight[1].args, std::vector<std::string>{folder + "\\b"});
}

// The one argument names its claim and its part, so a joined list shows whether parts of two
// claims were mixed or their order was changed.
HandOverMessage Part(const std::string& claim, unsigned part, unsigned parts) {
    return {"Tailswap.exe", claim, part, parts, {"C:\\d\\" + claim + "-" + std::to_string(part)}};
}

// The entry of `steps` at an index is the answer expected for the part at the same index, so both
// lists must have the same length; the test asserts this before it feeds them in.
struct AssemblyCase {
    const char* name;
    std::vector<HandOverMessage> parts;
    std::vector<HandOverAssembly::Step> steps;
    std::vector<std::string> whole;  // what the last Whole gave
};

// Part 1 opens a claim, and each later part must carry the next number and the same count. A part
// that breaks this is Refused and the claim is dropped: after 1/3 comes 3/3, Refused, and then 2/3
// is Unknown although it was the one awaited. A new claim with the same first number, (5, 2) after
// (5, 1), takes the place of the older one.
TEST(HandOverParts, OnlyTheWholeListOfOneClaimInItsOrderIsTaken) {
    using S = HandOverAssembly::Step;
    const std::string a = HandOverClaimName(1, 1), b = HandOverClaimName(2, 1);
    const auto path = [](const std::string& claim, unsigned part) { return "C:\\d\\" + claim + "-" + std::to_string(part); };
    std::vector<AssemblyCase> cases = {
        {"one part", {Part(a, 1, 1)}, {S::Whole}, {path(a, 1)}},
        {"three in order", {Part(a, 1, 3), Part(a, 2, 3), Part(a, 3, 3)}, {S::Kept, S::Kept, S::Whole},
         {path(a, 1), path(a, 2), path(a, 3)}},
        {"two claims at once", {Part(a, 1, 2), Part(b, 1, 2), Part(b, 2, 2), Part(a, 2, 2)},
         {S::Kept, S::Kept, S::Whole, S::Whole}, {path(a, 1), path(a, 2)}},
        {"a later part first", {Part(a, 2, 2), Part(a, 1, 2)}, {S::Unknown, S::Kept}, {}},
        {"a part left out", {Part(a, 1, 3), Part(a, 3, 3), Part(a, 2, 3)}, {S::Kept, S::Refused, S::Unknown}, {}},
        {"a part twice", {Part(a, 1, 2), Part(a, 1, 2)}, {S::Kept, S::Refused}, {}},
        {"another count", {Part(a, 1, 3), Part(a, 2, 2)}, {S::Kept, S::Refused}, {}},
        {"a start asking again under a new claim",
         {Part(HandOverClaimName(5, 1), 1, 2), Part(HandOverClaimName(5, 2), 1, 2), Part(HandOverClaimName(5, 1), 2, 2)},
         {S::Kept, S::Kept, S::Unknown}, {}},
    };
    // More hand-overs in parts from different starts at once than are kept: the oldest's next part is unknown, and its
    // sender asks again.
    AssemblyCase crowd{"the oldest pushed out", {}, {}, {}};
    // Runs to kMaxPending inclusive, one claim more than are kept, so the last one pushes out
    // claim 10, the first to come. The first numbers must differ, since a second claim under the
    // same one would replace its own predecessor and never fill the table. Claim 11 can still be
    // finished, which shows that only one was dropped.
    for (unsigned n = 0; n <= HandOverAssembly::kMaxPending; ++n) {
        crowd.parts.push_back(Part(HandOverClaimName(10 + n, 1), 1, 2));
        crowd.steps.push_back(S::Kept);
    }
    crowd.parts.push_back(Part(HandOverClaimName(10, 1), 2, 2));
    crowd.steps.push_back(S::Unknown);
    crowd.parts.push_back(Part(HandOverClaimName(11, 1), 2, 2));
    crowd.steps.push_back(S::Whole);
    crowd.whole = {path(HandOverClaimName(11, 1), 1), path(HandOverClaimName(11, 1), 2)};
    cases.push_back(crowd);

    for (const AssemblyCase& c : cases) {
        HandOverAssembly assembly;
        std::vector<std::string> whole, last;
        ASSERT_EQ(c.parts.size(), c.steps.size()) << c.name;
        for (std::size_t n = 0; n < c.parts.size(); ++n) {
            // Emptied before each message, so that a list left from an earlier Whole is not taken
            // for something a mere part gave out. `last` keeps that list for the check after the
            // loop.
            whole.clear();
            const S step = assembly.Add(c.parts[n], whole);
            EXPECT_EQ(step, c.steps[n]) << c.name << ", message " << n;
            if (step == S::Whole) {
                last = whole;
            } else {
                EXPECT_TRUE(whole.empty()) << c.name << ", message " << n << ": something taken from a part";
            }
        }
        EXPECT_EQ(last, c.whole) << c.name;
        EXPECT_LE(assembly.Kept(), HandOverAssembly::kMaxPending) << c.name;
    }

    HandOverAssembly assembly;
    std::vector<std::string> whole;
    // Forget drops the claim with the part already kept, so its second part finds nothing to join.
    ASSERT_EQ(assembly.Add(Part(a, 1, 2), whole), S::Kept);
    assembly.Forget(a);
    EXPECT_EQ(assembly.Add(Part(a, 2, 2), whole), S::Unknown) << "the parts of a claim given up on are gone";
    EXPECT_EQ(assembly.Kept(), 0u);
}

}  // namespace

namespace {

// Claims whose kept parts are bounded in bytes: the largest hand-over a command line can make
// still comes back whole, and a sender whose parts pass what any command line could carry loses
// its claim at the part that would pass the budget, whatever number of parts it announced.
TEST(HandOverParts, AClaimIsKeptWithinItsBudgetWhichTheLargestCommandLineStaysWithin) {
    using S = HandOverAssembly::Step;
    // A command line of 32767 units is at most 16,384 one-character arguments; each made a full
    // path in a current folder of MAX_PATH.
    const std::string folder = "C:\\" + std::string(255, 'd');
    // Each path has 260 characters, 522 bytes with its zero unit, so the whole list takes
    // 8,552,448 bytes. It must fit both the bound on parts and the budget of one claim; lowering
    // either constant can fail this half of the test.
    std::vector<std::string> largest(16384, folder + "\\a");
    const std::vector<HandOverMessage> parts = SplitHandOver("Tailswap.exe", kClaim, largest, kHandOverMaxBytes);
    ASSERT_LE(parts.size(), kHandOverMaxParts);
    HandOverAssembly assembly;
    std::vector<std::string> whole;
    for (const HandOverMessage& part : parts) {
        EXPECT_EQ(assembly.Add(part, whole), part.part < part.parts ? S::Kept : S::Whole) << "part " << part.part;
    }
    EXPECT_EQ(whole, largest);

    // Parts of the bound full of one-character arguments, the last part never sent.
    const std::size_t perPart = (kHandOverMaxBytes - 200) / 4;
    std::size_t kept = 0;
    bool given = false;
    // Stops before the last part, so the claim can never become whole and only the budget can end
    // it.
    for (unsigned n = 1; n < kHandOverMaxParts; ++n) {
        HandOverMessage part{"Tailswap.exe", HandOverClaimName(7, 1), n, kHandOverMaxParts,
                             std::vector<std::string>(perPart, "a")};
        // Measured before the part is moved into Add, which may leave it empty; the messages after
        // that use `n` and not the part.
        ASSERT_LE(EncodeHandOver(part).size(), kHandOverMaxBytes);
        const S step = assembly.Add(std::move(part), whole);
        EXPECT_LE(assembly.KeptCost(), HandOverAssembly::kClaimBudget) << "part " << n;
        // Until the budget is reached each part is Kept. The first other answer must be Refused,
        // and from then on each part is Unknown, because a dropped claim can only be opened again
        // by its part 1.
        if (!given) {
            if (step == S::Kept) {
                ++kept;
                continue;
            }
            EXPECT_EQ(step, S::Refused) << "part " << n;
            given = true;
        } else {
            EXPECT_EQ(step, S::Unknown) << "part " << n << ": a claim given up is not taken again";
        }
    }
    // Makes sure the loop did reach the budget; if all parts were kept, the checks on refusal
    // would never have run.
    EXPECT_TRUE(given) << "all " << kept << " parts were kept";
    EXPECT_GE(kept, 1u);
    EXPECT_EQ(assembly.Kept(), 0u);
}

}  // namespace
