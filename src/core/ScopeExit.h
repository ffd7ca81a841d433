#pragma once
#include <utility>

// Runs a routine when the scope ends, however it ends: a flag that says "in progress" must not
// outlive an exception that passes through the work it marks.
template <typename Routine>
class ScopeExit {
public:
    explicit ScopeExit(Routine routine) : routine_(std::move(routine)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { routine_(); }

private:
    Routine routine_;
};
