// Stored colour numbers and colour indexes, and the small packings of
// object graphics: nibbles, vertex attribute masks, packed points and text
// style codes.
//
// The colour index is the position in the program's colour table and the
// Color menu (1 black ... 15 red, 16 yellow, 17 a custom colour); the stored
// number is what object graphics and map files keep. They differ for 12-15.
#pragma once

#include <stdint.h>

#include "toolbox/qd_geometry.h"

int16_t ColorNumToIndex(int16_t number);     // the paired index among the first 16 pairs; 1 when none
int16_t ColorIndexToNum(int16_t index);      // the paired number among all 17 pairs; 1 when none
uint8_t PackNibbles(int16_t high, int16_t low);                  // high x 16 + low (each 0-15)
void UnpackNibbles(uint8_t byte, int16_t* high, int16_t* low);   // the two halves of a byte
int16_t CountMaskBits(int16_t mask);         // set bits among bits 0-14
int16_t GetPointH(Point pt);                 // the horizontal half of a packed point
int32_t StyleCodeToFace(int16_t code);       // face bits of a stored style: 1 plain, 2 bold, 3 italic, 4 underline
