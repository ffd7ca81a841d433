#pragma once
#include <objbase.h>

#include "Win.h"

// COM for this thread, for the life of the object; uninitialised only if initialised.
class ComInit {
public:
    ComInit() : hr_(CoInitialize(nullptr)) {}
    // Initialised only at the first Start, for an object that may never need COM.
    enum Later { kLater };
    explicit ComInit(Later) : hr_(CO_E_NOTINITIALIZED), started_(false) {}
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;
    ~ComInit() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    bool Ok() const { return SUCCEEDED(hr_); }
    bool Start() {
        if (!started_) {
            started_ = true;
            hr_ = CoInitialize(nullptr);
        }
        return Ok();
    }

private:
    HRESULT hr_;
    bool started_ = true;
};

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_) p_->Release();
    }

    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For functions that hand out a new reference.
    void** Out() {
        if (p_) p_->Release();
        p_ = nullptr;
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

// Memory the shell allocated with the task allocator (item lists among it).
template <typename T>
class CoTaskMem {
public:
    CoTaskMem() = default;
    CoTaskMem(const CoTaskMem&) = delete;
    CoTaskMem& operator=(const CoTaskMem&) = delete;
    ~CoTaskMem() { CoTaskMemFree(p_); }
    T* Get() const { return p_; }
    T** Out() {
        CoTaskMemFree(p_);
        p_ = nullptr;
        return &p_;
    }

private:
    T* p_ = nullptr;
};
