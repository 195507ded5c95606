/*
 * Checks how a saved view is held on disk, in memory and in the settings, and the helpers for its
 * rectangle and file names. HarborBytes() is the reference layout: writing must reproduce it
 * exactly, and the settings round trip starts by reading it. The other tests run tables of small
 * cases through one helper at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/tables/settings_block.h"
#include "store/tables/view_record.h"
#include "support/store_fixture.h"

namespace {

// A view as Save Current View writes it, spelled out byte by byte.
Bytes HarborBytes() {
  Bytes b(kViewRecordSize);
  b.PutText(0, "Harbor").PutText(32, "Seaport, ME");
  // The rectangle is stored as xMin, yMin, xMax, yMax.
  b.Put32(74, 110000000).Put32(78, 133000000).Put32(82, 110200000).Put32(86, 133100000);
  b.Put32(90, 24000).Put8(94, 1).Put8(95, 0);
  b.PutText(96, "HARBOR.VEW").Put16(128, 2).Put32(130, 0x41);
  return b;
}

TEST(ViewFileFormat, SavedViewIsTheHandBuilt134Bytes) {
  ViewRecord v = MakeEmptyView();
  strcpy(v.viewName, "Harbor");
  strcpy(v.mapName, "Seaport, ME");
  v.rect = {110000000, 133000000, 110200000, 133100000};
  v.bitmapMarker = 24000;
  v.inUserFolder = 1;
  strcpy(v.fileName, "HARBOR.VEW");
  v.volume = 2;
  v.dirRef = 0x41;
  // The filler makes any byte the writer skips show up, including those after the end of a short
  // text.
  std::vector<uint8_t> out(kViewRecordSize, 0xEE);
  ViewRecordToDisk(v, out.data());
  EXPECT_EQ(out, HarborBytes().b);
}

TEST(ViewFileFormat, LongTextsAreCutAndEndedWithinTheirFields) {
  ViewRecord v = MakeEmptyView();
  memset(v.viewName, 'v', sizeof v.viewName);  // no terminator at all
  memset(v.mapName, 'm', sizeof v.mapName);
  memset(v.fileName, 'f', sizeof v.fileName);
  std::vector<uint8_t> out(kViewRecordSize, 0xEE);
  ViewRecordToDisk(v, out.data());
  // The last byte of each field is kept for the terminator, so a 32-byte name holds 31 characters
  // and the 42-byte map name 41.
  EXPECT_EQ(out[30], 'v');
  EXPECT_EQ(out[31], 0);
  EXPECT_EQ(out[72], 'm');
  EXPECT_EQ(out[73], 0);
  EXPECT_EQ(out[126], 'f');
  EXPECT_EQ(out[127], 0);
  ViewRecord back;
  ViewRecordFromDisk(out.data(), &back);
  EXPECT_EQ(strlen(back.viewName), 31u);
  EXPECT_EQ(strlen(back.mapName), 41u);
}

TEST(ViewRecords, EmptyAndWorldViews) {
  ViewRecord e = MakeEmptyView();
  // The marker tells the two apart: -1 for an empty view, 0 for the world.
  EXPECT_EQ(e.bitmapMarker, -1);
  EXPECT_TRUE(EqualWRects(e.rect, ZeroWRect));
  EXPECT_EQ(e.viewName[0], 0);
  ViewRecord w = MakeWorldView();
  EXPECT_EQ(w.bitmapMarker, 0);
  EXPECT_TRUE(EqualWRects(w.rect, WorldWRect));
  EXPECT_EQ(w.mapName[0], 0);
  EXPECT_EQ(w.fileName[0], 0);
}

TEST(ViewRecords, PadGrowsEverySideByAThirtiethOfTheHeight) {
  // The margin uses whole-number division of the height, not the width: 300 high gives 10 on each
  // side, although that rectangle is 1000 wide.
  struct {
    WRect in;
    WRect out;
  } cases[] = {
      {{100, 100, 200, 129}, {100, 100, 200, 129}},  // 29 high: 29 / 30 is 0
      {{1000, 1000, 2000, 1300}, {990, 990, 2010, 1310}},
      {{5, 5, 6, 35}, {4, 4, 7, 36}},
  };
  for (auto& c : cases) {
    WRect r = c.in;
    PadViewRect(&r);
    EXPECT_TRUE(EqualWRects(r, c.out)) << c.in.yMax;
  }
}

TEST(ViewRecords, RectsFromFilesArePutInOrderAndHeldInTheWorld) {
  WRect r = {300, 900, 100, 200};
  PinViewRect(&r);
  EXPECT_TRUE(EqualWRects(r, WRect{100, 200, 300, 900}));
  // Both steps are needed here: y runs from 190000000 down to -7, so it is swapped as well as
  // limited to 0 and 180000000.
  WRect wild = {-5, 190000000, 400000000, -7};
  PinViewRect(&wild);
  EXPECT_TRUE(EqualWRects(wild, WRect{0, 0, 360000000, 180000000}));
}

TEST(ViewFileNames, OnlyTheTextFromTheLastDotCounts) {
  struct {
    const char* name;
    bool isView;
  } cases[] = {
      {"HARBOR.VEW", true},  {"harbor.vew", true},   {"Old.Town.Vew", true}, {"HARBOR.VEW.OLD", false},
      {"HARBOR.BTS", false}, {"HARBORVEW", false},   {".VEW", true},         {"HARBOR.VEWX", false},
      {"HARBOR.VE", false},  {"C.D\\HARBOR", false},
  };
  for (auto& c : cases) EXPECT_EQ(IsViewFileName(c.name), c.isView) << c.name;
}

TEST(ViewFileNames, ThumbnailReplacesTheExtension) {
  struct {
    const char* view;
    const char* bitmap;
  } cases[] = {{"HARBOR.VEW", "HARBOR.BTS"}, {"harbor.vew", "harbor.BTS"}, {"Old.Town.VEW", "Old.Town.BTS"}};
  for (auto& c : cases) {
    char out[40];
    ASSERT_TRUE(MakeViewBitmapName(c.view, out));
    EXPECT_STREQ(out, c.bitmap);
  }
  char out[40];
  EXPECT_FALSE(MakeViewBitmapName("NODOT", out));
  // On failure the buffer is set to an empty string, so it can be read even though it was never
  // initialised here.
  EXPECT_STREQ(out, "");
}

TEST(ViewRecords, SettingsFormRoundTrips) {
  ViewRecord v;
  ViewRecordFromDisk(HarborBytes().b.data(), &v);
  v.thirdFlag = 7;
  SettingsView s;
  // Filled with a non-zero pattern so that a field left unwritten cannot pass for a zero.
  memset(&s, 0x55, sizeof s);
  ViewToSettings(v, &s);
  EXPECT_STREQ(s.viewName, "Harbor");
  EXPECT_EQ(s.bitmapMarker, 24000);
  ViewRecord back = ViewFromSettings(s);
  // Compares whole fields, so the bytes after the terminator must survive the trip too.
  EXPECT_EQ(memcmp(back.viewName, v.viewName, sizeof v.viewName), 0);
  EXPECT_EQ(memcmp(back.mapName, v.mapName, sizeof v.mapName), 0);
  EXPECT_TRUE(EqualWRects(back.rect, v.rect));
  EXPECT_EQ(back.inUserFolder, 1);
  EXPECT_EQ(back.thirdFlag, 7);
  EXPECT_STREQ(back.fileName, "HARBOR.VEW");
  EXPECT_EQ(back.volume, 2);
  EXPECT_EQ(back.dirRef, 0x41);
}

}  // namespace
