#pragma once
// The hand-over, apart from the kernel and window calls that carry it: who is the one instance,
// and the messages by which a later start hands its arguments to it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What creating (or opening) the guard's named mutex gave.
enum class GuardCreation {
    Failed,        // no handle: the program runs unguarded rather than not at all
    New,           // this start made the mutex, and owns it
    AlreadyThere,  // the mutex was there: made by the instance, or kept alive by other starts
};

// What asking for the ownership of a mutex that was already there gave.
enum class GuardWait {
    Owned,      // nobody held it: the instance has ended, only waiting starts kept the name alive
    Abandoned,  // its holder ended without letting it go
    Held,       // the instance runs
    Failed,
};

// Whether this start is the one instance. Ownership decides, not existence: a start that waits
// for the instance keeps the mutex in existence after the instance has gone.
bool IsOnlyInstance(GuardCreation creation, GuardWait wait);

// The window message's kind (WM_COPYDATA's dwData) and the instance's answers to it. Any other
// answer, 0 among them, means the message was not for this instance or came too late.
constexpr std::uintptr_t kHandOverKind = 0x54534831;      // "TSH1"
constexpr std::uintptr_t kHandOverTaken = 0x54534854;     // the claim is the instance's: it has them all
constexpr std::uintptr_t kHandOverPartKept = 0x54534850;  // a part kept until the last one comes
constexpr std::uintptr_t kHandOverClosing = 0x54534852;   // the instance takes nothing more and ends
constexpr std::uintptr_t kHandOverDeclined = 0x54534844;  // read and refused: asking again is no use

// One message a later start sends to the running instance: the byte count of what follows (four
// bytes, least significant first), then UTF-16 code units: the program's file name (so that only
// the instance of that name takes it), the name of the claim that makes the taking happen exactly
// once, which part of how many this is ("2/3"), then arguments; each text ended by a NUL, one more
// NUL after the last. The arguments are split by the command-line rules and those naming a file
// are full paths, since the instance's current folder is not the sender's. The count tells a cut
// message from a whole one even where the system pads the data with zeros (Wine does, from a
// 64-bit to a 32-bit process). A list too long for one message goes in parts under one claim:
// the instance keeps them until the last has come and then takes all the arguments at once.
struct HandOverMessage {
    std::string program;
    std::string claim;
    unsigned part = 1;
    unsigned parts = 1;
    std::vector<std::string> args;
};

// One message: far below what would hurt the instance to read, and below what Wine carries in one
// message (it ends a process that is sent 2 MB or more).
constexpr std::size_t kHandOverMaxBytes = 512u << 10;
// The parts of one hand-over: a command line carries at most 32767 characters, so some 16,000
// names, each a full path of at most MAX_PATH once the sender's current folder is put before it
// (about 8 MB); far fewer than this many parts.
constexpr unsigned kHandOverMaxParts = 32;

std::string EncodeHandOver(const HandOverMessage& message);

// Reads untrusted bytes: nothing unless they are within the bound, a list of non-empty texts of
// whole code units ended exactly where the count says (after which only fewer than eight zero
// bytes of padding may follow), with a claim name of the sender's making, a part within the bound
// and every argument that names a file a full path.
std::optional<HandOverMessage> DecodeHandOver(const void* bytes, std::size_t size);

// `args` as the parts of one hand-over, each encoded within `maxBytes` where its arguments allow
// (an argument too long for any part goes alone, and is refused). At least one part, which
// carries no arguments where there are none.
std::vector<HandOverMessage> SplitHandOver(const std::string& program, const std::string& claim,
                                           const std::vector<std::string>& args, std::size_t maxBytes);

// The claim name a sender makes from its process id and a serial number.
std::string HandOverClaimName(unsigned long processId, unsigned serial);

// The instance's side of hand-overs in parts: keeps the parts of a few claims until each is whole.
class HandOverAssembly {
public:
    enum class Step {
        Kept,     // a part before the last: answered, nothing to take yet
        Whole,    // the last part: `whole` holds the arguments of every part, in order
        Refused,  // a part out of order or of another count: that claim's parts are dropped
        Unknown,  // a later part of a claim not kept (given up, pushed out by others, or by its
                  // sender's next claim)
    };
    // A part past the claim's budget drops the claim (Refused): no start's command line comes
    // near it.
    Step Add(HandOverMessage part, std::vector<std::string>& whole);
    // Drops the parts kept for `claim`.
    void Forget(const std::string& claim);
    std::size_t Kept() const { return pending_.size(); }
    // What the kept parts cost, as the budget counts it.
    std::size_t KeptCost() const;

    // The cost of an argument kept: its bytes in the message and the keeping of a text of its
    // own, which for a short one is most of what it takes.
    static std::size_t CostOf(const std::string& arg);
    // What one claim may cost. The largest hand-over a command line can make (its 32767 units:
    // at most 16,384 arguments, each made a full path with a current folder of up to MAX_PATH
    // before it) costs some 9.1 MB; many short arguments in parts of the bound cost far more,
    // each part some 4 MB to keep, and nothing but a hostile sender sends them.
    static constexpr std::size_t kClaimBudget = 10u << 20;

    // Hand-overs in parts at the same moment; the oldest is dropped for a newer one, and its
    // sender, told so at its next part, asks again.
    static constexpr std::size_t kMaxPending = 4;

private:
    struct Pending {
        std::string claim;
        unsigned parts;
        unsigned next;
        std::vector<std::string> args;
        std::size_t cost;
    };
    std::deque<Pending> pending_;
};
