// A map folder tree built by hand in a temporary folder: the program folder
// with LAYERS2.VDN and GROUPS.VDN, and map folders with NAME.MAP and layer
// files (.LYR, .SUM, .OBJ, .SM2), spelled out byte by byte from the stored
// layouts. The fixture points the program and the single user at it and
// empties every table before and after each test.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/settings_block.h"
#include "support/store_fixture.h"
#include "support/alert_script.h"
#include "toolbox/files/directory_table.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"

struct LayerSpec {
  std::string name;
  int lock = 1;
  int temporary = 0;
  int showMode = 2;
};

// One stored LAYERS2.VDN record with the given ID.
inline std::vector<uint8_t> LayerBytes(const LayerSpec& s, int id) {
  Bytes b(88);
  b.PutText(0, s.name).Put32(32, (uint32_t)id).Put16(36, (uint16_t)s.showMode);
  b.Put32(38, 500).Put32(42, 262144000).Put32(46, 64000).Put32(50, 512000);
  b.Put8(54, 0).Put8(55, (uint8_t)s.lock).Put8(56, (uint8_t)s.temporary);
  const uint16_t graphics[8] = {51, 1, 1, 1, 2, 3, 0, 1};
  for (int i = 0; i < 8; ++i) b.Put16(58 + 2 * i, graphics[i]);
  b.PutText(76, "X00").Put8(84, 10).Put8(85, 20).Put8(86, 30);
  return b.b;
}

inline std::vector<uint8_t> GroupBytes(const std::string& name, const std::string& first, const std::string& last,
                                       int collapsed) {
  Bytes b(100);
  b.PutText(0, name).PutText(32, first).PutText(64, last).Put32(96, (uint32_t)collapsed);
  return b.b;
}

inline std::vector<uint8_t> NameDotMapBytes(const std::string& name, const std::string& code = "00000",
                                            uint8_t universal = 0) {
  Bytes b(56);
  b.PutText(0, name).PutText(46, code).Put8(52, universal);
  return b.b;
}

inline std::vector<uint8_t> LyrBytes(const std::string& layer, WRect r, int count) {
  Bytes b(52);
  b.PutText(0, layer).Put32(32, (uint32_t)r.xMin).Put32(36, (uint32_t)r.yMin);
  b.Put32(40, (uint32_t)r.xMax).Put32(44, (uint32_t)r.yMax).Put32(48, (uint32_t)count);
  return b.b;
}

// n summary records, record k at position 100 k with the rect given by rectOf.
template <typename RectOf>
std::vector<uint8_t> SumBytes(int n, RectOf rectOf) {
  Bytes b((size_t)n * 32);
  for (int k = 0; k < n; ++k) {
    WRect r = rectOf(k);
    size_t at = (size_t)k * 32;
    b.Put32(at, (uint32_t)(100 * k)).Put32(at + 4, (uint32_t)r.xMin).Put32(at + 8, (uint32_t)r.yMin);
    b.Put32(at + 12, (uint32_t)r.xMax).Put32(at + 16, (uint32_t)r.yMax);
    b.Put32(at + 20, 0x12345678u).Put32(at + 24, (uint32_t)k).PutText(at + 28, "Road");
  }
  return b.b;
}

inline std::vector<uint8_t> RectsBytes(const std::vector<WRect>& rects) {
  Bytes b;
  for (size_t i = 0; i < rects.size(); ++i) {
    b.Put32(16 * i, (uint32_t)rects[i].xMin).Put32(16 * i + 4, (uint32_t)rects[i].yMin);
    b.Put32(16 * i + 8, (uint32_t)rects[i].xMax).Put32(16 * i + 12, (uint32_t)rects[i].yMax);
  }
  return b.b;
}

inline WRect MakeWRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return WRect{x0, y0, x1, y1}; }

