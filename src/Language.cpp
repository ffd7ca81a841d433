#include "Language.h"

#include "Application.h"
#include "Dpi.h"
#include "MainFormLayout.h"
#include "StringTable.h"
#include "WinText.h"
#include "resource.h"

namespace {

constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

FontSpec MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return {"MS Shell Dlg 2", 11, DEFAULT_CHARSET};
    }
    const LOGFONTW& lf = metrics.lfMessageFont;
    // The system gives the height at its own DPI; the forms take heights at the design DPI and
    // scale them to their monitor's, so it is brought back here rather than scaled twice.
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    return {Utf8(lf.lfFaceName), Dpi::ToDesign(height, Dpi::OfSystem()), lf.lfCharSet};
}

// The ISO 639 name of the user's display language; empty where the system cannot name it.
std::string DisplayLanguage() {
    wchar_t name[16] = L"";
    const LCID display = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    return GetLocaleInfoW(display, LOCALE_SISO639LANGNAME, name, 16) ? Utf8(name) : std::string();
}

}  // namespace

void ChooseLanguage(const std::string& setting) {
    const UiLanguage language = ChooseUiLanguage(setting, DisplayLanguage());
    TheApp().SetLanguage(language == UiLanguage::Japanese ? kJapanese : kEnglish);
    TheApp().SetTitle(Text(IDS_EXCEPTION_TITLE));
}

UiLanguage CurrentLanguage() {
    return PRIMARYLANGID(TheApp().Language()) == LANG_JAPANESE ? UiLanguage::Japanese : UiLanguage::English;
}

std::string Text(UINT id) { return TheApp().Text(id); }

std::string NeutralText(UINT id) {
    return LoadStringIn(TheApp().InstanceHandle(), id, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

FontSpec FormFont() {
    if (CurrentLanguage() == UiLanguage::English) return MessageFont();
    return {MainFormLayout::FontFace, MainFormLayout::FontHeight, SHIFTJIS_CHARSET};
}

FontSpec ProgressFont() {
    if (CurrentLanguage() == UiLanguage::English) return MessageFont();
    return {MainFormLayout::Label6FontFace, MainFormLayout::Label6FontHeight, SHIFTJIS_CHARSET};
}
