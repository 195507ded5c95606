// Comparisons of object and map names, and the compass prefix of a street
// name ("N ", "NE ", "S. ").
#pragma once

#include "toolbox/memory/status.h"

// 1 when the names are equal after each is cut at its first "(" and its
// trailing blanks removed; case and accents ignored.
i16 EqualNamesIgnoringSuffix(const char* a, const char* b);
// Collated order of two whole names (-1, 0, 1), as a sort or search callback.
i16 CompareNamesNoCase(const char* a, const char* b);
// 1 with the prefix copied (its blank included; prefix holds 4 bytes) when
// the name begins with a compass prefix of message 25579 (two characters)
// or 25580 (three); else 0 with prefix empty.
i16 GetDirectionPrefix(const char* name, char* prefix);
