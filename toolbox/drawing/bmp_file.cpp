/*
 * Converts between the bytes of a BMP file and a packed DIB, and wraps both directions with file
 * reading and writing. Loading reads the file into a handle, checks its header, offsets and sizes
 * in 64-bit arithmetic, then copies header, masks, colours and rows into one new global block.
 * Saving goes the other way: the DIB is measured against its block, copied behind a 14-byte file
 * header in a new handle, and that handle is passed on to replace the file. The byte helpers keep
 * the file's little-endian layout apart from the in-memory structures.
 */
#include "toolbox/drawing/bmp_file.h"

#include <windows.h>

#include <cstring>

#include "toolbox/drawing/picture_file_io.h"
#include "toolbox/memory/tech_error.h"

namespace {
// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kLoadFailureCaller = "DIBError";

// The largest picture held in one block.
constexpr i64 kMaxPictureBytes = 0x7FFFFFF0;
}  // namespace

namespace {

// The top byte is widened to u32 before the shift, since as an int a value of 0x80 or more would
// be shifted into the sign bit.
u32 GetU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
u16 GetU16(const uint8_t* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
void PutU32(uint8_t* p, u32 v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
void PutU16(uint8_t* p, u16 v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The info header fields of a file, read little-endian field by field.
struct InfoHeader {
  u32 size;
  i32 width;
  i32 height;
  u16 planes;
  u16 bitCount;
  u32 compression;
  u32 sizeImage;
  i32 xPelsPerMeter;
  i32 yPelsPerMeter;
  u32 clrUsed;
  u32 clrImportant;
};

InfoHeader InfoHeaderFromDisk(const uint8_t* p) {
  InfoHeader h;
  h.size = GetU32(p);
  h.width = static_cast<i32>(GetU32(p + 4));
  h.height = static_cast<i32>(GetU32(p + 8));
  h.planes = GetU16(p + 12);
  h.bitCount = GetU16(p + 14);
  h.compression = GetU32(p + 16);
  h.sizeImage = GetU32(p + 20);
  h.xPelsPerMeter = static_cast<i32>(GetU32(p + 24));
  h.yPelsPerMeter = static_cast<i32>(GetU32(p + 28));
  h.clrUsed = GetU32(p + 32);
  h.clrImportant = GetU32(p + 36);
  return h;
}

// Writes 40 as the size whatever the file's header said, because the fields of a longer header are
// dropped and the masks or colours follow directly in the packed block.
void InfoHeaderToMemory(const InfoHeader& h, BITMAPINFOHEADER* out) {
  out->biSize = kDIBInfoHeaderSize;
  out->biWidth = h.width;
  out->biHeight = h.height;
  out->biPlanes = h.planes;
  out->biBitCount = h.bitCount;
  out->biCompression = h.compression;
  out->biSizeImage = h.sizeImage;
  out->biXPelsPerMeter = h.xPelsPerMeter;
  out->biYPelsPerMeter = h.yPelsPerMeter;
  out->biClrUsed = h.clrUsed;
  out->biClrImportant = h.clrImportant;
}

// Pairs the compression with the bit depth; DIBFromBmpBytes has already limited the depth to the
// six known values.
bool CompressionFits(const InfoHeader& h) {
  switch (h.compression) {
    case BI_RGB: return true;
    case BI_RLE8: return h.bitCount == 8 && h.height > 0;  // run-length bitmaps are bottom-up
    case BI_RLE4: return h.bitCount == 4 && h.height > 0;
    case BI_BITFIELDS: return h.bitCount == 16 || h.bitCount == 32;
    default: return false;
  }
}

}  // namespace

// Clears *dib first and sets it only on success, so a caller may test the DIB instead of the
// status. On success the caller owns the block.
i32 DIBFromBmpBytes(const uint8_t* data, size_t size, PackedDIB* dib) {
  *dib = nullptr;
  // Held in 64 bits so that sums of 32-bit fields from the file cannot wrap round and pass the
  // range checks below.
  const u64 fileSize = size;
  // At least 54 bytes must be present, which covers the fixed offsets read next.
  if (fileSize < static_cast<u64>(kBmpFileHeaderSize + kDIBInfoHeaderSize)) return kFailed;
  if (data[0] != 'B' || data[1] != 'M') return kFailed;
  const u32 bitsOffset = GetU32(data + 10);
  InfoHeader h = InfoHeaderFromDisk(data + kBmpFileHeaderSize);
  // Core headers (12 bytes) and unknown short headers are refused; longer
  // headers give their first 40 bytes.
  if (h.size < static_cast<u32>(kDIBInfoHeaderSize)) return kFailed;
  if (kBmpFileHeaderSize + static_cast<u64>(h.size) > fileSize) return kFailed;
  if (h.width <= 0 || h.height == 0 || h.planes != 1) return kFailed;
  if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 &&
      h.bitCount != 32) {
    return kFailed;
  }
  if (!CompressionFits(h)) return kFailed;

  // The colour table: every entry of a palette bitmap, or an optional table
  // of at most 256 entries for deeper ones.
  u32 colors;
  if (h.bitCount <= 8) {
    u32 most = 1u << h.bitCount;
    if (h.clrUsed > most) return kFailed;
    colors = h.clrUsed ? h.clrUsed : most;
  } else {
    if (h.clrUsed > 256) return kFailed;
    colors = h.clrUsed;
  }
  // Makes the count explicit: an 8-bit file with 0 here gets 256, so DIBColorTableSize later finds
  // the same table length that is copied below.
  h.clrUsed = colors;
  const u64 masks = h.compression == BI_BITFIELDS ? kDIBBitfieldsSize : 0;
  // The masks sit right after the first 40 bytes (inside longer headers);
  // the colours follow the whole header.
  const u64 masksAt = kBmpFileHeaderSize + kDIBInfoHeaderSize;
  // With BI_BITFIELDS a 40-byte header puts the colours at 14 + 52 = 66, after the masks; a
  // 124-byte header, which contains the masks, puts them at 138.
  const u64 colorsAt = kBmpFileHeaderSize + (h.size > kDIBInfoHeaderSize + masks ? h.size : kDIBInfoHeaderSize + masks);
  const u64 colorsEnd = colorsAt + static_cast<u64>(colors) * 4;
  if (masksAt + masks > fileSize || colorsEnd > fileSize) return kFailed;

  u64 image;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, so 12 bytes a row. A negative
  // height counts by its magnitude.
  const u64 computed = DIBComputedImageSize(h.bitCount, static_cast<u32>(h.width), h.height);
  if (h.compression == BI_RGB || h.compression == BI_BITFIELDS) {
    // An image-size field may be 0; one smaller than the rows is a lie.
    if (h.sizeImage != 0 && h.sizeImage < computed) return kFailed;
    image = computed;
  } else {
    // The length of run-length data cannot be worked out from width and height, so the field is
    // required.
    if (h.sizeImage == 0) return kFailed;
    image = h.sizeImage;
  }
  // An offset of 0 is taken to mean that the bits follow the colours directly. A gap between them
  // is accepted and not copied, but an overlap is refused.
  const u64 bitsAt = bitsOffset != 0 ? bitsOffset : colorsEnd;
  if (bitsAt < colorsEnd || bitsAt + image > fileSize) return kFailed;
  const u64 total = kDIBInfoHeaderSize + masks + static_cast<u64>(colors) * 4 + image;
  if (total > static_cast<u64>(kMaxPictureBytes)) return kFailed;
  // The total was capped below 2 GB, so the cast loses nothing. For uncompressed rows this also
  // trims an oversized field to the bytes copied.
  h.sizeImage = static_cast<u32>(image);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(total));
  if (!block) return memFullErr;
  uint8_t* out = static_cast<uint8_t*>(GlobalLock(block));
  if (!out) {
    GlobalFree(block);
    return memFullErr;
  }
  InfoHeaderToMemory(h, reinterpret_cast<BITMAPINFOHEADER*>(out));
  uint8_t* at = out + kDIBInfoHeaderSize;
  std::memcpy(at, data + masksAt, static_cast<size_t>(masks));
  at += masks;
  std::memcpy(at, data + colorsAt, static_cast<size_t>(colors) * 4);
  at += static_cast<size_t>(colors) * 4;
  std::memcpy(at, data + bitsAt, static_cast<size_t>(image));
  // The finished block is checked as well, which adds the limit on decoded rows and the walk
  // through a run-length stream.
  const bool drawable = CheckPackedDIB(out, static_cast<size_t>(total)) == noErr;
  GlobalUnlock(block);
  if (!drawable) {
    GlobalFree(block);
    return kFailed;
  }
  *dib = block;
  return noErr;
}

i32 BmpBytesFromDIB(PackedDIB dib, Handle* out) {
  *out = nullptr;
  size_t blockSize = GlobalSize(dib);
  uint8_t* bytes = static_cast<uint8_t*>(GlobalLock(dib));
  if (!bytes) return kSaveDIBBadDIB;
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  // The block size is tested first, so the header fields are read only when 40 bytes exist.
  if (blockSize < static_cast<size_t>(kDIBInfoHeaderSize) || h->biSize != static_cast<u32>(kDIBInfoHeaderSize) ||
      h->biWidth <= 0 || h->biHeight == 0) {
    GlobalUnlock(dib);
    return kSaveDIBBadDIB;
  }
  bool compressed = h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4;
  u64 image = h->biSizeImage;
  // The size field of an uncompressed DIB may be 0 or stale, so the size is computed from the
  // dimensions.
  if (!compressed) image = DIBComputedImageSize(h->biBitCount, static_cast<u32>(h->biWidth), h->biHeight);
  u64 table = DIBColorTableSize(h);
  u64 dibSize = kDIBInfoHeaderSize + table + image;
  // The block must hold what the header says, or the write would read past it.
  if (dibSize > blockSize || dibSize + kBmpFileHeaderSize > static_cast<u64>(kMaxPictureBytes)) {
    GlobalUnlock(dib);
    return kSaveDIBBadDIB;
  }
  // Changes the caller's DIB, and must come before the copy below so that the file's header
  // carries the size too.
  if (!compressed) h->biSizeImage = static_cast<u32>(image);
  // The cap checked above keeps this sum within an i32.
  Handle file = MyTempNewHandle(static_cast<i32>(kBmpFileHeaderSize + dibSize));
  if (!file) {
    GlobalUnlock(dib);
    return memFullErr;
  }
  uint8_t* f = reinterpret_cast<uint8_t*>(*file);
  f[0] = 'B';
  f[1] = 'M';
  PutU32(f + 2, static_cast<u32>(dibSize + kBmpFileHeaderSize));
  PutU16(f + 6, 0);
  PutU16(f + 8, 0);
  // The bits follow the table without a gap: 256 colours give 14 + 40 + 1024 = 1078.
  PutU32(f + 10, static_cast<u32>(kBmpFileHeaderSize + kDIBInfoHeaderSize + table));
  std::memcpy(f + kBmpFileHeaderSize, bytes, static_cast<size_t>(dibSize));
  GlobalUnlock(dib);
  *out = file;
  return noErr;
}

PackedDIB LoadDIB(const char* path) {
  Handle file = nullptr;
  i32 status = ReadPictureFile(path, &file);
  if (status == kPictureFileMissing) {
    ReportTechError(kLoadFailureCaller, "File Not Found.", 19);
    return nullptr;
  }
  if (status != noErr) return nullptr;
  PackedDIB dib = nullptr;
  // The status can be ignored because dib stays null on failure. The DIB is a copy, so the file's
  // handle is disposed of either way.
  DIBFromBmpBytes(reinterpret_cast<const uint8_t*>(*file), static_cast<size_t>(GetHandleSize(file)), &dib);
  DisposeHandle(file);
  return dib;
}

i32 SaveDIB(PackedDIB dib, const char* path) {
  if (!dib) return kSaveDIBNoDIB;
  Handle file = nullptr;
  i32 status = BmpBytesFromDIB(dib, &file);
  // Running out of memory is reported as a failed write; a bad DIB keeps its own code.
  if (status == memFullErr) return kSaveDIBWriteFailed;
  if (status != noErr) return status;
  status = ReplacePictureFile(path, reinterpret_cast<const uint8_t*>(*file), GetHandleSize(file));
  DisposeHandle(file);
  if (status != noErr) return kSaveDIBWriteFailed;
  return noErr;
}
