#pragma once
// A file name as a box or a label shows it to the user.
#include <string>

// `name` with each bidirectional formatting character (the marks, embeddings, overrides and
// isolates: U+061C, U+200E-U+200F, U+202A-U+202E, U+2066-U+2069) spelled out as "<U+202E>", so
// that a name cannot show itself as another ("report<U+202E>fdp.exe" read as "reportexe.pdf").
// No Windows name holds '<' or '>', so a spelled-out character is never taken for the
// characters of a real name. Everything else stays, the right-to-left letters of a Hebrew or an
// Arabic name too: every place that shows a name gives it a line of its own, and a line end
// closes whatever direction a line's letters set, so the text around the name keeps its order.
std::string ShownName(const std::string& name);
