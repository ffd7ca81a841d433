#pragma once
#include <array>
#include <string>

#include "Button.h"
#include "Form.h"
#include "LabeledEdit.h"

// The dialog in which the texts of slots 2 to 5 are typed; slot 1 is shown only.
class TMask : public Form {
public:
    // The texts of slots 1 to 5, which the dialog shows and stores into.
    using SlotTexts = std::array<std::string*, 5>;

    // Builds the hidden dialog over `owner`, at whose place it opens, writing in the owner's font.
    void Create(const Form& owner, const SlotTexts& slots, const FontSpec& font);

    LabeledEdit LabeledEdit1;
    LabeledEdit LabeledEdit2;
    LabeledEdit LabeledEdit3;
    LabeledEdit LabeledEdit4;
    LabeledEdit LabeledEdit5;
    Button Button1;
    Button Button2;

    void LabeledEdit2Change() { Button1.SetEnabled(true); }
    void LabeledEdit2KeyPress(char32_t& key) { RefuseForbidden(key); }
    void LabeledEdit3KeyPress(char32_t& key) { RefuseForbidden(key); }
    void LabeledEdit4KeyPress(char32_t& key) { RefuseForbidden(key); }
    void LabeledEdit5KeyPress(char32_t& key) { RefuseForbidden(key); }
    void Button1Click();
    void Button2Click() { Close(); }

    // Neither one of the characters an extension may not hold, nor one the settings file, kept
    // in the ANSI code page, could not store.
    bool IsAllowedChar(char32_t c) const;
    // Every character of `text` allowed.
    bool IsAllowedText(const std::string& text) const;

protected:
    void FormShow() override;

private:
    void RefuseForbidden(char32_t& key);
    void SlotChange(int n);
    // A text that came whole (pasted, or put in by another program) is judged as typed keys
    // are: where it holds a character they would refuse, the slot's text before it comes back.
    // True where it was refused.
    bool RefuseForbiddenText(int n);
    void ShowRefusal();
    LabeledEdit* Edit(int n);

    const Form* owner_ = nullptr;
    SlotTexts slots_{};
    std::array<std::string, 5> accepted_{};  // each slot's text as last judged
};
