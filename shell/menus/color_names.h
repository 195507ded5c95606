// The Color menu's names and colours as colors.txt sets them, and the
// switching of the graphics menus' items to owner-draw.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

constexpr i32 kColorNameSize = 32;  // at most 31 characters
// The resource names: colour i (1 black, 2 white ... 16) is string
// kColorNameStrings + i, Other... the one after.
constexpr i16 kColorNameStrings = 15000;
constexpr i16 kBlackColorLine = 1;
constexpr i16 kWhiteColorLine = 2;
// Names of colours 1-16 at indexes 0-15; an empty name means the resource
// name. Only the functions below change them.
extern char const (&ColorNames)[16][kColorNameSize];

// Every colour back to its resource name; the colours stay.
void ForgetColorNames();

// Empties the names and reads colors.txt from the program folder; a file
// that cannot be read leaves the built-in colours. Reports nothing.
void ReadColorsFile();
// The same from a text already read: line k (at most 16 lines) renames and
// recolours colour k + 1; a line without a name and three numbers changes nothing.
void ApplyColorsText(const char* text);
// The name shown for colour item command (1001-1017), or for control 102
// (index 0 white, 1 black); resource names unless colors.txt named it.
void GetColorItemName(i32 controlId, i32 command, char* out, i32 outSize);

// Makes every item 1001-1047 and 2048-2303 of the menu bar owner-drawn;
// every sixteenth symbol after the first starts a column.
void MakeMenusOwnerDrawn();
void MakeMenuOwnerDrawn(HMENU menu);
