#include "MaskForm.h"

#include <cstring>

#include "Application.h"
#include "Language.h"
#include "MaskFormLayout.h"
#include "Utf.h"
#include "WinText.h"
#include "resource.h"

namespace L = MaskFormLayout;

void TMask::Create(const Form& owner, const SlotTexts& slots, const FontSpec& font) {
    owner_ = &owner;
    slots_ = slots;
    CreateForm(Text(IDS_SLOTS_CAPTION), L::ClientWidth, L::ClientHeight, font, owner.Handle(), IDI_TAILSWAP);
    const Bounds bounds[] = {L::LabeledEdit1, L::LabeledEdit2, L::LabeledEdit3, L::LabeledEdit4, L::LabeledEdit5};
    const UINT labels[] = {IDS_SLOT_LABEL1, IDS_SLOT_LABEL2, IDS_SLOT_LABEL3, IDS_SLOT_LABEL4, IDS_SLOT_LABEL5};
    const bool english = CurrentLanguage() == UiLanguage::English;
    const int labelWidth = english ? L::EnglishEditLabelWidth : L::EditLabelWidth;
    const int labelHeight = english ? L::EnglishEditLabelHeight : L::EditLabelHeight;
    for (int n = 1; n <= 5; ++n) Edit(n)->Create(*this, bounds[n - 1], Text(labels[n - 1]), labelWidth, labelHeight);
    LabeledEdit1.SetEnabled(false);
    LabeledEdit2.OnKeyPress = [this](char32_t& key) { LabeledEdit2KeyPress(key); };
    LabeledEdit3.OnKeyPress = [this](char32_t& key) { LabeledEdit3KeyPress(key); };
    LabeledEdit4.OnKeyPress = [this](char32_t& key) { LabeledEdit4KeyPress(key); };
    LabeledEdit5.OnKeyPress = [this](char32_t& key) { LabeledEdit5KeyPress(key); };
    for (int n = 2; n <= 5; ++n) Edit(n)->OnChange = [this, n] { SlotChange(n); };
    Button1.Create(*this, L::Button1, Text(IDS_SLOTS_OK), true);
    Button1.OnClick = [this] { Button1Click(); };
    Button2.Create(*this, L::Button2, Text(IDS_SLOTS_CANCEL));
    Button2.OnClick = [this] { Button2Click(); };
    SetDialogKeys(Button1, Button2);
}

// There is no range check: n must be 1 to 5, as in the loops here.
LabeledEdit* TMask::Edit(int n) {
    LabeledEdit* edits[] = {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3, &LabeledEdit4, &LabeledEdit5};
    return edits[n - 1];
}

void TMask::FormShow() {
    SetTop(owner_->Top());
    SetLeft(owner_->Left());
    for (int n = 1; n <= 5; ++n) {
        accepted_[n - 1] = *slots_[n - 1];
        Edit(n)->SetText(accepted_[n - 1]);
    }
    Button1.SetEnabled(false);
}

bool TMask::IsAllowedChar(char32_t c) const {
    // Needed before strchr, which would find 0 as the list's own terminator and so refuse it.
    if (c == 0) return true;
    if (c < 0x80) return std::strchr(L::ForbiddenChars, static_cast<char>(c)) == nullptr;
    // Beyond ASCII the limit is the ANSI code page, so the same character may be accepted on one
    // system and refused on another.
    return FitsAnsiCodePage(c);
}

bool TMask::IsAllowedText(const std::string& text) const {
    const std::u16string units = Utf16FromUtf8(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            c = CombineSurrogates(c, units[++i]);
        }
        if (!IsAllowedChar(c)) return false;
    }
    return true;
}

void TMask::RefuseForbidden(char32_t& key) {
    if (IsAllowedChar(key)) return;
    key = 0;
    ShowRefusal();
}

void TMask::SlotChange(int n) {
    // The text put back after a refusal is no change.
    if (Edit(n)->Text() == accepted_[n - 1] || RefuseForbiddenText(n)) return;
    LabeledEdit2Change();
}

bool TMask::RefuseForbiddenText(int n) {
    const std::string text = Edit(n)->Text();
    if (IsAllowedText(text)) {
        accepted_[n - 1] = text;
        return false;
    }
    Edit(n)->SetText(accepted_[n - 1]);
    ShowRefusal();
    return true;
}

void TMask::ShowRefusal() {
    TheApp().ShowMessageBox(Text(IDS_FORBIDDEN_CHAR), Text(IDS_FORBIDDEN_CHAR_CAPTION), MB_OK | MB_ICONERROR);
}

void TMask::Button1Click() {
    for (int n = 2; n <= 5; ++n) {
        const std::string text = Edit(n)->Text();
        // An emptied edit keeps the slot's old text: clearing "Old" in slot 2 and pressing OK
        // leaves "Old", which the next showing brings back.
        if (!text.empty()) *slots_[n - 1] = text;
    }
    Close();
}
