#pragma once
// The single-instance guard's rule, apart from the kernel calls that feed it.

// What creating the guard's named mutex gave.
enum class GuardCreation {
    Failed,        // no handle: the program runs unguarded rather than not at all
    New,           // this start made the mutex
    AlreadyThere,  // another start made it between our opening and our creating
};

// Whether this start is the one instance: neither opening the mutex by name nor creating it
// found one made by another start.
bool IsOnlyInstance(bool openedExisting, GuardCreation creation);
