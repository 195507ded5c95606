/*
 * Checks how the cache of open layer files hands out its slots, using one map with six layer files
 * against the five slots for object files. The file asked for last is in slot 0, and a counter,
 * the rotor, names the slot to give up when all are busy. Each test first calls
 * BuildSixLayerFiles, which leaves the cache empty, and then asks for files and looks at the slots
 * directly. The AlertScript is set up before that, so it also receives what the load reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"

namespace {

class FileCache : public MapTreeTest {
 protected:
  // One map "Many" with layer files L1..L6, then an empty cache.
  void BuildSixLayerFiles() {
    std::vector<LayerSpec> layers;
    for (int i = 1; i <= 6; ++i) layers.push_back({"L" + std::to_string(i)});
    layers.push_back({"Temporary Layer", 1, 1});
    WriteLayerList(layers);
    MakeFolder("MANY");
    WriteFile("MANY\\NAME.MAP", NameDotMapBytes("Many"));
    for (int i = 1; i <= 6; ++i)
      WriteLayerFile("MANY\\", "L" + std::to_string(i), "L" + std::to_string(i), MakeWRect(1, 1, 2, 2),
                     SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
    LoadTree();
    ASSERT_EQ(MapAt(0)->layerFileCount, 6);
    // Whatever the load left open is closed before the slots are reset.
    ASSERT_EQ(CloseBufferedFiles(), 0);
    InitBufferedFileCache();
  }
  // A slot without a file gives -1.
  static i32 ObjSlotLayer(int slot) { return BufferedFileCache.obj.slot[slot].layerID; }
  // With null for the last two arguments the first two are indexes, here map 0 and a file index.
  // With pointers they are IDs, and the indexes found are returned through the pointers.
  static i32 Allocate(int fileIndex, i32 size = kShrunkCacheBuffer) {
    return AllocateSpaceForFile(0, fileIndex, kObjFileType, size, nullptr, nullptr);
  }
};

TEST_F(FileCache, BusySlotsAreReusedInRotation) {
  AlertScript alerts;
  BuildSixLayerFiles();
  for (int f = 0; f < 5; ++f) ASSERT_EQ(Allocate(f), 0);
  for (int s = 0; s < 5; ++s) EXPECT_NE(ObjSlotLayer(s), -1);
  // With every slot busy, each file not yet open takes the slot the
  // counter names: 0, 1, 2, 3, 4, 0; the file that was there is closed.
  for (int round = 0; round < 6; ++round) {
    int absent = -1;
    for (int f = 0; f < 6 && absent < 0; ++f) {
      bool open = false;
      for (int s = 0; s < 5; ++s) open |= ObjSlotLayer(s) == LayerFileAt(0, f)->layerID;
      if (!open) absent = f;
    }
    ASSERT_GE(absent, 0);
    // Read before the call, which changes the slots.
    i32 evicted = ObjSlotLayer(round % 5);
    ASSERT_EQ(Allocate(absent), 0);
    // The newcomer ends in slot 0 even when the counter named another slot, as in round 1, where
    // the file in slot 1 is closed.
    EXPECT_EQ(ObjSlotLayer(0), LayerFileAt(0, absent)->layerID);
    for (int s = 0; s < 5; ++s) EXPECT_NE(ObjSlotLayer(s), evicted) << "round " << round;
    EXPECT_EQ(BufferedFileCache.obj.rotor, (round + 1) % 5);
  }
}

// Asking for a file that is already open swaps two slots whole. The unchanged ref shows that the
// file was moved and not reopened, and the rotor stays put because nothing was closed.
TEST_F(FileCache, AFileInAnotherSlotTradesPlacesWithSlotZero) {
  AlertScript alerts;
  BuildSixLayerFiles();
  for (int f = 0; f < 5; ++f) ASSERT_EQ(Allocate(f), 0);
  i32 inSlot3 = ObjSlotLayer(3), inSlot0 = ObjSlotLayer(0);
  FileRef ref3 = BufferedFileCache.obj.slot[3].file.ref;
  i32 fileIndex = LayerIDToFileIndex(0, inSlot3);
  ASSERT_EQ(Allocate(fileIndex), 0);
  EXPECT_EQ(ObjSlotLayer(0), inSlot3);
  EXPECT_EQ(BufferedFileCache.obj.slot[0].file.ref, ref3);  // not opened again
  EXPECT_EQ(ObjSlotLayer(3), inSlot0);
  EXPECT_NE(BufferedFileCache.obj.slot[3].file.ref, 0);  // still open
  EXPECT_EQ(BufferedFileCache.obj.rotor, 0);
}

TEST_F(FileCache, BufferSizeFollowsTheAskAndTheFileLength) {
  AlertScript alerts;
  BuildSixLayerFiles();
  WriteFile("MANY\\L1.OBJ", std::vector<uint8_t>(300, 1));
  WriteFile("MANY\\L2.OBJ", std::vector<uint8_t>(250000, 2));
  // A negative ask is an upper limit, cut to the file's length: -500 gives 300 for the 300-byte
  // file, -2000 gives 2000 for the long one. A positive ask is taken as it is, even beyond the
  // file's end.
  struct {
    int file;
    i32 ask;
    i32 buffer;
  } cases[] = {{0, -500, 300}, {1, 0, 100000}, {1, -2000, 2000}, {0, 4096, 4096}};
  for (auto c : cases) {
    ASSERT_EQ(Allocate(c.file, c.ask), 0);
    EXPECT_EQ(CurrentObjFile()->bufferSize, c.buffer) << c.ask;
  }
  // Every slot but the current one is cut back before the next allocation.
  ASSERT_EQ(Allocate(1, 0), 0);
  ASSERT_EQ(Allocate(2, 1024), 0);
  ASSERT_EQ(Allocate(3, 1024), 0);
  for (int s = 1; s < 5; ++s) EXPECT_LE(BufferedFileCache.obj.slot[s].file.bufferSize, 1024);
}

TEST_F(FileCache, OutOfRangeIndexesAndUnknownIDsAreRefused) {
  AlertScript alerts;
  BuildSixLayerFiles();
  // The four refused calls must add one message each, so those already shown are counted first.
  size_t shownBefore = alerts.boxes.size() + alerts.barTexts.size();  // the load's own messages
  EXPECT_EQ(AllocateSpaceForFile(5, 0, kObjFileType, 0, nullptr, nullptr), -1);
  EXPECT_EQ(AllocateSpaceForFile(0, 6, kObjFileType, 0, nullptr, nullptr), -1);
  i32 m = -1, f = -1;
  EXPECT_EQ(AllocateSpaceForFile(4242, 1000, kObjFileType, 0, &m, &f), -1);
  EXPECT_EQ(AllocateSpaceForFile(MapAt(0)->mapID, 4242, kObjFileType, 0, &m, &f), -1);
  EXPECT_EQ(alerts.boxes.size() + alerts.barTexts.size() - shownBefore, 4u);
  EXPECT_EQ(alerts.boxes[0].text, "mIndex out of range in AllocateSpaceForFile");
  EXPECT_EQ(AllocateSpaceForFile(MapAt(0)->mapID, LayerFileAt(0, 4)->layerID, kSumFileType, 0, &m, &f), 0);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(f, 4);
}

}  // namespace
