/*
 * Turns plain Windows metafiles into placeable ones and loads either kind as a GDI metafile
 * handle. Both paths first read four bytes of the file and look for the placeable key, and load
 * the whole file only when they need it. Loading steps over the 22-byte header and hands the rest
 * to GDI; converting builds that header, puts it before the old bytes and replaces the file. Sizes
 * taken from a file are checked against the bytes at hand before use.
 */
#include "toolbox/drawing/picture_file.h"

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/picture_file_io.h"

namespace {
// Little-endian and byte by byte, so p needs no alignment. The cast keeps a top byte of 0x80 or
// more from being shifted into an int's sign bit.
u32 GetU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
void PutU16(uint8_t* p, u16 v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

void PlaceableHeaderToDisk(Point topLeft, Point bottomRight, i16 unitsPerInch, uint8_t out[kPlaceableHeaderSize]) {
  // Low word first: CDD7, then 9AC6, which lie on disk as D7 CD C6 9A.
  PutU16(out + 0, static_cast<u16>(kPlaceableKey & 0xFFFF));
  PutU16(out + 2, static_cast<u16>(kPlaceableKey >> 16));
  PutU16(out + 4, 0);
  PutU16(out + 6, static_cast<u16>(topLeft.h));
  PutU16(out + 8, static_cast<u16>(topLeft.v));
  PutU16(out + 10, static_cast<u16>(bottomRight.h));
  PutU16(out + 12, static_cast<u16>(bottomRight.v));
  PutU16(out + 14, static_cast<u16>(unitsPerInch));
  PutU16(out + 16, 0);
  PutU16(out + 18, 0);
  u16 sum = 0;
  // Runs last, because it covers bytes 0 to 19 as written above.
  for (int i = 0; i < 20; i += 2) sum ^= static_cast<u16>(out[i] | (out[i + 1] << 8));
  PutU16(out + 20, sum);
}

i32 IsPlaceableMetaFileBytes(const uint8_t* data, size_t size) { return size >= 4 && GetU32(data) == kPlaceableKey; }

i64 MetaFileBytesFromHeader(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kMetaHeaderSize)) return -1;
  // The size field counts 16-bit words: 9 there means 18 bytes, the least accepted. Doubling in 64
  // bits keeps a huge count from wrapping round to a small one.
  u64 bytes = static_cast<u64>(GetU32(data + 6)) * 2;
  if (bytes < static_cast<u64>(kMetaHeaderSize) || bytes > size) return -1;
  return static_cast<i64>(bytes);
}

HMETAFILE MetaFileFromPlaceableBytes(const uint8_t* data, size_t size) {
  if (!IsPlaceableMetaFileBytes(data, size) || size < static_cast<size_t>(kPlaceableHeaderSize)) return nullptr;
  const uint8_t* meta = data + kPlaceableHeaderSize;
  i64 bytes = MetaFileBytesFromHeader(meta, size - kPlaceableHeaderSize);
  if (bytes < 0) return nullptr;
  return SetMetaFileBitsEx(static_cast<UINT>(bytes), meta);
}

HMETAFILE MyGetMetaFile(const char* path) {
  uint8_t start[4];
  i32 got = 0;
  if (ReadPictureFileStart(path, start, 4, &got) != noErr || got < 4) return nullptr;
  // GetMetaFileA does not understand the placeable header, so only plain files go to it.
  if (!IsPlaceableMetaFileBytes(start, 4)) return GetMetaFileA(path);
  Handle file = nullptr;
  if (ReadPictureFile(path, &file) != noErr) return nullptr;
  HMETAFILE mf =
      MetaFileFromPlaceableBytes(reinterpret_cast<const uint8_t*>(*file), static_cast<size_t>(GetHandleSize(file)));
  // The metafile holds its own copy of the bytes by now.
  DisposeHandle(file);
  return mf;
}

i32 MakePlaceableMetaFile(const char* path, Point topLeft, Point bottomRight) {
  uint8_t start[4];
  i32 got = 0;
  i32 status = ReadPictureFileStart(path, start, 4, &got);
  if (status == kPictureFileMissing) return noErr;
  if (status != noErr || got < 4) return kFailed;
  if (IsPlaceableMetaFileBytes(start, 4)) return noErr;
  Handle file = nullptr;
  status = ReadPictureFile(path, &file);
  if (status == memFullErr) return noErr;  // memory short: the file stays plain
  if (status != noErr) return kFailed;
  i64 bytes =
      MetaFileBytesFromHeader(reinterpret_cast<const uint8_t*>(*file), static_cast<size_t>(GetHandleSize(file)));
  // The whole file is the metafile: a size that states less would cut off
  // the records behind it.
  if (bytes != GetHandleSize(file)) {
    DisposeHandle(file);
    return kFailed;
  }
  Handle placeable = MyTempNewHandle(static_cast<i32>(kPlaceableHeaderSize + bytes));
  // Short memory counts as success here too, with the file left plain.
  if (!placeable) {
    DisposeHandle(file);
    return noErr;
  }
  uint8_t* out = reinterpret_cast<uint8_t*>(*placeable);
  // The screen's dots per inch as the unit makes the bounds count as screen pixels.
  PlaceableHeaderToDisk(topLeft, bottomRight, static_cast<i16>(GetScreenDPI()), out);
  BlockMove(*file, out + kPlaceableHeaderSize, static_cast<i32>(bytes));
  DisposeHandle(file);
  status = ReplacePictureFile(path, out, GetHandleSize(placeable));
  // out points into this handle, so it must outlive the write.
  DisposeHandle(placeable);
  return status == noErr ? noErr : kFailed;
}
