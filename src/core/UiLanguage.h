#pragma once
// The language of the program's texts, chosen once at start, and the filling in of the values
// that a text of either language places where its word order wants them.
#include <string>
#include <vector>

enum class UiLanguage { Japanese, English };

// "ja" or "en" in the settings file (any case) decides; anything else, an absent key included,
// leaves it to the display language, given by its ISO 639 name ("ja", "de" ...): Japanese for a
// Japanese one, English for every other.
UiLanguage ChooseUiLanguage(const std::string& setting, const std::string& displayLanguage);

// `pattern` with "%1" to "%9" replaced by the argument of that number. An argument is put in
// as it stands, never searched for marks again (a path may hold "%2"); "%%" gives "%"; a mark
// without its argument is left as it is.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
