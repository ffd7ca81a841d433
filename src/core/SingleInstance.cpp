#include "SingleInstance.h"

bool IsOnlyInstance(bool openedExisting, GuardCreation creation) {
    // Two starts at nearly the same moment can both find nothing to open; the later creation
    // then finds the mutex there and must end like any second instance.
    return !openedExisting && creation != GuardCreation::AlreadyThere;
}
