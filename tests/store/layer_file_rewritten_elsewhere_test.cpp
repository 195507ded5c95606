// A layer file that another program rewrites while the program has its
// files closed (as the idle step leaves them) is read again before the next
// creation counts into its .LYR: with fewer objects and with more on the
// disk than the program last knew, the .LYR after the creation counts the
// live records of the .SUM, the new object among them.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "support/file_change_faults.h"
#include "support/two_maps.h"

namespace {

class LayerFileRewrittenElsewhere : public TwoMapTest, public ::testing::WithParamInterface<i32> {
 protected:
  void SetUp() override {
    TwoMapTest::SetUp();
    MakeTwoMaps({{"Trees", 0}});
    trees_ = LayerNameToID("Trees");
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    TwoMapTest::TearDown();
  }

  // Points k along a diagonal, the position or -1.
  i32 CreatePoint(i32 map, const char* name, i32 k) {
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = trees_;
    p.type = kObjectPoint;
    p.prefix = "";
    p.name = name;
    i32 x = 100000000 + 1000 * k, y = 40000000 + 500 * k;
    p.rect = WRect{y, x, y, x};
    return CreateTestObject(p).position;
  }

  std::string PathIn(i32 map, const char* extension) {
    i32 mi = MapIDToIndex(map);
    i32 fi = LayerIDToFileIndex(mi, trees_);
    return fi < 0 ? "" : Folder(map) + LayerFileAt(mi, fi)->baseName + extension;
  }

  i32 trees_ = 0;
};

}  // namespace

// Alpha's Trees holds 7 objects; the other program leaves fewer or more
// there, written as Beta's Trees are and copied over Alpha's files.
TEST_P(LayerFileRewrittenElsewhere, ACreationCountsTheObjectsOnTheDiskNotThoseLastKnown) {
  const i32 elsewhere = GetParam();
  for (i32 k = 0; k < 7; ++k) ASSERT_GE(CreatePoint(alpha_, "Oak", k), 0);
  for (i32 k = 0; k < elsewhere; ++k) ASSERT_GE(CreatePoint(beta_, "Elm", k), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  for (const char* extension : {".LYR", ".SUM", ".OBJ"})
    WriteFile(PathIn(alpha_, extension), ReadFile(PathIn(beta_, extension)));

  ASSERT_GE(CreatePoint(alpha_, "Ash", 20), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);

  const FolderImage image = TakeFolderImage(PathOf(""));
  EXPECT_EQ(DescribeLayerFileFaults(image), "");
  EXPECT_EQ(ImageBE32(image.at(PathIn(alpha_, ".LYR")), 48), (uint32_t)elsewhere + 1);
  const i32 mi = MapIDToIndex(alpha_);
  EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, trees_))->objectCount, elsewhere + 1);
  // The new object went in beside the other program's, none of Alpha's own.
  const std::string& obj = image.at(PathIn(alpha_, ".OBJ"));
  EXPECT_NE(obj.find("Ash"), std::string::npos);
  EXPECT_EQ(obj.find("Oak"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FewerAndMore, LayerFileRewrittenElsewhere, ::testing::Values(6, 9));
