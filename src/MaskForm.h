#pragma once
#include "Button.h"
#include "Form.h"
#include "LabeledEdit.h"

// The dialog in which the texts of slots 2 to 5 are typed; slot 1 is shown only.
class TMask : public Form {
public:
    // Builds the hidden dialog over the main window.
    void Create(HWND owner);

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

protected:
    void FormShow() override;

private:
    void RefuseForbidden(char32_t& key);
    LabeledEdit* Edit(int n);
};

extern TMask* Mask;
