#include "toolbox/drawing/dib.h"

#include <cstring>

const Rect kWholeDIBRect = {-32000, -32000, 32000, 32000};

namespace {
u32 ReadU32(const void* p, size_t offset) {
  u32 v;
  std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, 4);
  return v;
}
u16 ReadU16(const void* p, size_t offset) {
  u16 v;
  std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, 2);
  return v;
}
bool IsInfoHeader(const void* header) { return ReadU32(header, 0) >= static_cast<u32>(kDIBInfoHeaderSize); }
}  // namespace

u32 DIBColorCount(const void* header) {
  u32 bitCount;
  if (IsInfoHeader(header)) {
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    if (h->biClrUsed != 0) return h->biClrUsed;
    bitCount = h->biBitCount;
  } else {
    bitCount = ReadU16(header, 10);
  }
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

u32 DIBColorTableSize(const void* header) {
  if (!IsInfoHeader(header)) return DIBColorCount(header) * 3;
  const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
  u32 masks = h->biCompression == BI_BITFIELDS ? kDIBBitfieldsSize : 0;
  return masks + DIBColorCount(header) * 4;
}

u64 DIBRowBytes(u32 bitCount, u32 width) { return (static_cast<u64>(bitCount) * width + 31) / 32 * 4; }

u64 DIBComputedImageSize(u32 bitCount, u32 width, i64 height) {
  u64 rows = static_cast<u64>(height < 0 ? -height : height);
  return DIBRowBytes(bitCount, width) * rows;
}

i32 DIBWidth(const void* header) {
  if (IsInfoHeader(header)) return static_cast<const BITMAPINFOHEADER*>(header)->biWidth;
  return ReadU16(header, 4);
}

i32 DIBHeight(const void* header) {
  if (IsInfoHeader(header)) return static_cast<const BITMAPINFOHEADER*>(header)->biHeight;
  return ReadU16(header, 6);
}

namespace {

// The most bytes a DIB's decoded rows may take: a run-length bitmap names
// its size in a few bytes, and the system's decoder allocates the rows.
const u64 kMaxDIBImageBytes = 256u << 20;

// Walks a run-length stream of image bytes: every run, absolute run and
// move is read inside the bytes. Pixels past a row's end or the last row
// are dropped by the decoder, as encoders of old have relied on.
bool RunLengthFits(const uint8_t* p, u64 size, bool fourBits) {
  u64 at = 0;
  while (at + 2 <= size) {
    const u32 count = p[at], value = p[at + 1];
    at += 2;
    if (count > 0 || value == 0) continue;  // a run, or the end of a row
    if (value == 1) return true;            // the end of the bitmap
    u64 bytes = 2;                          // a move right and up
    if (value > 2) {
      bytes = fourBits ? (value + 1) / 2 : value;
      bytes += bytes & 1;  // absolute runs end on a word
    }
    at += bytes;
    if (at > size) return false;
  }
  return at == size;  // a stream without its end mark ends with the bytes
}

}  // namespace

i32 CheckPackedDIB(const uint8_t* dib, size_t size) {
  if (!dib || size < static_cast<size_t>(kDIBInfoHeaderSize)) return kFailed;
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib, sizeof h);
  if (h.biSize != static_cast<u32>(kDIBInfoHeaderSize) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN || h.biPlanes != 1)
    return kFailed;
  const u32 bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return kFailed;
  switch (h.biCompression) {
    case BI_RGB: break;
    case BI_RLE8:
    case BI_RLE4:
      // Run-length bitmaps are bottom-up and of their own depth.
      if (bits != (h.biCompression == BI_RLE8 ? 8u : 4u) || h.biHeight < 0) return kFailed;
      break;
    case BI_BITFIELDS:
      if (bits != 16 && bits != 32) return kFailed;
      break;
    default: return kFailed;
  }
  // A palette bitmap has at most an entry per pixel value; deeper ones may
  // carry an optional table of at most 256.
  if (h.biClrUsed > (bits <= 8 ? (1u << bits) : 256u)) return kFailed;
  const u64 computed = DIBComputedImageSize(bits, static_cast<u32>(h.biWidth), h.biHeight);
  if (computed > kMaxDIBImageBytes) return kFailed;
  const u64 bitsAt = static_cast<u64>(kDIBInfoHeaderSize) + DIBColorTableSize(&h);
  if (bitsAt > size) return kFailed;
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
    // Writers that leave the image size 0 mean the stream that follows the
    // colours; it is walked to the end of the bytes like any other.
    const u64 image = h.biSizeImage ? h.biSizeImage : size - bitsAt;
    if (image == 0 || bitsAt + image > size) return kFailed;
    return RunLengthFits(dib + bitsAt, image, h.biCompression == BI_RLE4) ? noErr : kFailed;
  }
  const u64 image = h.biSizeImage > computed ? h.biSizeImage : computed;
  return bitsAt + image <= size ? noErr : kFailed;
}

