#pragma once
#include <utility>

#include "Win.h"

// Owns a value released by `Release` unless it equals one of the "no handle" values:
// kernel handles use NULL or INVALID_HANDLE_VALUE depending on the function that made them.
template <typename T, typename Release>
class Unique {
public:
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, T())) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) {
            Reset();
            value_ = std::exchange(other.value_, T());
        }
        return *this;
    }
    ~Unique() { Reset(); }

    T Get() const { return value_; }
    explicit operator bool() const { return Valid(); }
    void Reset(T value = T()) {
        if (Valid()) Release()(value_);
        value_ = value;
    }

private:
    bool Valid() const { return value_ != T() && value_ != reinterpret_cast<T>(INVALID_HANDLE_VALUE); }
    T value_ = T();
};

struct DeleteObjectRelease {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};

struct CloseHandleRelease {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

// A kernel handle: a file, a mutex.
using UniqueHandle = Unique<HANDLE, CloseHandleRelease>;

struct DestroyAcceleratorTableRelease {
    void operator()(HACCEL h) const { DestroyAcceleratorTable(h); }
};

using UniqueAccelerators = Unique<HACCEL, DestroyAcceleratorTableRelease>;

struct FreeLibraryRelease {
    void operator()(HMODULE h) const { FreeLibrary(h); }
};

// A DLL loaded by the program itself.
using UniqueModule = Unique<HMODULE, FreeLibraryRelease>;
