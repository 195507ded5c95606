// Splitting a typed full name into a directional prefix and the name.
#pragma once
#include "toolbox/memory/status.h"

// Splits the name when it begins with a compass prefix ("N ", "N. ", "NE "
// ...): without asking when the found prefix is the object's previous
// (non-empty) prefix, else when alert 3500 is answered Yes. prefix holds
// the previous prefix on entry and the new one after; both outputs hold
// 128 bytes, and the name is never cut.
void SplitDirectionalPrefix(const char* fullName, char* prefix, char* name);
