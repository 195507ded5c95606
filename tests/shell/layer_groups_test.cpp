// Groups and the layer list's rows over layer tables loaded from a hand-built
// program folder: rows per group shape (damaged ones included), sorting,
// reordering, row moves and group deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/map_table.h"
#include "support/map_tree.h"

namespace {

struct GroupSpec {
  std::string name, first, last;
  int collapsed;
};

class LayerGroupsTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    EditSettings().layerListAlphabetical = 0;
  }
  void TearDown() override {
    DisposeLayerIndex();
    MapTreeTest::TearDown();
  }

  // The layers from LAYERS2.VDN, unlocked; the groups set in memory as
  // given (the load itself mends inconsistent files, see below).
  void Load(const std::vector<std::string>& layers, const std::vector<GroupSpec>& groups) {
    std::vector<LayerSpec> specs;
    for (const auto& name : layers) specs.push_back({name, 0});
    WriteLayerList(specs);
    WriteFile("GROUPS.VDN", {});
    ASSERT_EQ(InitLayers(), 1);
    UnlockAll();
    for (const auto& g : groups) {
      ASSERT_EQ(AddGroup(g.name.c_str()), 0);
      GroupRecord* made = EditGroupAt(GroupCount - 1);
      snprintf(made->firstLayer, 32, "%s", g.first.c_str());
      snprintf(made->lastLayer, 32, "%s", g.last.c_str());
      made->collapsed = g.collapsed;
    }
    InstallGroupHooks();
    SortGroups();
  }
  static void UnlockAll() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
  }

  // "[G]" a group row, ">name" a member, "name" an ungrouped layer.
  static std::string Rows() {
    EXPECT_EQ(CreateLayerIndex(), 0);
    std::string out;
    for (i32 row = 0; row < LayerIndexCount; ++row) {
      const LayerIndexEntry& e = *LayerIndexAt(row);
      if (!out.empty()) out += ",";
      if (e.isGroup)
        out += "[" + std::string(GroupAt(e.index)->name) + "]";
      else
        out += (e.inGroup ? ">" : "") + std::string(LayerAt(e.index)->name);
    }
    return out;
  }
  static std::string Layers() {
    std::string out;
    for (i32 i = 0; i < LayerCount; ++i) out += (i ? "," : "") + std::string(LayerAt(i)->name);
    return out;
  }
  static i32 RowOf(const std::string& text) {
    CreateLayerIndex();
    for (i32 row = 0; row < LayerIndexCount; ++row) {
      if (LayerIndexRowName(row) == text) return row;
    }
    return -1;
  }
};

// The program folder's Temporary Layer comes first when InitLayers adds it,
// so every fixture names it to keep the order under control.
const std::vector<std::string> kSix = {"A", "B", "C", "D", "E", "Temporary Layer"};

TEST_F(LayerGroupsTest, RowsFollowGroupShapes) {
  struct Case {
    std::vector<GroupSpec> groups;
    const char* rows;
  } cases[] = {
      {{}, "A,B,C,D,E,Temporary Layer"},
      {{{"G1", "B", "C", 0}}, "A,[G1],>B,>C,D,E,Temporary Layer"},
      {{{"G1", "B", "C", 1}}, "A,[G1],D,E,Temporary Layer"},
      {{{"G1", "B", "C", 0}, {"Empty", "", "", 0}, {"G2", "D", "D", 1}}, "A,[G1],>B,>C,[G2],E,Temporary Layer,[Empty]"},
      // Damaged records: reversed, missing and overlapping members count as
      // memberless, so every layer keeps exactly one row.
      {{{"Rev", "C", "B", 0}}, "A,B,C,D,E,Temporary Layer,[Rev]"},
      {{{"Gone", "X", "Y", 0}, {"Half", "B", "Y", 0}}, "A,B,C,D,E,Temporary Layer,[Gone],[Half]"},
      {{{"G1", "A", "C", 0}, {"G2", "B", "D", 0}}, "[G1],>A,>B,>C,D,E,Temporary Layer,[G2]"},
  };
  for (const Case& c : cases) {
    Load(kSix, c.groups);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(GroupCount, (i32)c.groups.size()) << "damaged groups are kept, not dropped";
    DisposeLayerTables();
  }
}

// A damaged GROUPS.VDN: the load says so once and keeps every record, the
// inconsistent one without members, so every layer keeps one row.
TEST_F(LayerGroupsTest, DamagedGroupsFileKeepsItsRecordsWithoutMembers) {
  WriteLayerList({{"A", 0}, {"B", 0}, {"C", 0}, {"Temporary Layer", 0, 1}});
  std::vector<uint8_t> file = GroupBytes("Good", "A", "A", 0);
  std::vector<uint8_t> reversed = GroupBytes("Bad", "C", "B", 0);
  file.insert(file.end(), reversed.begin(), reversed.end());
  file.resize(file.size() + 40, 0x5A);  // a torn last record
  WriteFile("GROUPS.VDN", file);
  AlertScript script;
  ASSERT_EQ(InitLayers(), 1);
  EXPECT_EQ(script.boxes.size(), 1u);
  InstallGroupHooks();
  SortGroups();
  EXPECT_EQ(GroupCount, 2);
  EXPECT_EQ(Rows(), "[Good],>A,B,C,Temporary Layer,[Bad]");
}

