// Requests the partner may not carry out, from the test partner over the
// real library, on maps as start-up leaves them (every layer locked by the
// program): each request gets the answer its code defines, carrying the
// failure, the map files stay byte for byte, and the user reads the refusal
// once in the message bar, with no box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "exchange/import/import_store.h"
#include "partner_map_fixture.h"
#include "partners/commands/import_commands.h"
#include "render/draw_state.h"
#include "store/tables/layer_lock.h"

namespace {

const char kLot[] = "33B2C8A1000A0004";  // a RECT on Roads, Harbor
const char kStation[] = "33B2C8A1000A0001";  // a POINT on Sites, Harbor
// One POINT on a new layer "Wells", in the version 1 form ("^r" for CR).
const char kWellText[] =
    "1^r*3 Wells  ^r0000000000000001 3 3 38.5, 122.25, 38.5, 122.25, 15 0 0 0 -1 -1 -1 51 Well A^r a^r b^r c^r d^r e^r "
    "f^r g^r";
// The same point on the program's own layer Roads.
const char kRoadText[] =
    "1^r*3 Roads^r0000000000000001 3 3 38.5, 122.25, 38.5, 122.25, 15 0 0 0 -1 -1 -1 51 Mile 4^r a^r b^r c^r d^r e^r "
    "f^r g^r";

class PartnerRefusals : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    ResetDrawSuspension();
    InstallPartnerImportRights();  // as the program's start-up does
    LockLayersAsStartUpDoes();
    harbor_ = EditMapAt(MapNameToIndex("Harbor"));
  }
  void TearDown() override {
    InstallSenderRightsProc(nullptr);
    ResetDrawSuspension();
    PartnerMapTest::TearDown();
  }
  static void LockLayersAsStartUpDoes() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnLocked;
  }
  static i32 Times(const std::vector<std::string>& texts, const std::string& text) {
    return (i32)std::count(texts.begin(), texts.end(), text);
  }
  // The message-bar texts but the empty ones the program clears the bar with.
  static std::vector<std::string> Said(const AlertScript& script) {
    std::vector<std::string> said;
    for (const std::string& t : script.barTexts)
      if (!t.empty()) said.push_back(t);
    return said;
  }
  MapRecord* harbor_ = nullptr;
};

struct Rung {
  const char* rung;
  std::function<void(MapRecord*)> set;
  const char* told;  // the message bar's line
};

// The map-wide rungs: each refuses every kind of change on Harbor.
const Rung kMapRungs[] = {
    {"browse-only user", [](MapRecord*) { EditSettings().EditPermission = 0; },
     "A partner's request was refused: you do not have edit-level permission."},
    {"locked map", [](MapRecord* m) { m->locked = 1; }, "A partner's request was refused: the map \"Harbor\" is locked."},
    {"indexed map", [](MapRecord* m) { m->indexed = 1; },
     "A partner's request was refused: the map \"Harbor\" is an indexed map or CDMap."},
    {"another partner's map that says no",
     [](MapRecord* m) {
       strcpy(m->code, "OTHR");
       for (i16& p : m->permissions) p = 1;
     },
     "A partner's request was refused: the application associated with the map \"Harbor\" does not allow it."},
};

TEST_F(PartnerRefusals, EveryRefusedRequestIsAnsweredAsItsCodeDefinesAndToldOnce) {
  struct Request {
    const char* code;
    std::string keys;
    std::string reply;  // "none" for the codes without an answer
  } requests[] = {
      {"IMPT", std::string("MAP_=Harbor|SHOW=N|TEXT=") + kWellText, Reply("OBID", "IDS ||LST2|")},
      {"NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard", "none"},
      {"DELO", std::string("LST2=") + kLot + "^tRoads^tHarbor^r^n" + kStation + "^tSites^tHarbor", "none"},
      {"DELO", std::string("LAYR=Roads|MAP_=Harbor|IDS_=") + kLot, "none"},
      {"NBH?", std::string("OBJ1=") + kStation + "^tSites^tHarbor|LYR2=Sites|MAP2=Harbor|RAD_=1|SHOW=N",
       Reply("NBH!", "OBJ2|")},
      {"DLOV", "LAYR=Roads|MAP_=Harbor|OPTN=REMOVELAYER", "none"},
  };
  for (const Rung& rung : kMapRungs) {
    for (const Request& r : requests) {
      SCOPED_TRACE(std::string(rung.rung) + ", " + r.code + " " + r.keys);
      rung.set(harbor_);
      CloseBufferedFiles();
      auto before = MapFiles();
      AlertScript script;
      EXPECT_EQ(Ask(r.code, r.keys, 2000), r.reply);
      CloseBufferedFiles();
      EXPECT_TRUE(MapFiles() == before) << "the map files are as they were";
      EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
      auto said = Said(script);
      EXPECT_EQ(said.size(), 1u);
      EXPECT_EQ(Times(said, rung.told), 1) << (said.empty() ? "" : said[0]);
      RestoreOrdinaryMap(harbor_);
      LockLayersAsStartUpDoes();
    }
  }
}

