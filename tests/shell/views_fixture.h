// The standard map tree (maps "Alpha" and "Beta") with a shared VIEWS
// folder in the program folder, saved views written byte by byte, an
// ordinary user with a VIEWS folder of their own, and thumbnails as
// packed DIBs of 1, 4, 8 or 24 bits.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/view.h"
#include "shell/config_file.h"
#include "shell/views/reference_view.h"
#include "shell/views/view_files.h"
#include "shell/views/view_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/view_record.h"
#include "support/map_tree.h"

// Alpha's bounds in the standard tree.
constexpr WRect kAlphaBounds = {1000, 1000, 9000, 9000};

inline std::vector<uint8_t> ViewFileBytes(const std::string& viewName, const std::string& mapName, WRect r,
                                          int32_t scale, uint8_t privateByte = 0) {
  Bytes b(kViewRecordSize);
  b.PutText(0, viewName).PutText(32, mapName);
  b.Put32(74, (uint32_t)r.xMin).Put32(78, (uint32_t)r.yMin).Put32(82, (uint32_t)r.xMax).Put32(86, (uint32_t)r.yMax);
  b.Put32(90, (uint32_t)scale).Put8(94, privateByte);
  b.PutText(96, "IGNORED.VEW").Put16(128, 0x7777).Put32(130, 0x12345678);
  return b.b;
}

// A packed DIB (40-byte header, colour table, rows bottom-up) of a
// width x height picture of one colour at the given depth.
inline std::vector<uint8_t> SolidDIB(int width, int height, int bits, COLORREF colour) {
  int colours = bits <= 8 ? (1 << bits) : 0;
  int rowBytes = ((width * bits + 31) / 32) * 4;
  std::vector<uint8_t> d(40 + 4 * colours + (size_t)rowBytes * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = (uint8_t)(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, (uint32_t)width);
  put32(8, (uint32_t)height);
  d[12] = 1;
  d[14] = (uint8_t)bits;
  put32(20, (uint32_t)(rowBytes * height));
  uint8_t* pixels = d.data() + 40 + 4 * colours;
  if (colours) {
    // Entry 1 is the colour; every pixel uses it.
    uint8_t* entry = d.data() + 40 + 4;
    entry[0] = GetBValue(colour);
    entry[1] = GetGValue(colour);
    entry[2] = GetRValue(colour);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t bit = (size_t)x * bits;
        uint8_t* p = pixels + (size_t)y * rowBytes + bit / 8;
        *p |= (uint8_t)(1 << (8 - bits - bit % 8));
      }
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = pixels + (size_t)y * rowBytes + 3 * x;
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
      }
  }
  return d;
}

class ViewsTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    BuildStandardTree();
    LoadTree();
    MakeFolder("VIEWS");
    EditCurrentUser().viewsFolder = FolderRef("VIEWS\\");
    EditSettings().EditPermission = 1;
    savedEntireMaps_ = gConfig.useEntireMapViews;
    SetUseEntireMapViews(1);
    ForgetViewFileReports();
    ForgetChosenReferenceView();
    ResetRefViewFrameClock();
  }
  void TearDown() override {
    DisposeViewList();
    SetUseEntireMapViews(savedEntireMaps_);
    ForgetChosenReferenceView();
    EditCurrentUser().viewsFolder = 0;
    MapTreeTest::TearDown();
  }

  // An ordinary user with a VIEWS folder of their own; edit access allows sharing.
  void BecomeOrdinaryUser(int access) {
    MapTreeTest::BecomeOrdinaryUser(access);
    EditSettings().EditPermission = access >= 2 ? 1 : 0;
  }

  void WriteView(const std::string& folder, const std::string& file, const std::string& viewName,
                 const std::string& mapName, WRect r, int32_t scale = 24000) {
    WriteFile(folder + file, ViewFileBytes(viewName, mapName, r, scale));
  }

  // The record the walk gives for a file of the shared VIEWS folder.
  ViewRecord SharedView(const std::string& file) {
    ViewRecord v;
    EXPECT_EQ(ReadViewFile(programVolume_, FolderRef("VIEWS\\"), file.c_str(), 0, &v), 0) << file;
    return v;
  }

  std::vector<ViewRecord> AllViews(i32 includeShared = 1, i32 includeEntireMaps = 1) {
    std::vector<ViewRecord> views;
    ForEachView(
        [](const ViewRecord* v, void* context) {
          static_cast<std::vector<ViewRecord>*>(context)->push_back(*v);
          return (i32)0;
        },
        &views, includeShared, includeEntireMaps);
    return views;
  }

  i32 savedEntireMaps_ = 1;
};
