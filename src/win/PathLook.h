#pragma once
// One way to ask what stands under a name, for every caller that must know whether a name is
// free: the undo, the Recycle Bin's restore and the quiet recycle.
#include <cstdint>
#include <string>

#include "UndoBatch.h"
#include "Win.h"

// FILETIME as one number of 100-ns ticks.
inline std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// What stands under `path` now, without its identity: free (and whether its folder is missing
// too, on a volume that answers), taken (a plain file with its size and times, or something
// that is no plain file), or a volume that does not answer.
PathState LookPath(const std::string& path);
