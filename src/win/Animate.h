#pragma once
#include "Control.h"
#include "Handles.h"

// The common animation control showing a clip from a module's resources.
class Animate : public Control {
public:
    Animate() = default;
    // The clip is closed before its module is let go.
    ~Animate() override;

    // The clip is `clipId` of the DLL named `clipModule` (nullptr: this program), opened at the
    // first Play: a window that never plays it never loads the DLL. A clip that is missing,
    // unreadable or larger than `bounds` is not opened: the control stays blank rather than
    // showing a cut-out of something else.
    void Create(Form& form, const Bounds& bounds, const wchar_t* clipModule, int clipId, int stopFrame);
    void Play();
    void Stop();
    // For tests.
    bool Playing() const { return playing_; }
    bool ClipOpen() const { return clipOpen_; }

private:
    void OpenClip();

    const wchar_t* clipModuleName_ = nullptr;
    int clipId_ = 0;
    Bounds bounds_{};
    UniqueModule clipModule_;
    bool clipTried_ = false;
    int stopFrame_ = 0;
    bool playing_ = false;
    bool clipOpen_ = false;
};