class MapTreeTest : public StoreFileTest {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    root_ =
        std::string(base) + "vldtree" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
    CreateDirectoryA(root_.c_str(), nullptr);
    ASSERT_EQ(GetIDFromDirectory(&programFolder_, root_.c_str(), 1), 1);
    programVolume_ = GetPathVolume(root_.c_str());
    SetProgramFolder(programVolume_, programFolder_);
    SetSingleUser();
    ResetTables();
  }
  void TearDown() override {
    ResetTables();
    RemoveTree(root_);
    StoreFileTest::TearDown();
  }

  static void ResetTables() {
    CloseBufferedFiles();
    InitBufferedFileCache();
    DisposeMapTables();
    DisposeLayerTables();
    SetSettingsDefaults(&EditSettings());
    ResetSettingsRunState(&EditSettings(), 2, 0);
  }

  // An ordinary user whose folder is USERS\JO under the program folder, with its own VIEWS folder.
  void BecomeOrdinaryUser(int access) {
    MakeFolder("USERS");
    MakeFolder("USERS\\JO");
    MakeFolder("USERS\\JO\\VIEWS");
    EditCurrentUser().folder = FolderRef("USERS\\JO\\");
    EditCurrentUser().viewsFolder = FolderRef("USERS\\JO\\VIEWS\\");
    EditCurrentUser().header.access = (int16_t)access;
  }

  // Path of a file under the root ("MAPA\\ROADS.LYR").
  std::string PathOf(const std::string& rel) const { return root_ + rel; }
  void MakeFolder(const std::string& rel) const { CreateDirectoryA(PathOf(rel).c_str(), nullptr); }
  void WriteFile(const std::string& rel, const std::vector<uint8_t>& data) const {
    HANDLE h = CreateFileA(PathOf(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    if (!data.empty()) ::WriteFile(h, data.data(), (DWORD)data.size(), &done, nullptr);
    CloseHandle(h);
  }
  std::vector<uint8_t> ReadFile(const std::string& rel) const {
    std::vector<uint8_t> data;
    HANDLE h = CreateFileA(PathOf(rel).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    DWORD size = GetFileSize(h, nullptr), done = 0;
    data.resize(size);
    if (size) ::ReadFile(h, data.data(), size, &done, nullptr);
    CloseHandle(h);
    return data;
  }
  bool Exists(const std::string& rel) const {
    return GetFileAttributesA(PathOf(rel).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  DirRef FolderRef(const std::string& rel) const {
    DirRef ref = kNoDirRef;
    GetIDFromDirectory(&ref, PathOf(rel).c_str(), 1);
    return ref;
  }

  void WriteLayerList(const std::vector<LayerSpec>& layers) const {
    std::vector<uint8_t> all;
    for (size_t i = 0; i < layers.size(); ++i) {
      std::vector<uint8_t> r = LayerBytes(layers[i], 1000 + (int)i);
      all.insert(all.end(), r.begin(), r.end());
    }
    WriteFile("LAYERS2.VDN", all);
  }

  // A layer file in a map folder: .LYR, the .SUM given and an .OBJ of
  // filler bytes, with the length word of a whole 100-byte object at each
  // 100 k a record may point at (as SumBytes places them), so that the
  // load finds no object cut short.
  void WriteLayerFile(const std::string& folder, const std::string& base, const std::string& layer, WRect bounds,
                      const std::vector<uint8_t>& sum) const {
    int count = (int)(sum.size() / 32);
    WriteFile(folder + base + ".LYR", LyrBytes(layer, bounds, count));
    WriteFile(folder + base + ".SUM", sum);
    std::vector<uint8_t> obj(count * 100 > 64 ? (size_t)count * 100 : 64, 0xAB);
    for (int k = 0; k < count; ++k) {
      uint8_t* p = &obj[(size_t)k * 100];
      p[0] = p[1] = p[2] = 0;
      p[3] = 96;
    }
    WriteFile(folder + base + ".OBJ", obj);
  }

  // The standard tree: three layers, one group, map "Alpha" (MAPA) with a
  // 2,500-object Roads file and its two-block .SM2, map "Beta" (MAPB) with
  // a one-object Places file.
  void BuildStandardTree() {
    WriteLayerList({{"Roads"}, {"Places"}, {"Temporary Layer", 1, 1}});
    WriteFile("GROUPS.VDN", GroupBytes("Transport", "Roads", "Places", 1));
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    WriteLayerFile("MAPA\\", "ROADS", "Roads", MakeWRect(1000, 1000, 9000, 9000),
                   SumBytes(2500, [](int k) { return MakeWRect(1000 + k, 1000, 1001 + k, 1001); }));
    WriteFile("MAPA\\ROADS.SM2", RectsBytes({MakeWRect(1000, 1000, 2000, 1001), MakeWRect(2000, 1000, 3000, 1001)}));
    MakeFolder("MAPB");
    WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta"));
    WriteLayerFile("MAPB\\", "PLACES", "Places", MakeWRect(50000, 50000, 60000, 60000),
                   SumBytes(1, [](int) { return MakeWRect(50000, 50000, 60000, 60000); }));
  }

  void LoadTree() {
    ASSERT_EQ(InitLayers(), 1);
    ASSERT_EQ(InitMaps(), 1);
  }

  std::string root_;
  DirRef programFolder_ = kNoDirRef;
  VolumeIndex programVolume_ = kNoVolume;
};
