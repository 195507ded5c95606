// Device-independent bitmaps held as packed DIBs: one block of movable
// global memory with the info header, the colour table and the pixel rows,
// the form the clipboard takes. Made from device-dependent bitmaps, drawn
// into windows and device contexts.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// A packed DIB: movable global memory, 0 for none.
typedef HGLOBAL PackedDIB;

enum : i32 {
  kDIBInfoHeaderSize = 40,  // BITMAPINFOHEADER
  kDIBCoreHeaderSize = 12,  // BITMAPCOREHEADER
  kDIBBitfieldsSize = 12    // the three colour masks of BI_BITFIELDS
};

// The source rect by which callers of DrawDIB ask for the whole DIB.
extern const Rect kWholeDIBRect;

// The colour count: a 40-byte header's non-zero colours-used field, else
// 2, 16 or 256 for 1, 4 and 8 bits per pixel and 0 for deeper bitmaps.
u32 DIBColorCount(const void* header);
// Bytes between the header and the bits: colours x 4 (x 3 for a core
// header), plus the three masks of a BI_BITFIELDS DIB.
u32 DIBColorTableSize(const void* header);
// Bytes of one padded pixel row and of all rows (64-bit: never overflows).
u64 DIBRowBytes(u32 bitCount, u32 width);
u64 DIBComputedImageSize(u32 bitCount, u32 width, i64 height);
// Width and height: the 32-bit fields of a 40-byte header, else the 16-bit
// fields of a core header.
i32 DIBWidth(const void* header);
i32 DIBHeight(const void* header);
// Checks that a packed DIB of that many bytes is a bitmap the system can
// draw and that fits them: a 40-byte header of one plane, 1, 4, 8, 16, 24
// or 32 bits, a compression that suits the depth, no more colours than
// pixel values, rows of at most 256 MB, and the colours and bits (for a
// run-length bitmap, a stream whose every code is read inside them) within the
// bytes. The thumbnails, the clipboard and pictures all pass it. 0, or -1.
i32 CheckPackedDIB(const uint8_t* dib, size_t size);

// A new packed DIB of the bitmap's pixels through the palette (the
// system's default palette when none); 0 on failure.
PackedDIB BitmapToDIB(HBITMAP bitmap, HPALETTE palette);
// Draws the DIB into the destination rect of a window or DC: pixel for
// pixel at its own size, else stretched. A DIB that does not hold what its
// header says draws nothing.
void DrawDIB(PackedDIB dib, GrafPtr target, const Rect* source, const Rect* destination);
// Frees the DIB's memory.
void DisposeDIB(PackedDIB dib);
// A 32-bit DIB section of no bit fields, its rows top-down or bottom-up,
// and its bits in *bits; 0 on failure.
HBITMAP NewDIBSection32(HDC dc, i32 width, i32 height, bool topDown, void** bits);
// DisposeDIB; the window is not used.
void KillDIB(PackedDIB dib, HWND window);
