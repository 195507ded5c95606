// Stored colour numbers and colour indexes, and the small packings of
// object graphics: nibbles, vertex attribute masks, packed points and text
// style codes.
//
// The colour index is the position in the program's colour table and the
// Color menu (1 black ... 15 red, 16 yellow, 17 a custom colour); the stored
// number is what object graphics and map files keep. They differ for 12-15.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/text/color_text.h"  // ColorNumToIndex, ColorIndexToNum

u8 PackNibbles(i16 high, i16 low);                 // high x 16 + low (each 0-15)
void UnpackNibbles(u8 byte, i16* high, i16* low);  // the two halves of a byte
i16 CountMaskBits(i16 mask);                       // set bits among bits 0-14
i16 GetPointH(Point pt);                           // the horizontal half of a packed point
i32 StyleCodeToFace(i16 code);  // face bits of a stored style: 1 plain, 2 bold, 3 italic, 4 underline
