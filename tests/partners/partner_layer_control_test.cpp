// CTRL from the test partner: the <n>.IDS of the layer file's objects in
// view, the control fields it leaves, the files removed when control ends
// (OFF, a later CTRL, the partner's goodbye, its map's removal), and the
// drawing's slot lookup.
#include <gtest/gtest.h>

#include <string>

#include "partner_map_fixture.h"
#include "partners/commands/layer_control.h"
#include "partners/friend_list.h"
#include "render/set_view.h"
#include "render/view.h"

namespace {

class PartnerControl : public PartnerMapTest {
 protected:
  // Numbers are reset so that the first CTRL of each test gets 1, which the expected file names
  // rely on. The one partner added here is the index 0 later found in controllingPartner.
  void SetUp() override {
    PartnerMapTest::SetUp();
    InstallLayerControlHooks();
    StartLayerControl();
    ResetControlNumbers();
    AddPartner("PART", "PRTC");
    // World coordinates are millionths of a degree, offset to stay positive: x is 180000000 plus
    // the longitude, y is 90000000 plus the latitude. Longitude -123 becomes 57000000 and latitude
    // 37 becomes 127000000, so the view spans one degree each way.
    SetViewWRect(WRect{180000000 - 123000000, 90000000 + 37000000, 180000000 - 122000000, 90000000 + 38000000}, 1, 1,
                 0);  // around the harbour
  }
  // Controls are ended before the base fixture takes down the maps and folder they refer to.
  void TearDown() override {
    ClearAllLayerFileControls();
    PartnerMapTest::TearDown();
  }
  // The map and layer must both exist, as neither lookup is checked. Tests call it again after a
  // request to read the record's present state.
  LayerFileRecord* Controlled(const char* map, const char* layer) {
    i32 m = MapNameToIndex(map);
    return EditLayerFileAt(m, LayerIDToFileIndex(m, LayerNameToID(layer)));
  }
  std::string Friends(const std::string& name) { return Folder() + "FRIENDS\\" + name; }
  bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(PartnerControl, OnWritesTheIDsInViewAndOffEndsTheControl) {
  EXPECT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Roads|MODE=on"), Reply("CTL!", "PATH|" + Friends("1.IDS")));
  EXPECT_EQ(ReadText(Friends("1.IDS")), "33B2C8A1000A0002") << "the lot lies outside the view";
  LayerFileRecord* roads = Controlled("Harbor", "Roads");
  EXPECT_EQ(roads->controlNumber, 1);
  EXPECT_EQ(roads->controllingPartner, 0);
  // Plain ON records the current view as the bounds of the control; ON2 uses the rectangle in VIEW
  // instead.
  EXPECT_TRUE(EqualWRects(roads->controlBounds, CurrentView));

  // The .TDO file is planted by hand to show that ending a control removes it along with the .IDS
  // file of the same number.
  WriteText("FRIENDS\\1.TDO", "00000");
  EXPECT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Roads|MODE=ON"), Reply("CTL!", "PATH|" + Friends("2.IDS")));
  EXPECT_FALSE(Exists(Friends("1.IDS")) || Exists(Friends("1.TDO"))) << "a later CTRL ends the first";
  EXPECT_EQ(Controlled("Harbor", "Roads")->controlNumber, 2);

  EXPECT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Roads|MODE=OFF"), "none");
  EXPECT_FALSE(Exists(Friends("2.IDS")));
  EXPECT_EQ(Controlled("Harbor", "Roads")->controlNumber, 0);
  EXPECT_EQ(Controlled("Harbor", "Roads")->controllingPartner, -1);
  // The two ON requests took 1 and 2 and the OFF took 3, which leaves 4 as the next number.
  EXPECT_EQ(NextControlNumber, 4) << "OFF takes a number too";
}

TEST_F(PartnerControl, On2CoversTheViewGivenAndBadRequestsTakeNoControl) {
  EXPECT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Sites|MODE=ON2|VIEW=34.0 -119.0 35.0 -118.0"),
            Reply("CTL!", "PATH|" + Friends("1.IDS")));
  // No object of the layer lies in the requested view, yet the control is taken and its file is
  // written empty.
  EXPECT_EQ(ReadText(Friends("1.IDS")), "");
  // VIEW gives latitude before longitude, while a WRect starts with x. So "34.0 -119.0" becomes x
  // 61000000 and y 124000000.
  WRect want = {180000000 - 119000000, 90000000 + 34000000, 180000000 - 118000000, 90000000 + 35000000};
  EXPECT_TRUE(EqualWRects(Controlled("Harbor", "Sites")->controlBounds, want));

