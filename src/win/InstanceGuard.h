#pragma once
#include <string>

#include "Win.h"

// One instance per name: holds the named mutex for as long as it lives, when it is the first.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::string& name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // False when another holder of the name was there first: this start ends.
    bool First() const { return first_; }

    // The program's current file name: copies under other names run side by side, copies of
    // the same name in other folders exclude each other.
    static std::string NameOfThisProgram();

private:
    HANDLE mutex_ = nullptr;
    bool first_ = false;
};
