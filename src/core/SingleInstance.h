#pragma once
// The single-instance rules, apart from the kernel and window calls that feed them: who is the one
// instance, and the message by which a later start hands its arguments to it.
#include <cstddef>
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

// The message a later start sends to the running instance: the byte count of what follows (four
// bytes, least significant first), then UTF-16 code units: the program's file name (so that only
// the instance of that name takes it), the name of the claim that makes the taking happen exactly
// once, then the start's arguments; each text ended by a NUL, one more NUL after the last. The
// arguments are split by the command-line rules and those naming a file are full paths, since the
// instance's current folder is not the sender's. The count tells a cut message from a whole one
// even where the system pads the data with zeros (Wine does, from a 64-bit to a 32-bit process).
struct HandOverMessage {
    std::string program;
    std::string claim;
    std::vector<std::string> args;
};

// Far above what a command line can carry once its paths are made full, far below what would
// hurt the instance to read.
constexpr std::size_t kHandOverMaxBytes = 512u << 10;

std::string EncodeHandOver(const HandOverMessage& message);

// Reads untrusted bytes: nothing unless they are within the bound, a list of non-empty texts of
// whole code units ended exactly where the count says (after which only fewer than eight zero
// bytes of padding may follow), with a claim name of the sender's making and every argument that
// names a file a full path.
std::optional<HandOverMessage> DecodeHandOver(const void* bytes, std::size_t size);

// A drive and its root, or a share: a path that names the same file whatever the process's
// current folder.
bool IsFullPath(const std::string& path);

// The claim name a sender makes from its process id and a serial number.
std::string HandOverClaimName(unsigned long processId, unsigned serial);
