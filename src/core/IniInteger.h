#pragma once
#include <string>

// Reads a stored settings value as an integer. "0x"/"0X" before at least one more character
// marks hexadecimal; blanks before the number and a sign are allowed; anything else that is not
// a whole 32-bit integer (an empty value too) gives `fallback`.
int ParseIniInteger(const std::string& text, int fallback);
