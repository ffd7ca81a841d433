#include "MaskForm.h"

#include <cstring>

#include "Application.h"
#include "MaskFormLayout.h"
#include "WinText.h"
#include "resource.h"

namespace L = MaskFormLayout;

void TMask::Create(const Form& owner, const SlotTexts& slots, const std::string& fontFace, int fontHeight) {
    owner_ = &owner;
    slots_ = slots;
    CreateForm(L::Caption, L::ClientWidth, L::ClientHeight, fontFace, fontHeight, owner.Handle(), IDI_TAILSWAP);
    const Bounds bounds[] = {L::LabeledEdit1, L::LabeledEdit2, L::LabeledEdit3, L::LabeledEdit4, L::LabeledEdit5};
    for (int n = 1; n <= 5; ++n) Edit(n)->Create(*this, bounds[n - 1], L::EditCaptions[n - 1]);
    LabeledEdit1.SetEnabled(false);
    LabeledEdit2.OnKeyPress = [this](char32_t& key) { LabeledEdit2KeyPress(key); };
    LabeledEdit3.OnKeyPress = [this](char32_t& key) { LabeledEdit3KeyPress(key); };
    LabeledEdit4.OnKeyPress = [this](char32_t& key) { LabeledEdit4KeyPress(key); };
    LabeledEdit5.OnKeyPress = [this](char32_t& key) { LabeledEdit5KeyPress(key); };
    for (int n = 2; n <= 5; ++n) Edit(n)->OnChange = [this] { LabeledEdit2Change(); };
    Button1.Create(*this, L::Button1, L::Button1Caption);
    Button1.OnClick = [this] { Button1Click(); };
    Button2.Create(*this, L::Button2, L::Button2Caption);
    Button2.OnClick = [this] { Button2Click(); };
}

LabeledEdit* TMask::Edit(int n) {
    LabeledEdit* edits[] = {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3, &LabeledEdit4, &LabeledEdit5};
    return edits[n - 1];
}

void TMask::FormShow() {
    SetTop(owner_->Top());
    SetLeft(owner_->Left());
    for (int n = 1; n <= 5; ++n) Edit(n)->SetText(*slots_[n - 1]);
    Button1.SetEnabled(false);
}

bool TMask::IsAllowedChar(char32_t c) const {
    if (c == 0) return true;
    if (c < 0x80) return std::strchr(L::ForbiddenChars, static_cast<char>(c)) == nullptr;
    return FitsAnsiCodePage(c);
}

void TMask::RefuseForbidden(char32_t& key) {
    if (IsAllowedChar(key)) return;
    key = 0;
    TheApp().ShowMessageBox(L::ForbiddenMessage, L::ForbiddenCaption, MB_OK | MB_ICONERROR);
}

void TMask::Button1Click() {
    for (int n = 2; n <= 5; ++n) {
        const std::string text = Edit(n)->Text();
        if (!text.empty()) *slots_[n - 1] = text;
    }
    Close();
}
