// SHOW from the test partner: object lines queued for showing with their
// zoom and select modes, the not-found alerts, CTRL and RGBCONTROL taking
// over a layer file's drawing (memory slot or <n>.TDO), the RGBCONTROL
// format refusals and UPDATE's YROD.
#include <gtest/gtest.h>

#include <string>

#include "exchange/search/show_on_map.h"
#include "partner_map_fixture.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/show_command.h"
#include "render/draw_state.h"
#include "render/set_view.h"

namespace {

i32 sCutoff = 4000, sFromMemory = 1, sWriteList = 0;

class PartnerShow : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    StartLayerControl();
    NextControlNumber = 1;
    sCutoff = 4000;
    sFromMemory = 1;
    sWriteList = 0;
    ShowSettings settings = {&sCutoff, &sFromMemory, &sWriteList};
    InstallShowSettings(&settings);
    DrawSuspendCount = 0;
    SetViewWRect(WRect{57000000, 127000000, 58000000, 128000000}, 1, 1, 0);
  }
  void TearDown() override {
    ClearAllLayerFileControls();
    InstallShowSettings(nullptr);
    ForgetPendingObjects();
    PartnerMapTest::TearDown();
  }
  LayerFileRecord* File(const char* map, const char* layer) {
    i32 m = MapNameToIndex(map);
    return LayerFileAt(m, LayerIDToFileIndex(m, LayerNameToID(layer)));
  }
};

const char kStreet[] = "33B2C8A1000A0002^tRoads^tHarbor";
const char kLot[] = "33B2C8A1000A0004^tRoads^tHarbor";
const char kFarm[] = "33B2C8A1000A0009^tSites^tInland";

TEST_F(PartnerShow, OptionsGiveTheZoomAndSelectModes) {
  struct {
    const char* options;
    i32 emptyView;
    i16 zoom, select;
  } cases[] = {
      {"", 0, kZoomShow, kSelectLeave},
      {"", 1, kZoomFit, kSelectLeave},
      {"NOSELECT", 0, kZoomShow, kSelectLeave},
      {"SELECT", 0, kZoomShow, kSelectReplace},
      {"YESSELECT NOSELECT", 0, kZoomShow, kSelectReplace},
      {"NEVERZOOM SAMEVIEW", 0, kZoomNone, kSelectLeave},
      {"YESZOOM", 0, kZoomFit, kSelectLeave},
      {"NEVERZOOM", 0, kZoomCentre, kSelectLeave},
  };
  for (const auto& c : cases) {
    i16 zoom = 0, select = 0;
    ShowModesFromOptions(c.options, c.emptyView, &zoom, &select);
    EXPECT_EQ(zoom, c.zoom) << c.options;
    EXPECT_EQ(select, c.select) << c.options;
  }
}

TEST_F(PartnerShow, LinesAreQueuedAndTheMissingAreNamed) {
  AlertScript script;
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kStreet + "^r^n" + kLot + "^r" + kStreet + "^r^r|OPTN=SELECT"), "none");
  EXPECT_TRUE(script.boxes.empty()) << "a duplicate line counts again";
  EXPECT_EQ(CountPendingObjects(), 2);
  EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);
  EXPECT_EQ(File("Harbor", "Roads")->controlNumber, 0) << "no CTRL, no control";

  struct {
    std::string list;
    std::string options;
    std::string alert;
  } cases[] = {
      {std::string(kStreet) + "^rFFFFFFFFFFFFFFFF^tRoads^tHarbor", "",
       "One or more of the objects to be shown were not found."},
      {std::string(kStreet) + "^rFFFFFFFFFFFFFFFF^tRoads^tHarbor", "NONOTFOUNDALERT", ""},
      {std::string(kFarm) + "^r33B2C8A1000A0001^tSites^t%s%n Harbour", "",
       "One or more objects could not be shown because the map %s%n Harbour is not present."},
      {"33B2C8A1000A0009^tSites^tHarbor", "ANYMAP", ""},
  };
  for (const auto& c : cases) {
    script.boxes.clear();
    EXPECT_EQ(Ask("SHOW", "LST2=" + c.list + "|OPTN=" + c.options), "none") << c.list;
    if (c.alert.empty()) {
      EXPECT_TRUE(script.boxes.empty()) << c.list;
    } else {
      ASSERT_EQ(script.boxes.size(), 1u) << c.list;
      EXPECT_EQ(script.boxes[0].text, c.alert);
    }
  }
}

