#include "render/graphics_values.h"

namespace {

struct ColorPair {
    int16_t number;
    int16_t index;
};

const ColorPair kColorPairs[17] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                                   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 13},
                                   {13, 14}, {14, 15}, {15, 12}, {16, 16}, {17, 17}};

}  // namespace

int16_t ColorNumToIndex(int16_t number) {
    // A stored 17 (custom) has no palette index of its own: it shows as black.
    for (int i = 0; i < 16; ++i) {
        if (kColorPairs[i].number == number) return kColorPairs[i].index;
    }
    return 1;
}

int16_t ColorIndexToNum(int16_t index) {
    for (int i = 0; i < 17; ++i) {
        if (kColorPairs[i].index == index) return kColorPairs[i].number;
    }
    return 1;
}

uint8_t PackNibbles(int16_t high, int16_t low) {
    return (uint8_t)(high * 16 + low);
}

void UnpackNibbles(uint8_t byte, int16_t* high, int16_t* low) {
    *high = (int16_t)((byte >> 4) & 15);
    *low = (int16_t)(byte & 15);
}

int16_t CountMaskBits(int16_t mask) {
    int16_t n = 0;
    for (int bit = 0; bit < 15; ++bit) {
        if (mask & (1 << bit)) ++n;
    }
    return n;
}

int16_t GetPointH(Point pt) {
    return pt.h;
}

int32_t StyleCodeToFace(int16_t code) {
    if (code < 2 || code > 32) return 0;
    return (int32_t)(1u << (code - 2));
}
