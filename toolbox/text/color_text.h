// The text form of colours ("R%hdG%hdB%hd") and the nearest palette colour.
// A packed colour holds red in bits 0-7, green in 8-15 and blue in 16-23.
#pragma once
#include "toolbox/memory/status.h"

// Writes "R<red>G<green>B<blue>" of the packed colour into output (at most
// 12 characters and the terminator).
void ColorToText(u32 rgb, char* output);

// Packs the low bytes of red, green and blue.
u32 PackRGB(i32 red, i32 green, i32 blue);

// Reads "R%hdG%hdB%hd"; when all three numbers are read, their low bytes
// packed; otherwise black (palette colour 1).
u32 TextToColor(const char* text);

// 1 when the text holds the three numbers of that form, else 0.
i32 IsColorText(const char* text);

// The colour index is the position in the colour table and the Color menu
// (1 black ... 15 red, 16 yellow, 17 a custom colour); the stored colour
// number is what object graphics and map files keep. They differ for 12-15.
i16 ColorNumToIndex(i16 number);  // the paired index among the first 16 pairs; 1 when none
i16 ColorIndexToNum(i16 index);   // the paired number among all 17 pairs; 1 when none

// Index 1-16 of the palette colour nearest the packed colour (squared RGB
// distance; of equal distances the lower number).
i16 NearestPaletteColor(u32 rgb);
