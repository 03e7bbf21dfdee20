// nearest_name.h: the known name nearest a mistyped one, for "did you mean" in messages
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The name of `names` fewest single-character edits (insertions, deletions, substitutions)
// away from `given`, when it is near enough to be the one meant: at most 2 edits and fewer
// than half of `given`'s characters. Empty when none is.
std::string nearest_name(std::string_view given, std::initializer_list<std::string_view> names);
