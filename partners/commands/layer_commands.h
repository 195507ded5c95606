// Partners' own layers (overlays) among the program's: asking for one
// (OVX?), making one (MKOV), setting its ownership, lock, lifetime,
// graphics sharing, show mode and scales (SLAT) and deleting its files
// (DLOV). SLAT hands a layer to its partner or back to the program and
// locks or unlocks it as asked; MKOV never makes one of the program's own
// layers a partner's, and a user without edit permission gets no layer
// changed.
#pragma once
#include "toolbox/memory/status.h"

// The number after the keyword (blanks, commas and tabs skipped; commas
// between digits read as thousands separators), held to 500..262,144,000;
// -1 when the keyword is absent or no digit follows.
i32 GetKeywordNumber(const char* keyword, const char* text);

i32 HandleOVX(const char* message);
i32 HandleSLAT(const char* message);
i32 HandleMKOV(const char* message);
i32 HandleDLOV(const char* message);