PackedDIB BitmapToDIB(HBITMAP bitmap, HPALETTE palette) {
  BITMAP bm = {};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return nullptr;
  int bits = bm.bmPlanes * bm.bmBitsPixel;
  WORD bitCount = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HPALETTE oldPalette = SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);

  PackedDIB dib = nullptr;
  u32 tableSize = DIBColorTableSize(&header);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDIBInfoHeaderSize + tableSize);
  bool ok = block != nullptr;
  if (ok) {
    BITMAPINFO* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader = header;
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, info, DIB_RGB_COLORS);
    // Keep the header we asked for; the system only tells the image size.
    u32 imageSize = info->bmiHeader.biSizeImage;
    if (imageSize == 0) imageSize = static_cast<u32>(DIBComputedImageSize(bitCount, bm.bmWidth, bm.bmHeight));
    header.biSizeImage = imageSize;
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, kDIBInfoHeaderSize + tableSize + imageSize, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) {
      ok = false;
    } else {
      block = grown;
      info = static_cast<BITMAPINFO*>(GlobalLock(block));
      info->bmiHeader = header;
      uint8_t* pixels = reinterpret_cast<uint8_t*>(info) + kDIBInfoHeaderSize + tableSize;
      ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels, info, DIB_RGB_COLORS) != 0;
      info->bmiHeader.biSizeImage = imageSize;
      GlobalUnlock(block);
    }
  }
  if (ok) {
    dib = block;
  } else if (block) {
    GlobalFree(block);
  }
  SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return dib;
}

void DrawDIB(PackedDIB dib, GrafPtr target, const Rect* source, const Rect* destination) {
  if (!dib || !target) return;
  size_t size = GlobalSize(dib);
  uint8_t* bytes = static_cast<uint8_t*>(GlobalLock(dib));
  if (!bytes) return;
  if (CheckPackedDIB(bytes, size) != noErr) {
    GlobalUnlock(dib);
    return;
  }
  BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(bytes);
  const uint8_t* pixels = bytes + kDIBInfoHeaderSize + DIBColorTableSize(info);
  i32 width = DIBWidth(info);
  i32 height = DIBHeight(info);
  if (height < 0) height = -height;
  Rect src = *source;
  if (QDEqualRect(src, kWholeDIBRect)) QDSetRect(&src, 0, 0, ClampCoordinate(width), ClampCoordinate(height));

  bool isWindow = IsWindowHandle(target) != 0;
  HDC dc = nullptr;
  if (isWindow) {
    dc = GetDC(static_cast<HWND>(target));
  } else if (IsDeviceContextHandle(target)) {
    dc = static_cast<HDC>(target);  // a destroyed window or a deleted DC is drawn into no more
  }
  if (dc) {
    HPALETTE oldPalette = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    RealizePalette(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    int dw = destination->right - destination->left, dh = destination->bottom - destination->top;
    int sw = src.right - src.left, sh = src.bottom - src.top;
    // DIB rows count from the bottom for a bottom-up bitmap.
    int srcY = info->bmiHeader.biHeight > 0 ? height - src.bottom : src.top;
    if (dw == width && dh == height && sw == width && sh == height) {
      SetDIBitsToDevice(dc, destination->left, destination->top, width, height, 0, 0, 0, static_cast<UINT>(height),
                        pixels, info, DIB_RGB_COLORS);
    } else {
      StretchDIBits(dc, destination->left, destination->top, dw, dh, src.left, srcY, sw, sh, pixels, info,
                    DIB_RGB_COLORS, SRCCOPY);
    }
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
    if (isWindow) ReleaseDC(static_cast<HWND>(target), dc);
  }
  GlobalUnlock(dib);
}

void DisposeDIB(PackedDIB dib) {
  if (dib) GlobalFree(dib);
}

void KillDIB(PackedDIB dib, HWND /*window*/) { DisposeDIB(dib); }

HBITMAP NewDIBSection32(HDC dc, i32 width, i32 height, bool topDown, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = topDown ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}
