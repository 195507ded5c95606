/*
 * Recognises, loads and writes metafiles that carry a placeable header before the standard
 * metafile bytes. Loading looks at the first four bytes for the key; with it the whole file is
 * read and the part behind the header goes to Windows, without it GetMetaFileA opens the path.
 * MakePlaceableMetaFile works the other way, putting a fresh header before the plain bytes and
 * replacing the file.
 */
#include "toolbox/picture_file.h"

#include <vector>

#include "toolbox/draw_shapes.h"
#include "toolbox/picture_file_io.h"

namespace {
// The top byte is widened before its shift, since 0x80 << 24 does not fit a signed int.
u32 GetU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
void PutU16(uint8_t* p, u16 v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

void PlaceableHeaderToDisk(Point topLeft, Point bottomRight, i16 unitsPerInch, uint8_t out[kPlaceableHeaderSize]) {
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
  // The checksum is the XOR of the ten 16-bit words before it, so they must all be in place by
  // now.
  for (int i = 0; i < 20; i += 2) sum ^= static_cast<u16>(out[i] | (out[i + 1] << 8));
  PutU16(out + 20, sum);
}

i32 IsPlaceableMetaFileBytes(const uint8_t* data, size_t size) {
  return size >= 4 && GetU32(data) == kPlaceableKey;
}

i64 MetaFileBytesFromHeader(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kMetaHeaderSize)) return -1;
  // The header counts 16-bit words: a stored 100 means 200 bytes. The doubling is done in 64 bits
  // so that it cannot wrap past the checks below.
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
  std::vector<uint8_t> start;
  if (ReadPictureFileStart(path, 4, &start) != noErr || start.size() < 4) return nullptr;
  if (!IsPlaceableMetaFileBytes(start.data(), start.size())) return GetMetaFileA(path);
  std::vector<uint8_t> file;
  if (ReadPictureFile(path, &file) != noErr) return nullptr;
  return MetaFileFromPlaceableBytes(file.data(), file.size());
}

i32 MakePlaceableMetaFile(const char* path, Point topLeft, Point bottomRight) {
  std::vector<uint8_t> start;
  i32 status = ReadPictureFileStart(path, 4, &start);
  // A file that cannot be opened counts as success, and so does one that already has the key, so a
  // second call changes nothing.
  if (status == kPictureFileMissing) return noErr;
  if (status != noErr || start.size() < 4) return kFailed;
  if (IsPlaceableMetaFileBytes(start.data(), start.size())) return noErr;
  std::vector<uint8_t> file;
  status = ReadPictureFile(path, &file);
  // A file too large to hold keeps its plain form, also without an error.
  if (status == memFullErr) return noErr;
  if (status != noErr) return kFailed;
  i64 bytes = MetaFileBytesFromHeader(file.data(), file.size());
  if (bytes < 0) return kFailed;
  std::vector<uint8_t> placeable(kPlaceableHeaderSize + static_cast<size_t>(bytes));
  PlaceableHeaderToDisk(topLeft, bottomRight, static_cast<i16>(GetScreenDPI()), placeable.data());
  // Only the length stated in the metafile header is copied; bytes after it are dropped.
  std::copy(file.begin(), file.begin() + bytes, placeable.begin() + kPlaceableHeaderSize);
  return ReplacePictureFile(path, placeable.data(), placeable.size()) == noErr ? noErr : kFailed;
}
