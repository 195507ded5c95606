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

i32 CheckPackedDIB(const uint8_t* dib, size_t size) {
  if (size < static_cast<size_t>(kDIBInfoHeaderSize)) return kFailed;
  const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
  if (h->biSize != static_cast<u32>(kDIBInfoHeaderSize) || h->biWidth <= 0 || h->biHeight == 0) return kFailed;
  if (h->biClrUsed > 256) return kFailed;
  u64 image = h->biSizeImage;
  if (h->biCompression == BI_RGB || h->biCompression == BI_BITFIELDS) {
    u64 computed = DIBComputedImageSize(h->biBitCount, static_cast<u32>(h->biWidth), h->biHeight);
    if (image < computed) image = computed;
  }
  u64 need = static_cast<u64>(kDIBInfoHeaderSize) + DIBColorTableSize(h) + image;
  return need <= size ? noErr : kFailed;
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
  HDC dc = isWindow ? GetDC(static_cast<HWND>(target)) : static_cast<HDC>(target);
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
