// The partner queries about the program itself.
#pragma once
#include "toolbox/memory/status.h"

extern const char kVeldranVersionNumber[];  // "3.3.2"

// VER?: answers VER! with VNUM to the sender.
i32 HandleVER(const char* message);