  AlertScript script;
  // In order: an unknown map, an unknown layer, three numbers instead of four, a latitude beyond
  // 90, a value that is no number, and no VIEW at all. Each is answered with an empty PATH.
  const char* bad[] = {
      "MAPN=Nowhere|LAYR=Sites|MODE=ON",
      "MAPN=Harbor|LAYR=Rivers|MODE=ON",
      "MAPN=Harbor|LAYR=Roads|MODE=ON2|VIEW=34 -119 35",
      "MAPN=Harbor|LAYR=Roads|MODE=ON2|VIEW=34 -119 95 -118",
      "MAPN=Harbor|LAYR=Roads|MODE=ON2|VIEW=34 -119 35 nan",
      "MAPN=Harbor|LAYR=Roads|MODE=ON2",
  };
  for (const char* keys : bad) {
    EXPECT_EQ(Ask("CTRL", keys), Reply("CTL!", "PATH|")) << keys;
    EXPECT_EQ(Controlled("Harbor", "Roads")->controlNumber, 0) << keys;
  }
  EXPECT_EQ(script.boxes.size(), 1u) << "only the missing VIEW";
}

TEST_F(PartnerControl, GoodbyeAndRemovedMapsEndTheirControlsAndSlotsAreFound) {
  EXPECT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Roads|MODE=ON"), Reply("CTL!", "PATH|" + Friends("1.IDS")));
  EXPECT_EQ(Ask("CTRL", "MAPN=Inland|LAYR=Sites|MODE=ON"), Reply("CTL!", "PATH|" + Friends("2.IDS")));
  // Called directly with the map's ID, this must end the control on Inland and leave the one on
  // Harbor with its number and file.
  ClearMapControls(MapNameToID("Inland"));
  EXPECT_EQ(Controlled("Inland", "Sites")->controlNumber, 0);
  EXPECT_FALSE(Exists(Friends("2.IDS")));
  EXPECT_EQ(Controlled("Harbor", "Roads")->controlNumber, 1);

  EXPECT_EQ(Ask("BYE ", ""), "none");
  EXPECT_EQ(Controlled("Harbor", "Roads")->controlNumber, 0) << "the controlling partner said goodbye";
  EXPECT_FALSE(Exists(Friends("1.IDS")));

  // The slot is filled and claimed by hand under -7, a number CTRL does not give out here since it
  // counts up from 1. Lookup goes by that number: -7 finds slot 3 and -8 gives -1.
  FillControlSlot(3, MyNewHandle(8), nullptr);
  ClaimControlSlot(3, -7);
  LayerControlSlotView view = {};
  EXPECT_EQ(FindLayerControlSlot(-7, &view), 3);
  EXPECT_EQ(view.ids, LayerControlSlots[3].ids);
  EXPECT_EQ(FindLayerControlSlot(-8, &view), -1);
  LayerFileRecord* roads = Controlled("Harbor", "Roads");
  // Goodbye left this record at 0, so it is given the slot's number by hand; clearing the control
  // must then release the slot with the same number.
  roads->controlNumber = -7;
  ClearLayerFileControl(roads);
  EXPECT_EQ(LayerControlSlots[3].ids, nullptr) << "the slot is freed";
  EXPECT_EQ(LayerControlSlots[3].controlNumber, 0);

  // No control owns these two files, so it is the repeated start-up calls that must clear them
  // from FRIENDS.
  WriteText("FRIENDS\\9.IDS", "x");
  WriteText("FRIENDS\\9.TDO", "x");
  InstallLayerControlHooks();
  StartLayerControl();
  EXPECT_FALSE(Exists(Friends("9.IDS")) || Exists(Friends("9.TDO"))) << "leftovers of an earlier run";
}

}  // namespace
