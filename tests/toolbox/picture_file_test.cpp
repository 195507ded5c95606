/*
 * Writes and reads Windows metafiles with and without the 22-byte placeable header that carries
 * their bounds and resolution. Small metafiles are recorded in memory, written to a temporary
 * folder, converted or loaded, and compared byte by byte with what went in. The rest damages
 * headers and sizes and expects the loader to return null and the converter to leave the file
 * alone.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qd_values.h"
#include "support/temp_folder.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/picture_file.h"

namespace {

std::vector<uint8_t> BitsOf(HMETAFILE mf) {
  // Called without a buffer, GetMetaFileBitsEx returns the size needed; the second call copies the
  // bytes.
  UINT n = GetMetaFileBitsEx(mf, 0, nullptr);
  std::vector<uint8_t> bytes(n);
  GetMetaFileBitsEx(mf, n, bytes.data());
  return bytes;
}

// The bytes of a small plain metafile: one rectangle.
std::vector<uint8_t> PlainMetaFileBytes() {
  HDC dc = CreateMetaFileA(nullptr);
  Rectangle(dc, 0, 0, 40, 30);
  // Closing the DC ends the recording and yields the handle, which must be deleted once its bytes
  // are copied.
  HMETAFILE mf = CloseMetaFile(dc);
  std::vector<uint8_t> bytes = BitsOf(mf);
  DeleteMetaFile(mf);
  return bytes;
}

class PictureFile : public TempFolderTest {};

}  // namespace

TEST_F(PictureFile, PlaceableHeaderIsByteExactWithItsChecksum) {
  uint8_t header[kPlaceableHeaderSize];
  PlaceableHeaderToDisk(P(20, 10), P(220, 110), 96, header);
  // Fields are little-endian: 0x14 and 0x0A are left 20 and top 10, 0xDC and 0x6E right 220 and
  // bottom 110, 0x60 the 96 dpi. The checksum is the XOR of the ten words before it: 0xCDD7 ^
  // 0x9AC6 = 0x5711, then with 0x14, 0x0A, 0xDC, 0x6E and 0x60 it becomes 0x57DD, stored as DD 57.
  const uint8_t expected[kPlaceableHeaderSize] = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x14, 0x00, 0x0A, 0x00, 0xDC,
                                                  0x00, 0x6E, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0xDD, 0x57};
  EXPECT_EQ(std::vector<uint8_t>(header, header + 22), std::vector<uint8_t>(expected, expected + 22));
}

TEST_F(PictureFile, PlainFileBecomesPlaceableInPlaceAndLoadsBack) {
  std::string path = In("plain.wmf");
  std::vector<uint8_t> plain = PlainMetaFileBytes();
  ASSERT_GT(plain.size(), 18u);
  WriteBytes("plain.wmf", plain);
  HMETAFILE before = MyGetMetaFile(path.c_str());
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(BitsOf(before), plain);
  DeleteMetaFile(before);

  ASSERT_EQ(MakePlaceableMetaFile(path.c_str(), P(0, 0), P(40, 30)), noErr);
  std::vector<uint8_t> expected(22);
  // The converter takes the resolution from the screen, so the expected header must ask for it too
  // and not assume 96.
  PlaceableHeaderToDisk(P(0, 0), P(40, 30), static_cast<i16>(GetScreenDPI()), expected.data());
  expected.insert(expected.end(), plain.begin(), plain.end());
  EXPECT_EQ(ReadBytes("plain.wmf"), expected);

  HMETAFILE after = MyGetMetaFile(path.c_str());
  ASSERT_NE(after, nullptr);
  // The placeable header belongs to the file only; the loaded metafile holds just the plain bytes.
  EXPECT_EQ(BitsOf(after), plain);
  DeleteMetaFile(after);

  // Already placeable: nothing changes.
  EXPECT_EQ(MakePlaceableMetaFile(path.c_str(), P(5, 5), P(6, 6)), noErr);
  EXPECT_EQ(ReadBytes("plain.wmf"), expected);
}

TEST_F(PictureFile, WrongChecksumStillLoads) {
  std::vector<uint8_t> file(22);
  PlaceableHeaderToDisk(P(0, 0), P(40, 30), 96, file.data());
  // Bytes 20 and 21 hold the checksum; flipping one is enough to make it wrong.
  file[20] ^= 0xFF;
  std::vector<uint8_t> plain = PlainMetaFileBytes();
  file.insert(file.end(), plain.begin(), plain.end());
  HMETAFILE mf = MetaFileFromPlaceableBytes(file.data(), file.size());
  ASSERT_NE(mf, nullptr);
  DeleteMetaFile(mf);
}

TEST_F(PictureFile, MalformedPlaceableFilesAreRefused) {
  std::vector<uint8_t> plain = PlainMetaFileBytes();
  std::vector<uint8_t> good(22);
  PlaceableHeaderToDisk(P(0, 0), P(40, 30), 96, good.data());
  good.insert(good.end(), plain.begin(), plain.end());
  struct Case {
    const char* what;
    size_t keep;      // bytes of the file kept
    // Overwrites the metafile's own size field, which counts 16-bit words. 0x80000010 doubled is
    // 0x100000020, and in 32 bits just 0x20, a believable 32 bytes, so the doubling needs a wider
    // type. 4 words are 8 bytes, less than the 18-byte metafile header.
    i64 sizeInWords;  // -1: as written
  };
  const Case cases[] = {
      {"only the placeable header", 22, -1},
      {"metafile header cut", 30, -1},
      {"last metafile byte missing", good.size() - 1, -1},
      {"size in words larger than the file", good.size(), 0x7FFFFFFF},
      {"size in words that overflows 32 bits when doubled", good.size(), 0x80000010},
      {"size in words smaller than the header", good.size(), 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file(good.begin(), good.begin() + c.keep);
    // The size field takes bytes 6 to 9 of the metafile, so the file must reach at least that far
    // behind the 22-byte header.
    if (c.sizeInWords >= 0 && file.size() >= 22 + 10) {
      for (int i = 0; i < 4; ++i) file[22 + 6 + i] = uint8_t(u64(c.sizeInWords) >> (8 * i));
    }
    EXPECT_EQ(MetaFileFromPlaceableBytes(file.data(), file.size()), nullptr) << c.what;
  }
  std::string path = In("lying.wmf");
  std::vector<uint8_t> lying(good);
  // Sets the low half of the size to 0xFFFF words, about 128 KB, far more than this small file
  // holds.
  lying[22 + 6] = 0xFF;
  lying[22 + 7] = 0xFF;
  WriteBytes("lying.wmf", lying);
  EXPECT_EQ(MyGetMetaFile(path.c_str()), nullptr);
}

TEST_F(PictureFile, ShortAndMissingFiles) {
  std::string shortPath = In("short.wmf");
  WriteBytes("short.wmf", {0xD7, 0xCD, 0xC6});
  EXPECT_EQ(MyGetMetaFile(shortPath.c_str()), nullptr);
  EXPECT_EQ(MakePlaceableMetaFile(shortPath.c_str(), P(0, 0), P(1, 1)), kFailed);
  EXPECT_EQ(MyGetMetaFile(In("none.wmf").c_str()), nullptr);
  // Converting a missing file counts as nothing to do, while a file too short for a metafile is a
  // failure.
  EXPECT_EQ(MakePlaceableMetaFile(In("none.wmf").c_str(), P(0, 0), P(1, 1)), noErr);
}

// A size in words that over-states the file would read past it; one that
// under-states it would cut the records behind it off the converted file.
TEST_F(PictureFile, PlainFileWithALyingSizeIsLeftAsItWas) {
  std::string path = In("lying_plain.wmf");
  const std::vector<uint8_t> plain = PlainMetaFileBytes();
  // At 28 bytes or more the file has at least 14 words, so words - 1 and 12 are different lies. 12
  // words still cover the 18-byte header, so only a comparison with the file's length finds them
  // out.
  ASSERT_GT(plain.size(), 26u);
  const u32 words = (u32)plain.size() / 2;
  for (u32 lie : {0x00FFFFFFu, words + 1, words - 1, 12u}) {
    std::vector<uint8_t> lying = plain;
    lying[6] = (uint8_t)lie;
    lying[7] = (uint8_t)(lie >> 8);
    lying[8] = (uint8_t)(lie >> 16);
    lying[9] = (uint8_t)(lie >> 24);
    WriteBytes("lying_plain.wmf", lying);
    EXPECT_EQ(MakePlaceableMetaFile(path.c_str(), P(0, 0), P(40, 30)), kFailed) << lie << " words";
    EXPECT_EQ(ReadBytes("lying_plain.wmf"), lying) << lie << " words";
  }
}