TEST_F(LayerGroupsTest, AlphabeticalRowsKeepMembersUnderTheirGroup) {
  Load({"Zeta", "beta", "Alpha", "Delta", "Temporary Layer"}, {{"Mid", "beta", "Alpha", 0}});
  EditSettings().layerListAlphabetical = 1;
  EXPECT_EQ(Rows(), "Delta,[Mid],>Alpha,>beta,Temporary Layer,Zeta");
}

TEST_F(LayerGroupsTest, SortGroupsPutsMemberlessLastByName) {
  Load(kSix, {{"Zed", "", "", 0}, {"Late", "D", "E", 0}, {"Abc", "", "", 0}, {"Early", "A", "B", 0}});
  std::vector<std::string> names;
  for (i32 j = 0; j < GroupCount; ++j) names.push_back(GroupAt(j)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Early", "Late", "Abc", "Zed"}));
}

TEST_F(LayerGroupsTest, ReorderLayersMovesARunBeforeTheTarget) {
  struct Case {
    i32 from, to, target;
    const char* layers;
  } cases[] = {
      {3, 4, 0, "D,E,A,B,C,Temporary Layer"},
      {0, 1, 4, "C,D,A,B,E,Temporary Layer"},
      {1, 1, 6, "A,C,D,E,Temporary Layer,B"},
      {2, 3, 2, "A,B,C,D,E,Temporary Layer"},
  };
  for (const Case& c : cases) {
    Load(kSix, {});
    ASSERT_EQ(ReorderLayers(c.from, c.to, c.target), 0);
    EXPECT_EQ(Layers(), c.layers) << c.from << ".." << c.to << " before " << c.target;
    DisposeLayerTables();
  }
}

TEST_F(LayerGroupsTest, RowMovesInDrawOrder) {
  struct Case {
    std::vector<GroupSpec> groups;
    const char* row;
    i32 mode;
    const char* rows;
  } cases[] = {
      // A group moving down past an expanded group lands below its last member.
      {{{"G1", "A", "B", 0}, {"G2", "C", "D", 0}}, "G1", kMoveDown, "[G2],>C,>D,[G1],>A,>B,E,Temporary Layer"},
      {{{"G1", "B", "C", 0}}, "E", kMoveUp, "A,[G1],>B,>C,E,D,Temporary Layer"},
      {{{"G1", "B", "C", 0}}, "D", kMoveUp, "A,D,[G1],>B,>C,E,Temporary Layer"},
      {{{"G1", "B", "C", 0}}, "A", kMoveDown, "[G1],>B,>C,A,D,E,Temporary Layer"},
      {{{"G1", "B", "D", 0}}, "D", kMoveToTop, "A,[G1],>D,>B,>C,E,Temporary Layer"},
      {{{"G1", "B", "D", 0}}, "B", kMoveDown, "A,[G1],>C,>B,>D,E,Temporary Layer"},
      {{{"G1", "B", "D", 0}}, "B", kMoveToBottom, "A,[G1],>C,>D,>B,E,Temporary Layer"},
      {{{"G1", "B", "D", 0}}, "E", kMoveToTop, "E,A,[G1],>B,>C,>D,Temporary Layer"},
      // Out of a group: the layer goes just above it; the only member leaves the group empty but listed.
      {{{"G1", "B", "D", 0}}, "C", kMoveOutOfGroup, "A,C,[G1],>B,>D,E,Temporary Layer"},
      {{{"G1", "C", "C", 0}}, "C", kMoveOutOfGroup, "A,B,C,D,E,Temporary Layer,[G1]"},
  };
  for (const Case& c : cases) {
    Load(kSix, c.groups);
    i32 row = RowOf(c.row);
    ASSERT_GE(row, 0) << c.row;
    ASSERT_TRUE(CanMoveLayerListRow(c.mode, row)) << c.row << " mode " << c.mode;
    ClearLayerListChanged();
    MoveLayerListRow(c.mode, row, nullptr, 0);
    EXPECT_EQ(Rows(), c.rows) << c.row << " mode " << c.mode;
    EXPECT_EQ(LayerListChanged, 1) << "a move is an edit OK must keep: " << c.row << " mode " << c.mode;
    DisposeLayerTables();
  }
}

TEST_F(LayerGroupsTest, MovesThatCannotHappenAreDisabled) {
  Load(kSix, {{"G1", "B", "C", 0}, {"Tail", "Temporary Layer", "Temporary Layer", 0}, {"Empty", "", "", 0}});
  struct Case {
    const char* row;
    i32 mode;
    i32 can;
  } cases[] = {
      {"A", kMoveUp, 0},         {"A", kMoveToTop, 0},     {"B", kMoveUp, 0},         {"C", kMoveDown, 0},
      {"C", kMoveUp, 1},         {"Empty", kMoveUp, 0},    {"Empty", kMoveDown, 0},   {"Tail", kMoveDown, 0},
      {"Tail", kMoveUp, 1},      {"A", kMoveIntoGroup, 1}, {"A", kMoveOutOfGroup, 0}, {"B", kMoveOutOfGroup, 1},
      {"G1", kMoveIntoGroup, 0}, {"G1", kMoveToBottom, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CanMoveLayerListRow(c.mode, RowOf(c.row)), c.can) << c.row << " " << c.mode;
  // A move that cannot happen changes nothing, so OK has nothing to keep.
  const std::string before = Rows();
  for (const Case& c : cases) {
    if (c.can) continue;
    ClearLayerListChanged();
    i32 row = RowOf(c.row);
    EXPECT_EQ(MoveLayerListRow(c.mode, row, nullptr, 0), row) << c.row << " " << c.mode;
    EXPECT_EQ(LayerListChanged, 0) << c.row << " " << c.mode;
  }
  EXPECT_EQ(Rows(), before);
  EditSettings().layerListAlphabetical = 1;
  CreateLayerIndex();
  for (i32 mode : {kMoveToTop, kMoveUp, kMoveDown, kMoveToBottom}) EXPECT_EQ(CanMoveLayerListRow(mode, RowOf("D")), 0);
  EXPECT_EQ(CanMoveLayerListRow(kMoveIntoGroup, RowOf("D")), 1);
}

TEST_F(LayerGroupsTest, PutIntoEmptyGroupMovesLayerToTheEnd) {
  Load(kSix, {{"G1", "B", "C", 0}, {"Empty", "", "", 0}});
  i32 empty = -1;
  for (i32 j = 0; j < GroupCount; ++j)
    if (std::string(GroupAt(j)->name) == "Empty") empty = j;
  i32 target = PutLayerIntoGroup(0, empty);
  EXPECT_EQ(target, LayerCount);
  ReorderLayers(0, 0, target);
  SortGroups();
  EXPECT_EQ(Rows(), "[G1],>B,>C,D,E,Temporary Layer,[Empty],>A");
  // Into a group with members: just above its first member.
  PutLayerIntoGroup(3, 0);  // E into G1
  ReorderLayers(3, 3, 0);
  SortGroups();
  EXPECT_EQ(Rows(), "[G1],>E,>B,>C,D,Temporary Layer,[Empty],>A");
}

TEST_F(LayerGroupsTest, RenamingAnEndMemberKeepsTheGroup) {
  Load(kSix, {{"G1", "B", "D", 0}});
  snprintf(EditLayerAt(1)->name, 32, "Bee");
  RenameLayerInGroups("b", "Bee");
  snprintf(EditLayerAt(3)->name, 32, "Dee");
  RenameLayerInGroups("D", "Dee");
  EXPECT_EQ(Rows(), "A,[G1],>Bee,>C,>Dee,E,Temporary Layer");
}

TEST_F(LayerGroupsTest, RememberedRowSurvivesRebuilds) {
  Load(kSix, {{"G1", "B", "C", 0}});
  RememberLayerListRow(RowOf("C"));
  EditGroupAt(0)->collapsed = 1;
  CreateLayerIndex();
  EXPECT_EQ(RememberedLayerListRow(), -1) << "a hidden member cannot be selected";
  RememberLayerListRow(RowOf("G1"));
  EditSettings().layerListAlphabetical = 1;
  CreateLayerIndex();
  EXPECT_EQ(RememberedLayerListRow(), RowOf("G1"));
}

// Deleting a group takes its members that hold nothing and that Delete may
// remove; members with objects, on locked maps and the Temporary Layer stay.
TEST_F(LayerGroupsTest, DeleteGroupKeepsMembersItMayNotDelete) {
  WriteLayerList({{"A", 0}, {"Roads", 0}, {"Locked", 0}, {"Empty", 0}, {"Temporary Layer", 0, 1}, {"Z", 0}});
  WriteFile("GROUPS.VDN", GroupBytes("G", "Roads", "Temporary Layer", 0));
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  WriteLayerFile("MAPA\\", "ROADS", "Roads", MakeWRect(1000, 1000, 9000, 9000),
                 SumBytes(1, [](int) { return MakeWRect(1000, 1000, 2000, 2000); }));
  MakeFolder("MAPL");
  WriteFile("MAPL\\NAME.MAP", NameDotMapBytes("Shut"));
  WriteLayerFile("MAPL\\", "LOCKED", "Locked", MakeWRect(1000, 1000, 9000, 9000), {});
  LoadTree();
  UnlockAll();
  EditSettings().EditPermission = 1;
  EditMapAt(MapNameToIndex("Shut"))->locked = 1;
  InstallGroupHooks();
  SortGroups();
  ASSERT_EQ(GroupCount, 1);
  ASSERT_EQ(DeleteGroup(0), 0);
  EXPECT_EQ(GroupCount, 0);
  EXPECT_EQ(Layers(), "A,Roads,Locked,Temporary Layer,Z");
  EXPECT_EQ(DeleteGroup(0), -1);
}

}  // namespace
