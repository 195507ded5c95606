// Playing a Windows metafile record by record with every record checked
// first: its size against the header and the bytes there are, the object
// indexes it names against the header's object count and the objects made
// so far, and the counts inside drawing records against the record's own
// size. Escapes and old device-dependent bitmap records are skipped. A
// damaged metafile draws what its sound records say and never reaches
// outside its bytes.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The metafile in bytes (placeable or plain): 1 and the placeable bounds
// when it has the placeable header, else 0; -1 when the metafile header is
// not sound. *metaStart receives the offset of the metafile header.
i32 ReadMetaFileLayout(const uint8_t* data, size_t size, size_t* metaStart, Rect* bounds);
// Plays the metafile of the bytes into the DC; the count of records
// played, or -1 when the header is not sound.
i32 PlayMetaFileBytesChecked(HDC dc, const uint8_t* data, size_t size);
