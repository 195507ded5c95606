/*
 * Converts object colours between COLORREF order and the stored word by swapping red and blue,
 * with two flag bits above them.
 */
#include "store/records/object_colour.h"

uint32_t EncodeObjectRGB(uint32_t colorref) {
  // Red 200 (0x000000C8) becomes 0x03C80000; the input's top byte is dropped.
  uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  return kColourWordHasColour | kColourWordInUse | (r << 16) | (g << 8) | b;
}

uint32_t DecodeObjectRGB(uint32_t word, int32_t* inUse) {
  if (!(word & kColourWordHasColour)) {
    if (inUse) *inUse = 0;
    return 0;
  }
  if (inUse) *inUse = (word & kColourWordInUse) ? 1 : 0;
  uint32_t r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
  return r | (g << 8) | (b << 16);
}

uint32_t ClearColourWordInUse(uint32_t word) { return word & 0x01FFFFFFu; }