// What needs edit permission whatever the map: layer settings, new
// overlays and file imports.
TEST_F(PartnerRefusals, ABrowseOnlyUserRefusesLayerSettingsOverlaysAndFileImports) {
  WriteText("well.QIE",
            "7 \"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2 \"\" \"Well C\" 0 \"Sites\" \"Harbor\" POINT "
            "\"33B2C8A1000A00C1\" 0 \"X00\" 0 ONLY 0 RED 1 LANDMARK -122.3 37.7\r\n");
  struct {
    const char* code;
    std::string keys, reply;
  } requests[] = {
      {"SLAT", "NAME=Roads|ATBS=APPOWNED LOCKEDNO", "none"},
      {"MKOV", "NAME=Routes", Reply("OVL!", "ANSR|N|OVID||ATBS|")},
      {"IMP2", "FILE=" + In("well.QIE") + "|FRWD=N", Reply("IMP!", "STAT|E")},
  };
  const std::string told = "A partner's request was refused: you do not have edit-level permission.";
  for (const auto& r : requests) {
    SCOPED_TRACE(r.code);
    EditSettings().EditPermission = 0;
    AlertScript script;
    EXPECT_EQ(Ask(r.code, r.keys, 2000), r.reply);
    EXPECT_TRUE(script.boxes.empty());
    auto said = Said(script);
    EXPECT_EQ(said, std::vector<std::string>{told});
  }
  EXPECT_EQ(LayerAt(LayerNameToIndex("Roads"))->lockState, kLockOwnLocked);
  EXPECT_EQ(LayerNameToIndex("Routes"), -1);
  EXPECT_EQ(Find("33B2C8A1000A00C1").mapID, -1);
}

// The program's locked layer on a map no partner owns holds renames, zones
// and imports onto it; the answer carries no object and the user is told
// once which layer held it.
TEST_F(PartnerRefusals, TheProgramsLockedLayerHoldsRenamesZonesAndImports) {
  const std::string told = "A partner's request was refused: the layer \"Roads\" is locked.";
  struct {
    const char* code;
    std::string keys, reply;
  } requests[] = {
      {"NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard", "none"},
      {"NBH?", std::string("OBJ1=") + kStation + "^tSites^tHarbor|LYR2=Roads|MAP2=Harbor|RAD_=1|SHOW=N",
       Reply("NBH!", "OBJ2|")},
      {"IMPT", std::string("MAP_=Harbor|SHOW=N|TEXT=") + kRoadText, Reply("OBID", "IDS ||LST2|")},
  };
  for (const auto& r : requests) {
    SCOPED_TRACE(r.code);
    CloseBufferedFiles();
    auto before = MapFiles();
    AlertScript script;
    EXPECT_EQ(Ask(r.code, r.keys, 2000), r.reply);
    CloseBufferedFiles();
    EXPECT_TRUE(MapFiles() == before);
    EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
    auto said = Said(script);
    EXPECT_EQ(Times(said, told), 1) << (said.empty() ? "(nothing)" : said.back());
  }
}

// A deletion over every map deletes where the map allows it and names the
// maps that kept the layer; REMOVELAYER then keeps the layer's row.
TEST_F(PartnerRefusals, DeletingALayerOnAllMapsSkipsOnlyTheMapsThatRefuse) {
  harbor_->locked = 1;
  AlertScript script;
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=ALLMAPS|OPTN=REMOVELAYER"), "none");
  EXPECT_NE(Find(kStation).mapID, -1) << "Harbor is locked";
  EXPECT_EQ(Find("33B2C8A1000A0009").mapID, -1) << "Inland allows it";
  EXPECT_NE(LayerNameToID("Sites"), -1) << "Harbor still holds the layer";
  EXPECT_EQ(Said(script), std::vector<std::string>{
                              "The layer \"Sites\" was not deleted from these maps, which do not allow it: \"Harbor\"."});
  EXPECT_TRUE(script.boxes.empty());

  harbor_->locked = 0;
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=ALLMAPS|OPTN=REMOVELAYER"), "none");
  EXPECT_EQ(Find(kStation).mapID, -1);
  EXPECT_EQ(LayerNameToID("Sites"), -1);
}

// The partner's own overlay (locked by it, lock 3) is the partner's to
// delete, on a map no partner owns, as start-up leaves the user's locks.
TEST_F(PartnerRefusals, APartnersLockedOverlayIsDeletedWithItsLayer) {
  EditLayerAt(LayerNameToIndex("Sites"))->lockState = kLockPartnerLocked;
  AlertScript script;
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=Harbor"), "none");
  EXPECT_EQ(Find(kStation).mapID, -1);
  EXPECT_NE(Find("33B2C8A1000A0009").mapID, -1) << "only Harbor was named";
  EXPECT_TRUE(Said(script).empty());
}

// NAME whose line names no known map or layer finds no object to rename.
TEST_F(PartnerRefusals, RenamingOnAnUnknownMapOrLayerIsTheNotFoundAlert) {
  for (const char* line : {"^tRoads^tAtlantis", "^tRivers^tHarbor"}) {
    AlertScript script;
    EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + line + "|NAME=Yard"), "none") << line;
    ASSERT_EQ(script.boxes.size(), 1u) << line;
    EXPECT_EQ(script.boxes[0].text, "Object to be renamed not found on map.");
  }
}

}  // namespace
