/*
 * Writes small list files to a test folder and reads them back through the readers for layers,
 * groups and map names. The cases sit at the edges: partial last records, empty or missing files,
 * and what the output handle holds afterwards. A handle that comes back belongs to the caller, who
 * disposes it. The two list readers differ on an empty file: layers give a null handle, groups a
 * handle of size 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/tables/group_record.h"
#include "store/tables/layer_record.h"
#include "store/tables/list_file_readers.h"
#include "support/store_fixture.h"
#include "support/alert_script.h"

namespace {

// Record i carries its number twice, in the name and as 500 + i at byte 38, so reading "Layer 1"
// with 501 shows that the reader stepped by the right record size.
std::vector<uint8_t> LayerFile(int records, int extra, int size) {
  Bytes b;
  for (int i = 0; i < records; ++i) {
    b.PutText(size * i, "Layer " + std::to_string(i));
    b.Put32(size * i + 38, 500 + i);
  }
  // The last record's writes stop at byte 42, so the file is brought up to whole records plus the
  // extra bytes.
  b.Grow((size_t)(size * records + extra));
  return b.b;
}

class ListFiles : public StoreFileTest {};

}  // namespace

TEST_F(ListFiles, LayerListDropsAPartialLastRecord) {
  struct Case {
    int records, extra, oldForm;
    bool handle;
  } cases[] = {{2, 4, 0, true}, {0, 80, 0, false}, {3, 0, 1, true}, {0, 0, 0, false}};
  for (const Case& c : cases) {
    int size = c.oldForm ? kOldLayerRecordSize : kLayerRecordSize;
    folder_.Write("LAYERS2.VDN", LayerFile(c.records, c.extra, size));
    // A value other than null to start with, so that a null afterwards must have come from the
    // reader.
    Handle h = (Handle)1;
    ASSERT_EQ(ReadLayerVdnFile(0, 0, folder_.File("LAYERS2.VDN").c_str(), c.oldForm, &h), 0);
    if (!c.handle) {
      EXPECT_EQ(h, nullptr);
      continue;
    }
    ASSERT_NE(h, nullptr);
    // The size counts records in memory, not on disk, so the old form gives full LayerRecords too.
    ASSERT_EQ(GetHandleSize(h), c.records * (i32)sizeof(LayerRecord));
    LayerRecord* r = (LayerRecord*)*h;
    EXPECT_STREQ(r[1].name, "Layer 1");
    EXPECT_EQ(r[1].lowScale, 501);
    DisposeHandle(h);
  }
}

TEST_F(ListFiles, MissingListFileIsMinusOne) {
  Handle h = (Handle)1;
  EXPECT_EQ(ReadLayerVdnFile(0, 0, folder_.File("NONE.VDN").c_str(), 0, &h), -1);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(ReadGroupsVdnFile(0, 0, folder_.File("NONE.VDN").c_str(), &h), -1);
}

TEST_F(ListFiles, GroupsFileGivesAHandleEvenWhenEmpty) {
  Bytes b;
  b.PutText(0, "Roads").PutText(32, "Highways").PutText(64, "Streets").Put32(96, 256);
  // 150 bytes hold one whole record and part of a second, which is dropped.
  b.Grow(150);
  folder_.Write("GROUPS.VDN", b.b);
  Handle h = nullptr;
  ASSERT_EQ(ReadGroupsVdnFile(0, 0, folder_.File("GROUPS.VDN").c_str(), &h), 0);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetHandleSize(h), (i32)sizeof(GroupRecord));
  EXPECT_STREQ(((GroupRecord*)*h)->lastLayer, "Streets");
  EXPECT_EQ(((GroupRecord*)*h)->collapsed, 1);
  DisposeHandle(h);
  folder_.Write("GROUPS.VDN", {});
  ASSERT_EQ(ReadGroupsVdnFile(0, 0, folder_.File("GROUPS.VDN").c_str(), &h), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  DisposeHandle(h);
}

TEST_F(ListFiles, MapNameAndCodeFromNameDotMap) {
  Bytes b(56);
  b.PutText(0, "Harbour Town").PutText(46, "VLDX");
  folder_.Write("NAME.MAP", b.b);
  char name[42], code[6];
  ASSERT_EQ(GetMapNameFromNameDotMapFile(folder_.File("NAME.MAP").c_str(), name, code), 0);
  EXPECT_STREQ(name, "Harbour Town");
  EXPECT_STREQ(code, "VLDX");
  // A caller that wants only the name may pass null for the code.
  ASSERT_EQ(GetMapNameFromNameDotMapFile(folder_.File("NAME.MAP").c_str(), name, nullptr), 0);

  folder_.Write("SHORT.MAP", std::vector<uint8_t>(20, 'x'));  // truncated
  AlertScript alerts;
  EXPECT_NE(GetMapNameFromNameDotMapFile(folder_.File("SHORT.MAP").c_str(), name, code), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("GetMapNameFromNameDotMapFile()"), std::string::npos);
  EXPECT_NE(alerts.boxes[0].text.find("SHORT.MAP"), std::string::npos);
}
