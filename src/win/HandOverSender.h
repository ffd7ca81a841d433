#pragma once
// A later start's side of the hand-over.
#include <string>
#include <vector>

#include "InstanceGuard.h"
#include "Win.h"

// What became of a later start's arguments.
enum class HandOverResult {
    Taken,     // the running instance has them: this start ends
    RunHere,   // the instance has ended meanwhile and this start now holds the guard
    NoAnswer,  // the instance neither took them nor ended within the limit
    Refused,   // the instance answered that it cannot take them: asking again would not change that
};

// Hands `args` (the program's arguments) to the running instance of the guard's name, which
// converts the files or, without any, comes to the front. Retries while the instance has no window
// yet or does not answer; when it is closing, waits for the guard instead.
HandOverResult HandOverToInstance(InstanceGuard& guard, const std::vector<std::string>& args, DWORD limitMs);
