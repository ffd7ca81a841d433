#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Win.h"

// One instance per name: holds the named mutex for as long as it lives, when it is the first.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::string& name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // False when another holder of the name was there first: this start hands its arguments over.
    bool First() const { return first_; }
    // Waits up to `ms` for the holder to let the name go and takes it; true once this start holds it.
    bool TakeWithin(DWORD ms);

    // The program's current file name: copies under other names run side by side, copies of
    // the same name in other folders exclude each other.
    static std::string NameOfThisProgram();

private:
    HANDLE mutex_ = nullptr;
    bool first_ = false;
};

// What became of a later start's arguments.
enum class HandOverResult {
    Taken,     // the running instance has them: this start ends
    RunHere,   // the instance has ended meanwhile and this start now holds the guard
    NoAnswer,  // the instance neither took them nor ended within the limit
};

// Hands `args` (the program's arguments) to the running instance of this program's name, which
// converts the files or, without any, comes to the front. Retries while the instance has no window
// yet or does not answer; when it is closing, waits for the guard instead.
HandOverResult HandOverToInstance(InstanceGuard& guard, const std::vector<std::string>& args, DWORD limitMs);

// The receiving side: the main window of the instance.
constexpr ULONG_PTR kHandOverKind = 0x54534831;  // "TSH1": WM_COPYDATA's dwData of a hand-over
constexpr LRESULT kHandOverTaken = 0x54534854;
constexpr LRESULT kHandOverRefused = 0x54534852;

// Marks `window` as the one later starts hand over to; Stop takes the mark away again.
void AcceptHandOvers(HWND window);
void StopHandOvers(HWND window);

struct HandOverRequest {
    std::string claim;
    std::vector<std::string> args;
    // Takes this hand-over for good; false when the start has given this attempt up.
    bool Claim() const;
};

// A WM_COPYDATA for this program's hand-over, read as untrusted bytes; nothing for anything else.
std::optional<HandOverRequest> ReadHandOver(ULONG_PTR kind, const void* data, std::size_t bytes);
