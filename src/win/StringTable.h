#pragma once
#include <string>

#include "Win.h"

// String `id` of the module's string tables in exactly `language`; empty where that language's
// table lacks it. LoadString would pick the language itself, from the thread's UI language, and
// fall back to any other table without a word.
std::string LoadStringIn(HINSTANCE instance, UINT id, LANGID language);
