// Picture files: plain Windows metafiles and placeable metafiles, the
// published form that puts a 22-byte header (key D7 CD C6 9A, bounds, units
// per inch, checksum) in front of a Windows metafile.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kPlaceableHeaderSize = 22,
  kMetaHeaderSize = 18  // the Windows metafile's own header
};
constexpr u32 kPlaceableKey = 0x9AC6CDD7u;

// The 22-byte placeable header for the bounds and units, with its checksum
// (exclusive or of the ten words before it).
void PlaceableHeaderToDisk(Point topLeft, Point bottomRight, i16 unitsPerInch, uint8_t out[kPlaceableHeaderSize]);
// 1 when the bytes begin with the placeable key.
i32 IsPlaceableMetaFileBytes(const uint8_t* data, size_t size);
// The number of metafile bytes that the metafile header at data gives
// (its size in words x 2), or -1 when the header is short or the size
// does not fit in the bytes that follow.
i64 MetaFileBytesFromHeader(const uint8_t* data, size_t size);
// A memory metafile of a placeable metafile's bytes, or none when they
// are short or their metafile header claims more than there is.
HMETAFILE MetaFileFromPlaceableBytes(const uint8_t* data, size_t size);
// A metafile handle for a picture file, placeable or plain; none when the
// file cannot be read or is malformed.
HMETAFILE MyGetMetaFile(const char* path);
// Gives a plain metafile file the placeable header in place: 0 when done,
// when already placeable, or when the file cannot be opened; -1 when its
// start cannot be read, its header is malformed or the replacement fails
// (the old file then stays as it was).
i32 MakePlaceableMetaFile(const char* path, Point topLeft, Point bottomRight);