TEST_F(PartnerShow, ControlOfOneLayerFileGoesToASlotOrToItsTDO) {
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "|OPTN=CTRL"), "none");
  LayerFileRecord* roads = File("Harbor", "Roads");
  EXPECT_EQ(roads->controlNumber, -1);
  EXPECT_TRUE(EqualWRects(roads->controlBounds, WorldWRect));
  LayerControlSlotView slot = {};
  ASSERT_GE(FindLayerControlSlot(-1, &slot), 0);
  ASSERT_NE(slot.ids, nullptr);
  EXPECT_EQ(GetHandleSize(slot.ids), 8);
  ASSERT_NE(slot.entries, nullptr);
  EXPECT_EQ(std::string(*slot.entries + 20, 5), "XXXXX");

  sCutoff = 0;  // every list to the file
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "|OPTN=CTRL"), "none");
  EXPECT_EQ(roads->controlNumber, 2);
  EXPECT_LT(FindLayerControlSlot(-1, &slot), 0) << "the earlier slot is freed";
  EXPECT_EQ(ReadText(Folder() + "FRIENDS\\2.TDO"), "00000XXXXX") << "one code per record, street then lot";

  AlertScript script;
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "^r" + kFarm + "|OPTN=CTRL"), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text,
            "Note: The CTRL parameter is being ignored because the objects are on more than one layer/map.");
  EXPECT_EQ(CountPendingObjects(), 2);
}

TEST_F(PartnerShow, RGBControlCodesItsLinesAndRefusesOtherShapes) {
  EXPECT_EQ(Ask("SHOW", "LST2=0000000000000000^tRoads^tHarbor^r33B2C8A1000A0002^tX255000128^r|OPTN=RGBCONTROL"),
            "none");
  LayerControlSlotView slot = {};
  ASSERT_GE(FindLayerControlSlot(File("Harbor", "Roads")->controlNumber, &slot), 0);
  char code[5];
  MakeRGBDrawCode(code, 'X', 255, 0, 128);
  ASSERT_NE(slot.entries, nullptr);
  EXPECT_EQ(std::string(*slot.entries + 20, 5), std::string(code, 5));
  EXPECT_EQ(CountPendingObjects(), 1);

  AlertScript script;
  const char* bad[][2] = {
      {"0000000000000000^tRoads^tHarbor", "LST2 param must have more than 1 line"},
      {"0000000000000000^tRoads^tHarbor^r33B2C8A1000A0002^tX25500012^r",
       "LST2 param does not have tab char and return char where expected in second line"},
      {"0000000000000000^tRoads^tHarbor^r33B2C8A1000A0002^tX255000128^r33B2C8A1000A0004^tX2550001^r",
       "LST2 param does not have 28 chars for subsequent lines as expected"},
      {"0000000000000000^tRoads^tHarbor^r33B2C8A1000A0002^tX25a000128^r",
       "LST2 param does not have 28 chars for subsequent lines as expected"},
  };
  for (const auto& b : bad) {
    script.boxes.clear();
    ForgetPendingObjects();
    EXPECT_EQ(Ask("SHOW", std::string("LST2=") + b[0] + "|OPTN=RGBCONTROL"), "none") << b[0];
    ASSERT_EQ(script.boxes.size(), 1u) << b[0];
    EXPECT_EQ(script.boxes[0].text, b[1]);
    EXPECT_EQ(CountPendingObjects(), 0) << b[0];
  }
}

TEST_F(PartnerShow, UpdateAnswersMYODAndBadFilesShowNothing) {
  ObjectRef lot = Find("33B2C8A1000A0004");
  ASSERT_EQ(AddSelectedObject(lot.mapID, lot.layerID, lot.position), 1);
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kStreet + "|OPTN=UPDATE SELECTED"),
            Reply("YROD", "NUM |1|LST2|33B2C8A1000A0004\tRoads\tHarbor^r^n|TYPE|MYOD"));

  AlertScript script;
  ForgetPendingObjects();
  for (const std::string& path : {std::string("NUL"), In("lines.txt") + ":s", Folder()}) {
    EXPECT_EQ(Ask("SHOW", "FILE=" + path), "none") << path;
    EXPECT_EQ(CountPendingObjects(), 0) << path;
  }
  WriteText("lines.txt", "33B2C8A1000A0004\tRoads\tHarbor\r\n");
  EXPECT_EQ(Ask("SHOW", "FILE=" + In("lines.txt")), "none");
  EXPECT_EQ(CountPendingObjects(), 1);
}

}  // namespace
