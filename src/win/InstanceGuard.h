#pragma once
#include <string>

#include "Handles.h"
#include "Win.h"

// One instance per name: holds the named mutex for as long as it lives, when it is the first.
class InstanceGuard {
public:
    // Named after the program's current file name: copies under other names run side by side,
    // copies of the same name in other folders exclude each other.
    InstanceGuard();
    explicit InstanceGuard(const std::string& name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // The name later starts of this program share: its hand-overs carry it too.
    const std::string& Name() const { return name_; }
    // False when another holder of the name was there first: this start hands its arguments over.
    bool First() const { return first_; }
    // Waits up to `ms` for the holder to let the name go and takes it; true once this start holds it.
    bool TakeWithin(DWORD ms);

private:
    std::string name_;
    UniqueHandle mutex_;
    bool first_ = false;
};
