#pragma once
// What a test that reads a window as a screen reader does needs: a child id as MSAA takes it,
// and an owner of the object it holds.
#include <oleacc.h>

#include <memory>

namespace wt {

inline VARIANT ChildId(long id) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

struct AccessibleRelease {
    void operator()(IAccessible* a) const { a->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, AccessibleRelease>;

}  // namespace wt
