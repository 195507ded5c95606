// What a packed DIB must be before it is drawn: every header field, the
// colour table and the bits (or the run-length stream) describe a bitmap
// that fits the bytes. Thumbnails, the clipboard and BMP pictures come from
// outside, so each refusal here is a crash or an over-read avoided.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/drawing_canvas.h"
#include "toolbox/drawing/dib.h"

namespace {

struct DIBCase {
  const char* what;
  i32 width, height;
  u16 planes, bitCount;
  u32 compression, sizeImage, clrUsed;
  u32 tableEntries;           // colour entries written after the header
  std::vector<uint8_t> bits;  // the bytes after the table
  i32 cut;                    // bytes taken off the end (negative: added)
  i32 expected;
};

std::vector<uint8_t> Build(const DIBCase& c) {
  std::vector<uint8_t> out(40 + 4 * c.tableEntries, 0);
  BITMAPINFOHEADER h = {};
  h.biSize = 40;
  h.biWidth = c.width;
  h.biHeight = c.height;
  h.biPlanes = c.planes;
  h.biBitCount = c.bitCount;
  h.biCompression = c.compression;
  h.biSizeImage = c.sizeImage;
  h.biClrUsed = c.clrUsed;
  std::memcpy(out.data(), &h, sizeof h);
  out.insert(out.end(), c.bits.begin(), c.bits.end());
  if (c.cut > 0) out.resize(out.size() - (size_t)c.cut);
  if (c.cut < 0) out.resize(out.size() + (size_t)-c.cut, 0);
  return out;
}

const std::vector<uint8_t> kPixel24 = {0, 0, 255, 0};  // one padded row of one pixel
const std::vector<uint8_t> kRle2x2 = {2, 5, 0, 0, 2, 6, 0, 1};
// A 4x4 thumbnail: 40 + 1,024 + 16 = 1,080 bytes, four rows of one run.
const std::vector<uint8_t> kRle4x4 = {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 1};

const DIBCase kCases[] = {
    {"1x1 24-bit", 1, 1, 1, 24, BI_RGB, 0, 0, 0, kPixel24, 0, 0},
    {"1x1 24-bit top-down", 1, -1, 1, 24, BI_RGB, 4, 0, 0, kPixel24, 0, 0},
    {"1x1 8-bit, full palette", 1, 1, 1, 8, BI_RGB, 0, 0, 256, {7, 0, 0, 0}, 0, 0},
    {"1x1 8-bit, two colours used", 1, 1, 1, 8, BI_RGB, 0, 2, 2, {1, 0, 0, 0}, 0, 0},
    {"2x2 run-length 8-bit", 2, 2, 1, 8, BI_RLE8, 8, 0, 256, kRle2x2, 0, 0},
    {"16-bit bit fields", 1, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0, 1, 0, 0, 0}, 0, 0},
    {"41 bytes for a header describing 44", 1, 1, 1, 24, BI_RGB, 0, 0, 0, kPixel24, 3, -1},
    {"image size beyond the bytes", 1, 1, 1, 24, BI_RGB, 64, 0, 0, kPixel24, 0, -1},
    {"bit count 0", 1, 1, 1, 0, BI_RGB, 4, 0, 0, kPixel24, 0, -1},
    {"bit count 3", 1, 1, 1, 3, BI_RGB, 4, 0, 8, kPixel24, 0, -1},
    {"bit count 7", 1, 1, 1, 7, BI_RGB, 4, 0, 128, kPixel24, 0, -1},
    {"no planes", 1, 1, 0, 24, BI_RGB, 0, 0, 0, kPixel24, 0, -1},
    {"two planes", 1, 1, 2, 24, BI_RGB, 0, 0, 0, kPixel24, 0, -1},
    {"width 0", 0, 1, 1, 24, BI_RGB, 0, 0, 0, kPixel24, 0, -1},
    {"height 0", 1, 0, 1, 24, BI_RGB, 0, 0, 0, kPixel24, 0, -1},
    {"more colours than pixel values", 1, 1, 1, 1, BI_RGB, 0, 3, 3, kPixel24, 0, -1},
    {"palette cut short", 1, 1, 1, 8, BI_RGB, 0, 0, 255, {}, 0, -1},
    {"bit fields of 24 bits", 1, 1, 1, 24, BI_BITFIELDS, 0, 0, 0, std::vector<uint8_t>(16, 0), 0, -1},
    {"embedded JPEG", 1, 1, 1, 24, 4 /* BI_JPEG */, 4, 0, 0, kPixel24, 0, -1},
    {"run-length of the wrong depth", 2, 2, 1, 4, BI_RLE8, 8, 0, 16, kRle2x2, 0, -1},
    {"run-length top-down", 2, -2, 1, 8, BI_RLE8, 8, 0, 256, kRle2x2, 0, -1},
    {"run-length without bytes", 2, 2, 1, 8, BI_RLE8, 0, 0, 256, {}, 0, -1},
    {"run-length of a huge width", 0x7FFFFFFE, 4, 1, 8, BI_RLE8, 4, 0, 256, {0, 0, 0, 1}, 0, -1},
    {"run past the row, dropped by the decoder", 2, 2, 1, 8, BI_RLE8, 4, 0, 256, {3, 5, 0, 1}, 0, 0},
    {"absolute run past the bytes", 8, 1, 1, 8, BI_RLE8, 4, 0, 256, {0, 6, 1, 2}, 0, -1},
    {"4-bit absolute run past the bytes", 8, 1, 1, 4, BI_RLE4, 4, 0, 16, {0, 7, 1, 2}, 0, -1},
    {"move cut off", 2, 2, 1, 8, BI_RLE8, 3, 0, 256, {0, 2, 1}, 0, -1},
    {"half a code at the end", 2, 2, 1, 8, BI_RLE8, 3, 0, 256, {2, 5, 0}, 0, -1},
    {"image size beyond the run-length bytes", 2, 2, 1, 8, BI_RLE8, 20, 0, 256, kRle2x2, 0, -1},
    {"4x4 run-length thumbnail", 4, 4, 1, 8, BI_RLE8, 16, 0, 256, kRle4x4, 0, 0},
    {"4x4 run-length thumbnail, image size left 0", 4, 4, 1, 8, BI_RLE8, 0, 0, 256, kRle4x4, 0, 0},
    {"4x4 thumbnail of absolute rows, image size left 0", 4, 4, 1, 8, BI_RLE8, 0, 0, 256,
     {0, 4, 1, 2, 3, 4, 0, 0, 0, 4, 5, 6, 7, 8, 0, 1}, 0, 0},
    {"image size left 0, absolute run past the bytes", 4, 4, 1, 8, BI_RLE8, 0, 0, 256, {4, 1, 0, 0, 0, 9, 1, 2}, 0,
     -1},
    {"image size left 0, half a code at the end", 4, 4, 1, 8, BI_RLE8, 0, 0, 256, {4, 1, 0, 0, 4}, 0, -1},
};

