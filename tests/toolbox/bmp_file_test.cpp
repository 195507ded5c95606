/*
 * Checks the way from BMP bytes to a packed DIB in a global memory block, back to bytes or a file,
 * and onto a canvas. A test changes a few fields of a sound BmpFields, MakeBmp lays them out as a
 * file, and DIBFromBmpBytes or LoadDIB turns that into a DIB or refuses it. LockedDIB gives access
 * to the block while it is in scope, and must be gone before DisposeDIB frees the DIB. The tests
 * that use the disk work in the folder of TempFolderTest.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "support/drawing_canvas.h"
#include "support/temp_folder.h"
#include "support/alert_script.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/drawing/dib.h"

namespace {

// The fields of a hand-built BMP file; the defaults describe a sound
// 24-bit 3 x 2 file.
struct BmpFields {
  char type0 = 'B', type1 = 'M';
  // The default is -1 because 0 is itself a value to test: anything from 0 up is written as it
  // stands.
  i64 offBits = -1;  // -1: right after the colour table
  u32 headerSize = 40;
  i32 width = 3, height = 2;
  u16 planes = 1, bitCount = 24;
  u32 compression = 0, sizeImage = 0, clrUsed = 0;
  // Separate from clrUsed, so a file can declare one number of colours and hold another.
  u32 tableEntries = 0;  // colour entries written (after any masks)
  u32 masks = 0;         // 1: write three colour masks after the 40 bytes
  i64 pixelBytes = -1;   // -1: exactly the padded rows
  i64 cutAtEnd = 0;      // bytes left off the end of the file
};

// Low byte first, as BMP files store numbers: 40 becomes 28 00 00 00.
void Put32(std::vector<uint8_t>& b, u32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, u16 v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// Writes what the fields say without checking them, so the result may contradict itself.
std::vector<uint8_t> MakeBmp(const BmpFields& s) {
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3, times 4
  // is 12 bytes, and two rows take 24. The height is widened before its sign is turned, because
  // INT_MIN has no positive counterpart in 32 bits.
  u64 rows = (u64(s.bitCount) * u32(s.width) + 31) / 32 * 4 * u64(s.height < 0 ? -i64(s.height) : s.height);
  u64 pixels = s.pixelBytes >= 0 ? u64(s.pixelBytes) : rows;
  // The 40 bytes of fields are written even when the declared size is 12 or 0; only the size field
  // then differs.
  u64 headerTotal = s.headerSize < 40 ? 40 : s.headerSize;
  u64 tableBytes = (s.masks ? 12 : 0) + u64(s.tableEntries) * 4;
  if (s.masks && headerTotal > 40) tableBytes = u64(s.tableEntries) * 4;  // masks inside a long header
  // With the defaults this is 14 + 40 + 0 = 54.
  u64 off = s.offBits >= 0 ? u64(s.offBits) : 14 + headerTotal + tableBytes;
  std::vector<uint8_t> b;
  b.push_back(uint8_t(s.type0));
  b.push_back(uint8_t(s.type1));
  // Counts neither a gap before the pixels nor a cut at the end: with offBits 80 it says 78
  // although 104 bytes are written, and such a file must still load.
  Put32(b, u32(14 + headerTotal + tableBytes + pixels));
  Put16(b, 0);
  Put16(b, 0);
  Put32(b, u32(off));
  Put32(b, s.headerSize);
  Put32(b, u32(s.width));
  Put32(b, u32(s.height));
  Put16(b, s.planes);
  Put16(b, s.bitCount);
  Put32(b, s.compression);
  Put32(b, s.sizeImage);
  // Horizontal and vertical resolution in pixels per metre; the round trip needs both to survive
  // in the DIB.
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, s.clrUsed);
  Put32(b, 0);
  if (s.masks) {
    // Red, green and blue masks of 5, 6 and 5 bits.
    Put32(b, 0xF800);
    Put32(b, 0x07E0);
    Put32(b, 0x001F);
  }
  while (b.size() < 14 + headerTotal) b.push_back(0);
  // The entries differ from one another, so a table copied from the wrong place shows up.
  for (u32 i = 0; i < s.tableEntries; ++i) Put32(b, 0x00010203u * (i + 1));
  while (b.size() < off) b.push_back(0xEE);
  // The bytes run 1, 8, 15 and so on, unlike the 0xEE of a gap. The limit of 16 MB keeps a huge
  // computed size from filling the memory.
  for (u64 i = 0; i < pixels && b.size() < (1u << 24); ++i) b.push_back(uint8_t(i * 7 + 1));
  // The cut must not exceed the file's length, or the unsigned subtraction would wrap to an
  // enormous size.
  b.resize(b.size() - size_t(s.cutAtEnd));
  return b;
}

// Holds the lock but not the block: the destructor unlocks, also when a failed ASSERT leaves the
// test early, and freeing stays with the caller. A copy would unlock twice.
struct LockedDIB {
  explicit LockedDIB(PackedDIB d) : dib(d), bytes(static_cast<uint8_t*>(GlobalLock(d))) {}
  ~LockedDIB() { GlobalUnlock(dib); }
  const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(bytes); }
  PackedDIB dib;
  uint8_t* bytes;
};

// Every case gets its own folder, for the ones that go through the disk.
class BmpFile : public TempFolderTest {};

}  // namespace

TEST_F(BmpFile, MalformedFilesAreRefusedWithoutReadingPastTheEnd) {
  struct Case {
    const char* what;
    BmpFields fields;
  };
  std::vector<Case> cases;
  // Starts from the sound defaults for each case, so a case lists just what it changes.
  auto add = [&](const char* what, auto change) {
    BmpFields s;
    change(s);
    cases.push_back({what, s});
  };
  add("not BM", [](BmpFields& s) { s.type1 = 'A'; });
  add("core header", [](BmpFields& s) { s.headerSize = 12; });
  add("header size 0", [](BmpFields& s) { s.headerSize = 0; });
  add("header longer than the file", [](BmpFields& s) {
    s.headerSize = 4000;
    s.offBits = 54;
    s.pixelBytes = 0;
  });
  add("zero width", [](BmpFields& s) { s.width = 0; });
  // Taken as unsigned, -3 would make MakeBmp compute gigantic rows, so the 24 bytes of the sound
  // file are given outright.
  add("negative width", [](BmpFields& s) {
    s.width = -3;
    s.pixelBytes = 24;
  });
  add("zero height", [](BmpFields& s) { s.height = 0; });
  add("two planes", [](BmpFields& s) { s.planes = 2; });
  add("bit count 3", [](BmpFields& s) { s.bitCount = 3; });
  add("bit count 0", [](BmpFields& s) {
    s.bitCount = 0;
    s.pixelBytes = 8;
  });
  add("bit count 64", [](BmpFields& s) { s.bitCount = 64; });
  add("JPEG compression", [](BmpFields& s) {
    s.compression = 4;
    s.sizeImage = 16;
  });
  add("RLE8 on 24 bits", [](BmpFields& s) {
    s.compression = 1;
    s.sizeImage = 16;
  });
  add("top-down RLE8", [](BmpFields& s) {
    s.bitCount = 8;
    s.tableEntries = 256;
    s.height = -2;
    s.compression = 1;
    s.sizeImage = 8;
    s.pixelBytes = 8;
  });
  // The length of run-length data cannot be worked out from width and height, so the header has to
  // state it.
  add("RLE without image size", [](BmpFields& s) {
    s.bitCount = 8;
    s.tableEntries = 256;
    s.compression = 1;
    s.pixelBytes = 8;
  });
  // Colour masks go with 16 and 32 bits only.
  add("bitfields on 24 bits", [](BmpFields& s) {
    s.compression = 3;
    s.masks = 1;
  });
  // The pixels are said to start at 54, right after the header, and the file ends there: no room
  // for the 12 bytes of masks.
  add("bitfields masks cut off", [](BmpFields& s) {
    s.bitCount = 16;
    s.compression = 3;
    s.masks = 0;
    s.offBits = 54;
    s.pixelBytes = 0;
  });
  // The table is written in full, so the count, 300 where 8 bits can name 256, is what is wrong.
  add("more colours than 8 bits hold", [](BmpFields& s) {
    s.bitCount = 8;
    s.clrUsed = 300;
    s.tableEntries = 300;
  });
  add("more colours than 4 bits hold", [](BmpFields& s) {
    s.bitCount = 4;
    s.clrUsed = 17;
    s.tableEntries = 17;
  });
  // With clrUsed 0 an 8-bit file needs 256 entries, but the file ends at byte 94 after ten of
  // them.
  add("colour table cut off", [](BmpFields& s) {
    s.bitCount = 8;
    s.tableEntries = 10;
    s.offBits = 54 + 40;
    s.pixelBytes = 0;
  });
  // Two rows of 12 bytes need 24; the header admits to 8.
  add("image size smaller than the rows", [](BmpFields& s) { s.sizeImage = 8; });
  add("pixels one byte short", [](BmpFields& s) { s.cutAtEnd = 1; });
  add("bits offset past the end", [](BmpFields& s) {
    s.offBits = 100000;
    s.pixelBytes = 0;
  });
  // Byte 20 lies within the 54 bytes of the two headers.
  add("bits offset inside the header", [](BmpFields& s) { s.offBits = 20; });
  // One row alone takes 0x1FFFFFFFC bytes, more than 32 bits hold.
  add("rows that overflow 32 bits", [](BmpFields& s) {
    s.width = 0x7FFFFFFF;
    s.height = 0x7FFFFFFF;
    s.bitCount = 32;
    s.pixelBytes = 64;
  });
  // A row takes 0x40000001 * 4 = 0x100000004 bytes, which is 4 when cut to 32 bits. Four such rows
  // make 16, exactly the bytes present, so arithmetic in 32 bits would accept the file.
  add("rows that wrap to a small size", [](BmpFields& s) {
    s.width = 0x40000001;
    s.height = 4;
    s.bitCount = 32;
    s.pixelBytes = 16;
  });
  // Negating this height overflows in 32 bits, and 12-byte rows times 0x80000000 wrap to 0 there.
  add("most negative height", [](BmpFields& s) {
    s.height = INT_MIN;
    s.pixelBytes = 16;
  });
  for (const Case& c : cases) {
    std::vector<uint8_t> file = MakeBmp(c.fields);
    // The bytes live in a block of exactly their size, so a read past the
    // end would be a read of someone else's memory.
    std::vector<uint8_t> exact(file);
    // A value other than null, to prove that a refusal sets the result to null.
    PackedDIB dib = reinterpret_cast<PackedDIB>(1);
    EXPECT_EQ(DIBFromBmpBytes(exact.data(), exact.size(), &dib), kFailed) << c.what;
    EXPECT_EQ(dib, nullptr) << c.what;
  }
  PackedDIB dib;
  // Has the right signature but is shorter than the 14-byte file header.
  uint8_t tiny[10] = {'B', 'M'};
  EXPECT_EQ(DIBFromBmpBytes(tiny, sizeof tiny, &dib), kFailed);
}

TEST_F(BmpFile, SoundFilesLoadWithTheirColourCounts) {
  struct Case {
    const char* what;
    BmpFields fields;
    u32 colors;
    i32 height;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, u32 colors, auto change) {
    BmpFields s;
    change(s);
    // The height is taken after the change, so the top-down case expects -2.
    cases.push_back({what, s, colors, s.height});
  };
  add("24 bits without a table", 0, [](BmpFields&) {});
  add("8 bits, colours used 0", 256, [](BmpFields& s) {
    s.bitCount = 8;
    s.tableEntries = 256;
  });
  add("8 bits, 5 colours used", 5, [](BmpFields& s) {
    s.bitCount = 8;
    s.clrUsed = 5;
    s.tableEntries = 5;
  });
  add("1 bit", 2, [](BmpFields& s) {
    s.bitCount = 1;
    s.tableEntries = 2;
  });
  add("4 bits", 16, [](BmpFields& s) {
    s.bitCount = 4;
    s.tableEntries = 16;
  });
  add("top-down", 0, [](BmpFields& s) { s.height = -2; });
  // An offset of 0 does not stop the load: the pixels are then taken from right after the header
  // and table.
  add("bits offset 0", 0, [](BmpFields& s) { s.offBits = 0; });
  add("image size larger than the rows", 0, [](BmpFields& s) {
    s.sizeImage = 100;
    s.pixelBytes = 100;
  });
  // Leaves 80 - 54 = 26 filler bytes that must not be taken for pixels.
  add("gap before the bits", 0, [](BmpFields& s) { s.offBits = 80; });
  add("16-bit bitfields", 0, [](BmpFields& s) {
    s.bitCount = 16;
    s.compression = 3;
    s.masks = 1;
  });
  add("32 bits", 0, [](BmpFields& s) { s.bitCount = 32; });
  // The masks lie inside the 108 bytes, so the pixels follow the header directly.
  add("bitfields inside a V4 header", 0, [](BmpFields& s) {
    s.headerSize = 108;
    s.bitCount = 32;
    s.compression = 3;
    s.masks = 1;
  });
  add("RLE8", 256, [](BmpFields& s) {
    s.bitCount = 8;
    s.tableEntries = 256;
    s.compression = 1;
    s.sizeImage = 6;
    s.pixelBytes = 6;
  });
  for (const Case& c : cases) {
    std::vector<uint8_t> file = MakeBmp(c.fields);
    PackedDIB dib = nullptr;
    ASSERT_EQ(DIBFromBmpBytes(file.data(), file.size(), &dib), noErr) << c.what;
    {
      LockedDIB d(dib);
      // Whatever header the file had, the DIB has one of 40 bytes, and the positions below count
      // from there.
      EXPECT_EQ(d.header()->biSize, 40u) << c.what;
      EXPECT_EQ(DIBColorCount(d.header()), c.colors) << c.what;
      // The count is made explicit: a file that says 0 at 8 bits yields a DIB that says 256.
      EXPECT_EQ(d.header()->biClrUsed, c.colors) << c.what;
      EXPECT_EQ(DIBWidth(d.header()), 3) << c.what;
      EXPECT_EQ(DIBHeight(d.header()), c.height) << c.what;
      // Uncompressed images get the computed size, 24 at 24 bits, even where the file declared
      // 100. The RLE8 data keeps its declared 6.
      u64 image = c.fields.compression == 1 ? 6 : DIBComputedImageSize(c.fields.bitCount, 3, 2);
      EXPECT_EQ(d.header()->biSizeImage, image) << c.what;
      EXPECT_EQ(GlobalSize(dib), 40 + DIBColorTableSize(d.header()) + image) << c.what;
      // the first pixel byte is the one at the file's bits offset
      size_t at = file[10] | (file[11] << 8);
      // An offset of 0 gives no position, so it is worked out: 14 + 40 + 0 + 0 = 54.
      if (at == 0) at = 14 + 40 + (c.fields.masks ? 12 : 0) + c.fields.tableEntries * 4;
      EXPECT_EQ(d.bytes[40 + DIBColorTableSize(d.header())], file[at]) << c.what;
    }
    DisposeDIB(dib);
  }
}

TEST_F(BmpFile, LongerInfoHeadersKeepTheirColourTableAfterTheHeader) {
  BmpFields s;
  s.headerSize = 124;
  s.bitCount = 8;
  s.tableEntries = 256;
  std::vector<uint8_t> file = MakeBmp(s);
  PackedDIB dib = nullptr;
  ASSERT_EQ(DIBFromBmpBytes(file.data(), file.size(), &dib), noErr);
  {
    LockedDIB d(dib);
    EXPECT_EQ(d.header()->biSize, 40u);
    // The 256 entries of four bytes move from byte 138 of the file to byte 40 of the DIB.
    EXPECT_EQ(std::memcmp(d.bytes + 40, file.data() + 14 + 124, 1024), 0);
  }
  DisposeDIB(dib);
}

TEST_F(BmpFile, CanonicalFilesRoundTripByteForByte) {
  BmpFields layouts[4];
  layouts[1].bitCount = 8;
  // Stated rather than left 0, because loading fills in the count and the bytes would no longer
  // match.
  layouts[1].clrUsed = 256;
  layouts[1].tableEntries = 256;
  layouts[2].bitCount = 1;
  layouts[2].clrUsed = 2;
  layouts[2].tableEntries = 2;
  // 19 pixels of one bit fill three bytes, so the row needs a byte of padding.
  layouts[2].width = 19;
  // The negative height has to come back as it was, with the rows still top first.
  layouts[3].height = -2;
  for (BmpFields& s : layouts) {
    // the writer puts the computed image size into the header
    s.sizeImage = u32((u64(s.bitCount) * u32(s.width) + 31) / 32 * 4 * 2);
    std::vector<uint8_t> file = MakeBmp(s);
    PackedDIB dib = nullptr;
    ASSERT_EQ(DIBFromBmpBytes(file.data(), file.size(), &dib), noErr);
    Handle again = nullptr;
    ASSERT_EQ(BmpBytesFromDIB(dib, &again), noErr);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*again);
    // Built from the whole handle, so surplus bytes at the end fail the comparison too.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + GetHandleSize(again)), file) << s.bitCount;
    DisposeHandle(again);
    DisposeDIB(dib);
  }
}

TEST_F(BmpFile, LargeFilesRoundTripThroughTheDisk) {
  // 40,000 bytes of bits: read and written in several parts.
  BmpFields s;
  s.bitCount = 8;
  s.clrUsed = 256;
  s.tableEntries = 256;
  s.width = 200;
  s.height = 200;
  // 200 bytes a row is already a multiple of four, so there is no padding: 200 * 200.
  s.sizeImage = 40000;
  std::vector<uint8_t> file = MakeBmp(s);
  std::string in = In("large_in.bmp"), out = In("large_out.bmp");
  WriteBytes("large_in.bmp", file);
  PackedDIB dib = LoadDIB(in.c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(SaveDIB(dib, out.c_str()), noErr);
  EXPECT_EQ(ReadBytes("large_out.bmp"), file);
  DisposeDIB(dib);
}

TEST_F(BmpFile, MissingFileIsReportedAndOtherFailuresAreNot) {
  {
    AlertScript script;
    EXPECT_EQ(LoadDIB(In("no_such.bmp").c_str()), nullptr);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_NE(script.boxes[0].text.find("File Not Found. returned 19 in DIBError"), std::string::npos);
  }
  {
    AlertScript script;
    BmpFields s;
    s.type0 = 'X';
    WriteBytes("not_bmp.bmp", MakeBmp(s));
    EXPECT_EQ(LoadDIB(In("not_bmp.bmp").c_str()), nullptr);
    // Back to the defaults, or the wrong signature would refuse the short file before its length
    // mattered.
    s = BmpFields();
    s.cutAtEnd = 3;
    WriteBytes("short.bmp", MakeBmp(s));
    EXPECT_EQ(LoadDIB(In("short.bmp").c_str()), nullptr);
    EXPECT_TRUE(script.boxes.empty());
  }
}

TEST_F(BmpFile, SaveFailuresLeaveTheOldFileAndReportThemselves) {
  std::string path = In("keep.bmp");
  std::vector<uint8_t> old = {'o', 'l', 'd'};
  WriteBytes("keep.bmp", old);
  EXPECT_EQ(SaveDIB(nullptr, path.c_str()), kSaveDIBNoDIB);

  // A DIB with a core header is not written: the old file stays.
  HGLOBAL core = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  {
    uint8_t* p = static_cast<uint8_t*>(GlobalLock(core));
    // The block is zeroed, so setting the lowest byte makes the header size read as 12.
    p[0] = 12;
    GlobalUnlock(core);
  }
  EXPECT_EQ(SaveDIB(core, path.c_str()), kSaveDIBBadDIB);
  // Covers the null DIB above as well: neither refusal may touch the file.
  EXPECT_EQ(ReadBytes("keep.bmp"), old);
  GlobalFree(core);

  // A DIB whose block is smaller than its header says is not read past its end.
  HGLOBAL lying = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + 16);
  {
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(lying));
    h->biSize = 40;
    // 100 pixels of 24 bits make rows of 300 bytes, so the header claims 30,000 bytes where 16
    // follow it.
    h->biWidth = 100;
    h->biHeight = 100;
    h->biPlanes = 1;
    h->biBitCount = 24;
    GlobalUnlock(lying);
  }
  EXPECT_EQ(SaveDIB(lying, path.c_str()), kSaveDIBBadDIB);
  EXPECT_EQ(ReadBytes("keep.bmp"), old);
  GlobalFree(lying);

  // A folder that does not exist cannot be written.
  BmpFields s;
  std::vector<uint8_t> file = MakeBmp(s);
  PackedDIB dib = nullptr;
  ASSERT_EQ(DIBFromBmpBytes(file.data(), file.size(), &dib), noErr);
  EXPECT_EQ(SaveDIB(dib, In("missing\\x.bmp").c_str()), kSaveDIBWriteFailed);
  // and a sound save replaces the old file and leaves no temporary behind
  EXPECT_EQ(SaveDIB(dib, path.c_str()), noErr);
  EXPECT_EQ(ReadBytes("keep.bmp").size(), file.size());
  WIN32_FIND_DATAA found;
  // The check means something only while the pattern matches the names the writer gives its
  // temporary files.
  HANDLE h = FindFirstFileA(In("vld*").c_str(), &found);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  DisposeDIB(dib);
}

TEST(DIBDrawing, DrawDIBCopiesAtItsSizeAndStretchesOtherwise) {
  // A 2 x 2 24-bit DIB, bottom-up: the bottom row red, blue; the top row green, white.
  BmpFields s;
  s.width = 2;
  std::vector<uint8_t> file = MakeBmp(s);
  uint8_t* bits = file.data() + 54;
  // Each pixel is stored blue, green, red, and two bytes pad the six of a row to eight.
  const uint8_t rows[2][8] = {{0, 0, 255, 255, 0, 0, 0, 0}, {0, 255, 0, 255, 255, 255, 0, 0}};
  std::memcpy(bits, rows, 16);
  PackedDIB dib = nullptr;
  ASSERT_EQ(DIBFromBmpBytes(file.data(), file.size(), &dib), noErr);
  DrawingCanvas canvas(20, 20);
  Rect dst = {1, 1, 3, 3};  // top, left, bottom, right
  DrawDIB(dib, canvas.dc(), &kWholeDIBRect, &dst);
  // The top left pixel comes from the second stored row, since the bottom row is stored first.
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(2, 1), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(1, 2), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
  EXPECT_TRUE(canvas.IsWhite(3, 3));
  // Four by four for a DIB of two by two, so each pixel covers a block of two by two: green from
  // (10, 10) to (11, 11), blue from (12, 12) to (13, 13).
  Rect big = {10, 10, 14, 14};
  DrawDIB(dib, canvas.dc(), &kWholeDIBRect, &big);
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(11, 11), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(13, 13), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(12, 13), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(10, 13), RGB(255, 0, 0));
  DisposeDIB(dib);
}

TEST(DIBDrawing, BitmapToDIBKeepsThePixels) {
  DrawingCanvas canvas(4, 3);
  HDC screen = GetDC(nullptr);
  // Made for the screen's DC; a new memory DC holds a monochrome bitmap, and one compatible with
  // it would lose the red.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 3);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all = {0, 0, 4, 3}, corner = {0, 0, 1, 1};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &corner, red);
  DeleteObject(red);
  // The bitmap leaves the DC before it is converted, because GDI lets a bitmap be selected into
  // only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  PackedDIB dib = BitmapToDIB(bmp, nullptr);
  DeleteObject(bmp);
  ASSERT_NE(dib, nullptr);
  {
    LockedDIB d(dib);
    EXPECT_EQ(d.header()->biWidth, 4);
    EXPECT_EQ(d.header()->biHeight, 3);
    EXPECT_EQ(d.header()->biBitCount, 24);
    // Four pixels of three bytes make 12, which needs no padding, times three rows.
    EXPECT_EQ(d.header()->biSizeImage, 12u * 3);
    EXPECT_EQ(CheckPackedDIB(d.bytes, GlobalSize(dib)), noErr);
  }
  Rect dst = {0, 0, 3, 4};
  DrawDIB(dib, canvas.dc(), &kWholeDIBRect, &dst);
  // Red here and white at (0, 2) show that neither the rows nor the colour bytes were reversed.
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(0, 2), RGB(255, 255, 255));
  DisposeDIB(dib);
}
