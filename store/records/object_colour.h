// The custom colour word of an object: bits 0-7 blue, 8-15 green, 16-23 red,
// bit 24 "holds a colour", bit 25 "colour in use". Colours in memory are
// COLORREF values (red in the low byte).
#pragma once
#include <cstdint>

constexpr uint32_t kColourWordHasColour = 0x01000000u;
constexpr uint32_t kColourWordInUse = 0x02000000u;

// The colour word 0x03RRGGBB for a COLORREF.
uint32_t EncodeObjectRGB(uint32_t colorref);

// With bit 24 set: the COLORREF, and *inUse = bit 25; otherwise 0 and 0.
uint32_t DecodeObjectRGB(uint32_t word, int32_t* inUse);

// The word with bit 25 and every higher bit cleared (colour and bit 24 kept).
uint32_t ClearColourWordInUse(uint32_t word);
