// The port's numbered fonts: the font numbers that objects and layers
// store, the program's own symbol font in its screen and print variants,
// and the text size, face, angle and background mode.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/memory/status.h"

// The program's symbol font: its screen and print face names.
extern const char kSymbolFontScreenFace[];
extern const char kSymbolFontPrintFace[];

// Non-zero chooses the print variant of the symbol font (font number -1);
// set only through SetPrintFontMode.
extern const i32& UsePrintSymbolFont;

// The face name of a font number or face-name reference ("" for the
// system's default face).
const char* FontNumberToFaceName(intptr_t font);
// The logical font the port makes for a font state.
void FillPortLogFont(intptr_t font, i32 textSize, i32 face, i32 angle, LOGFONTA* lf);

// 13 opaque text background, any other value transparent.
void QDTextMode(i32 mode);
// Selects a font number, or a face-name text passed by address; 0 changes nothing.
void QDTextFont(intptr_t font);
// The font number of a face name (compared without regard to case); 0
// for a name that is not one of the program's fonts. Also returned.
i16 QDGetFNum(const char* name, i16* number);
// Sets UsePrintSymbolFont; it takes effect at the next font change.
void SetPrintFontMode(i32 flag);
// Sets the text size in points (scaled to the printer while printing), -100..100.
void QDTextSize(i32 points);
void QDTextSize11();
void QDTextSize8();
// Sets the face bits: 1 bold, 2 italic, 4 underline.
void QDTextFace(i32 face);
// Sets the text angle in degrees, counter-clockwise.
void QDTextAngle(i32 degrees);
