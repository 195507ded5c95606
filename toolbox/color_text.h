// The text form of colours ("R%hdG%hdB%hd") and the nearest palette colour.
// A packed colour holds red in bits 0-7, green in 8-15 and blue in 16-23.
#pragma once
#include <cstdint>

// Writes "R<red>G<green>B<blue>" of the packed colour into output (at most
// 12 characters and the terminator).
void ColorToText(uint32_t rgb, char* output);

// Packs the low bytes of red, green and blue.
uint32_t PackRGB(int32_t red, int32_t green, int32_t blue);

// Reads "R%hdG%hdB%hd"; when all three numbers are read, their low bytes
// packed; otherwise black (palette colour 1).
uint32_t TextToColor(const char* text);

// 1 when the text holds the three numbers of that form, else 0.
int32_t IsColorText(const char* text);

// Number 1-16 of the palette colour nearest the packed colour (squared RGB
// distance; of equal distances the lower number).
int16_t NearestPaletteColor(uint32_t rgb);
