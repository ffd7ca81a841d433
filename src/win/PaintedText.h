#pragma once
#include <functional>
#include <string>

#include "Font.h"
#include "Painted.h"

// A fixed text in the form's font, drawn as a static text of the same place draws it: on the
// form's face colour, without "&" taken for an access key, wrapped at word breaks where its
// width is fixed. An auto-sized one takes the size of its text.
class PaintedText : public Painted {
public:
    void Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize = true);
    // Underlined in the link colour, hand cursor: `address` opens when it is clicked. `action`
    // names the click for a screen reader.
    void MakeLink(const std::string& address, const std::string& action);

    std::function<void()> OnClick;

    const std::string& Text() const { return caption_; }
    HFONT FontHandle() const;
    bool IsLink() const { return facts_.kind == Kind::Link; }
    // A link's colour follows the system's colours as they are at each paint.
    COLORREF TextColor() const;

    void Paint(HDC dc) const override;
    bool HandCursor() const override { return IsLink(); }
    void Click() override;
    void ApplyDpi(int dpi) override;

private:
    void MakeLinkFont();
    void FitToText();

    std::string caption_;
    bool autoSize_ = true;
    Font linkFont_;
};
