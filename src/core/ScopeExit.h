#pragma once
#include <utility>

// Runs `undo` when the scope ends, by a return or an exception alike: a flag that says "in
// progress" is reset even where the work throws.
template <typename Undo>
class ScopeExit {
public:
    explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { undo_(); }

private:
    Undo undo_;
};
