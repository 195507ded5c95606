// BMP files: a packed DIB behind the 14-byte file header "BM". The reader
// checks every size and offset of a file against the file before it takes
// a byte of it; the writer replaces a file only once the new one is whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "toolbox/drawing/dib.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kBmpFileHeaderSize = 14,
  kSaveDIBNoDIB = 20,       // SaveDIB without a DIB
  kSaveDIBWriteFailed = 4,  // the file cannot be created or written
  kSaveDIBBadDIB = 3        // the DIB cannot be locked or does not hold what its header says
};

// Makes a packed DIB of a BMP file's bytes: 0 and the DIB, -1 when the
// bytes are not a sound BMP file (bad type, header size, bit count,
// compression, colour table, image size, or anything reaching past the
// end), memFullErr when memory runs out.
i32 DIBFromBmpBytes(const uint8_t* data, size_t size, PackedDIB* dib);
// The BMP file bytes of a packed DIB in a new handle (the caller disposes
// of it); fills in the DIB's image-size field for an uncompressed DIB. 0,
// kSaveDIBBadDIB, or memFullErr when memory runs out.
i32 BmpBytesFromDIB(PackedDIB dib, Handle* out);
// Reads a BMP file into a new packed DIB; 0 when it cannot be opened
// (reported), is not a sound BMP file or memory runs out.
PackedDIB LoadDIB(const char* path);
// Writes the DIB as a BMP file: 0 when written, kSaveDIBNoDIB,
// kSaveDIBBadDIB, or kSaveDIBWriteFailed; a failure leaves an old file as it was.
i32 SaveDIB(PackedDIB dib, const char* path);