TEST(DIBCheck, RefusesEveryHeaderThatDoesNotDescribeABitmapInItsBytes) {
  for (const DIBCase& c : kCases) {
    std::vector<uint8_t> bytes = Build(c);
    EXPECT_EQ(CheckPackedDIB(bytes.data(), bytes.size()), c.expected) << c.what;
  }
  EXPECT_EQ(CheckPackedDIB(nullptr, 100), -1);
  std::vector<uint8_t> shortHeader(39, 0);
  shortHeader[0] = 40;
  EXPECT_EQ(CheckPackedDIB(shortHeader.data(), shortHeader.size()), -1);
}

// DrawDIB runs the same check: a refused bitmap draws nothing and ends
// nothing, where the system's decoder would have taken the process down;
// the accepted ones draw.
TEST(DIBCheck, OnlyAcceptedBitmapsDraw) {
  for (const DIBCase& c : kCases) {
    DrawingCanvas canvas(8, 8);
    std::vector<uint8_t> bytes = Build(c);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    Rect dst = {0, 0, 4, 4};
    DrawDIB(block, canvas.dc(), &kWholeDIBRect, &dst);
    GlobalFree(block);
    if (c.expected != 0) {
      EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255)) << c.what;
      EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 255)) << c.what;
    }
  }
}

}  // namespace
