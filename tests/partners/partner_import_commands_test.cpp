// IMPT and IMP2 from the test partner: version 1 text or a file of it onto
// one map with the new IDs in OBID, any import file with IMP!'s status, and
// the requests refused for bad paths, numbers, maps and rights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "partner_map_fixture.h"
#include "exchange/import/import_store.h"
#include "exchange/search/show_pending.h"
#include "partners/commands/import_commands.h"
#include "render/draw_state.h"
#include "store/tables/layer_lock.h"

namespace {

// One POINT on a new layer "Wells", in the version 1 form ("^r" for CR).
const char kWellText[] =
    "1^r*3 Wells  ^r0000000000000001 3 3 38.5, 122.25, 38.5, 122.25, 15 0 0 0 -1 -1 -1 51 Well A^r a^r b^r c^r d^r e^r "
    "f^r g^r";
const char kWellQIE[] =
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Well B\" 0 \"Sites\" \"Harbor\" POINT \"33B2C8A1000A00B1\" 0 \"X00\" 0 ONLY 0\r\n"
    "RED 1 LANDMARK -122.300000 37.700000\r\n\r\n";

class PartnerImports : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    ResetDrawSuspension();
    InstallPartnerImportRights();  // as the program's start-up does
  }
  void TearDown() override {
    InstallSenderRightsProc(nullptr);
    ResetDrawSuspension();
    PartnerMapTest::TearDown();
  }
  static std::string ImportShown(const AlertScript& script) {
    std::string all;
    for (const ShownAlert& a : script.boxes) all += a.text + "|";
    return all;
  }
  static std::string FileText(const char* text) {
    std::string out = text;
    for (size_t at = out.find("^r"); at != std::string::npos; at = out.find("^r", at)) out.replace(at, 2, "\r");
    return out;
  }
};

TEST_F(PartnerImports, OldTextLandsOnTheNamedMapAndAnswersItsIDs) {
  AlertScript script;
  std::string reply = Ask("IMPT", std::string("MAP_=Harbor|SHOW=N|TEXT=") + kWellText, 2000);
  std::string id = reply.substr(reply.find("IDS |") + 5, 16);
  EXPECT_EQ(reply, Reply("OBID", "IDS |" + id + "^r|LST2|" + id + "\tWells\tHarbor^r^n")) << "new objects get new IDs";
  EXPECT_EQ(Find(id.c_str()).mapID, MapIDOf("Harbor"));
  EXPECT_EQ(GetDrawSuspendCount(), 0);

  EXPECT_EQ(LayerAt(LayerNameToIndex("Wells"))->lockState, kLockPartnerLocked) << "the layer made is the partner's, locked";
  WriteText("well.txt", FileText(kWellText));
  reply = Ask("IMPT", "MAP_=Inland|VREF=0|NAME=" + In("well.txt"), 2000);
  id = reply.substr(reply.find("IDS |") + 5, 16);
  EXPECT_EQ(reply, Reply("OBID", "IDS |" + id + "^r|LST2|" + id + "\tWells\tInland^r^n")) << ImportShown(script);
  EXPECT_EQ(Find(id.c_str()).mapID, MapIDOf("Inland"));
  EXPECT_EQ(GetDrawSuspendCount(), 1000) << "shown once the program is active";
}

// "SEL?" Y makes the new objects the selection once they are shown; N
// leaves the selection the user had.
TEST_F(PartnerImports, SelectYesSelectsTheNewObjectsAndNoLeavesTheSelection) {
  AlertScript script;
  const ObjectRef station = Find("33B2C8A1000A0001");
  ASSERT_NE(station.mapID, -1);
  ASSERT_EQ(AddSelectedObject(station.mapID, station.layerID, station.position), 1);
  const struct {
    const char* select;
    bool stationStays, newOneSelected;
  } cases[] = {{"N", true, false}, {"Y", false, true}};
  for (const auto& c : cases) {
    std::string reply = Ask("IMPT", std::string("MAP_=Harbor|SHOW=N|SEL?=") + c.select + "|TEXT=" + kWellText, 2000);
    std::string id = reply.substr(reply.find("IDS |") + 5, 16);
    const ObjectRef made = Find(id.c_str());
    ASSERT_NE(made.mapID, -1) << c.select << ": " << reply << ImportShown(script);
    ShowPendingObjects();
    EXPECT_EQ(IsObjectSelected(station.mapID, station.layerID, station.position) != 0, c.stationStays) << c.select;
    EXPECT_EQ(IsObjectSelected(made.mapID, made.layerID, made.position) != 0, c.newOneSelected) << c.select;
    EXPECT_EQ(CountSelectedObjects(), 1) << c.select;
  }
}

// What the partner reads of the selection after an import, shown at once
// (SHOW N) or once the program is active (SHOW Y): with "SEL?" Y only the
// objects it imported, with N just what the user had selected before.
TEST_F(PartnerImports, TheSelectionAfterAnImportIsTheImportedObjectsOrTheUsers) {
  AlertScript script;
  const std::string twoWells =
      std::string(kWellText) +
      "0000000000000002 3 3 38.6, 122.35, 38.6, 122.35, 15 0 0 0 -1 -1 -1 51 Well B^r a^r b^r c^r d^r e^r f^r g^r";
  const char* const earlier[] = {"33B2C8A1000A0001\tSites\tHarbor", "33B2C8A1000A0009\tSites\tInland"};
  auto selectedLines = [this]() {
    std::string reply = Ask("MYOD", "OPTN=SELECTED", 2000);
    size_t at = reply.find("LST2|"), end = reply.find("|TYPE");
    std::vector<std::string> lines;
    if (at == std::string::npos || end == std::string::npos) return lines;
    std::string list = reply.substr(at + 5, end - at - 5);
    for (size_t start = 0, next; (next = list.find("^r^n", start)) != std::string::npos; start = next + 4)
      lines.push_back(list.substr(start, next - start));
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  for (const char* show : {"N", "Y"}) {
    for (const char* select : {"Y", "N"}) {
      SCOPED_TRACE(std::string("SHOW ") + show + ", SEL? " + select);
      RemoveAllSelectedObjects();
      for (const char* id : {"33B2C8A1000A0001", "33B2C8A1000A0009"}) {
        ObjectRef ref = Find(id);
        ASSERT_EQ(AddSelectedObject(ref.mapID, ref.layerID, ref.position), 1);
      }
      std::string reply =
          Ask("IMPT", std::string("MAP_=Harbor|SHOW=") + show + "|SEL?=" + select + "|TEXT=" + twoWells, 2000);
      size_t at = reply.find("LST2|");
      ASSERT_NE(at, std::string::npos) << reply;
      std::vector<std::string> made;
      std::string list = reply.substr(at + 5);
      for (size_t start = 0, next; (next = list.find("^r^n", start)) != std::string::npos; start = next + 4)
        made.push_back(list.substr(start, next - start));
      ASSERT_EQ(made.size(), 2u) << reply << ImportShown(script);
      std::sort(made.begin(), made.end());
      ShowPendingObjects();  // as the idle step does
      std::vector<std::string> expected =
          select[0] == 'Y' ? made : std::vector<std::string>{earlier[0], earlier[1]};
      EXPECT_EQ(selectedLines(), expected);
      ResetDrawSuspension();
    }
  }
}

TEST_F(PartnerImports, TheLayerItsImportMadeStaysOpenToThePartner) {
  AddUserMap();
  AlertScript script;
  auto ids = [](const std::string& reply) {
    size_t at = reply.find("IDS |");
    return at == std::string::npos ? std::string() : reply.substr(at + 5, reply.find('|', at + 5) - at - 5);
  };
  // Onto the user's own map: the new layer Wells is the partner's.
  std::string first = ids(Ask("IMPT", std::string("SHOW=N|TEXT=") + kWellText, 2000));
  ASSERT_EQ(first.size(), 18u) << ImportShown(script);
  first.resize(16);
  EXPECT_EQ(Find(first.c_str()).mapID, MapIDOf(kUserMapName));
  const LayerRecord* wells = LayerAt(LayerNameToIndex("Wells"));
  EXPECT_EQ(wells->lockState, kLockPartnerLocked);

  // A second import onto the same layer, then a file import with its pass file.
  std::string second = ids(Ask("IMPT", std::string("SHOW=N|TEXT=") + kWellText, 2000));
  ASSERT_EQ(second.size(), 18u) << "the second import is refused";
  second.resize(16);
  EXPECT_NE(second, first);
  EXPECT_EQ(Find(second.c_str()).layerID, wells->layerID);
  WriteText("wells.QIE",
            "7 \"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2 \"\" \"Well C\" 0 \"Wells\" \"\" POINT "
            "\"33B2C8A1000A00C1\" 0 \"X00\" 0 ONLY 0 RED 1 LANDMARK -122.3 37.7\r\n");
  EXPECT_EQ(Ask("IMP2", "FILE=" + In("wells.QIE") + "|IDS_=Y|FRWD=n", 2000), Reply("IMP!", "STAT|Y"));
  EXPECT_EQ(ReadText(In("wells.OUT")), std::string("7 \"33B2C8A1000A00C1\" \"Wells\" \"") + kUserMapName + "\"\r");
  EXPECT_EQ(Find("33B2C8A1000A00C1").layerID, wells->layerID);

  // Its objects can be renamed and deleted, and the layer handed back unlocked.
  EXPECT_EQ(Ask("NAME", "OBJ_=" + first + "^tWells^t" + kUserMapName + "|NAME=Dry well"), "none");
  EXPECT_EQ(Find(first.c_str()).mapID, MapIDOf(kUserMapName));
  std::string named = Ask("MYOD", "OPTN=IDS NAME ANYMAP ANYLAYER|LST2=" + first + "^tWells^t" + kUserMapName);
  EXPECT_NE(named.find("Dry well"), std::string::npos) << named;
  EXPECT_EQ(Ask("DELO", "LST2=" + second + "^tWells^t" + kUserMapName), "none");
  EXPECT_EQ(Find(second.c_str()).mapID, -1);
  EXPECT_EQ(Ask("DELO", "LAYR=Wells|IDS_=33B2C8A1000A00C1"), "none");
  EXPECT_EQ(Find("33B2C8A1000A00C1").mapID, -1);
  EXPECT_EQ(Ask("SLAT", "NAME=Wells|ATBS=APPOWNED LOCKEDNO"), "none");
  EXPECT_EQ(wells->lockState, kLockPartnerUnlocked);
  EXPECT_EQ(ImportShown(script), "One or more new layers were created during import.|") << "no other alert";
}

TEST_F(PartnerImports, RefusesUnknownMapsBadSourcesAndMapsTheUserMayNotChange) {
  WriteText("well.txt", FileText(kWellText));
  AlertScript script;
  EXPECT_EQ(Ask("IMPT", std::string("MAP_=Nowhere|TEXT=") + kWellText), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Error importing old-format file. Map does not exist: Nowhere");
  const std::string bad[] = {
      "MAP_=Harbor|VREF=36|NAME=" + In("well.txt"),
      "MAP_=Harbor|VREF=x|NAME=" + In("well.txt"),
      "MAP_=Harbor|VREF=0|NAME=" + In("well.txt") + ":s",
      "MAP_=Harbor|VREF=0|NAME=\\\\.\\" + In("well.txt"),
      "MAP_=Harbor|VREF=0|NAME=" + Folder(),
      std::string("MAP_=Harbor|DIST=Y|CNTR=nan 3|TEXT=") + kWellText,
      std::string("MAP_=Harbor|DIST=Y|CNTR=100|TEXT=") + kWellText,
  };
  for (const std::string& keys : bad) EXPECT_EQ(Ask("IMPT", keys), "none") << keys;
  EditMapAt(MapNameToIndex("Harbor"))->locked = 1;
  // A map the partner may not change: an answer with no IDs (the refusal
  // itself is told in the message bar, see partner_refusals_test).
  EXPECT_EQ(Ask("IMPT", std::string("MAP_=Harbor|SHOW=N|TEXT=") + kWellText), Reply("OBID", "IDS ||LST2|"));
  EXPECT_EQ(Find("0000000000000001").mapID, -1);
}

// Presses Stop in the import's progress dialog as soon as it is shown (it
// is made once and kept between uses).
HHOOK gStopHook = nullptr;
LRESULT CALLBACK PressStopWhenMade(int code, WPARAM wParam, LPARAM lParam) {
  char cls[16] = "";
  if (code == HCBT_ACTIVATE && GetClassNameA((HWND)wParam, cls, sizeof cls) && strcmp(cls, "#32770") == 0)
    PostMessageA((HWND)wParam, WM_COMMAND, MAKEWPARAM(kProgressStopItem, BN_CLICKED), 0);
  return CallNextHookEx(gStopHook, code, wParam, lParam);
}

// A user who stops the import, and confirms it, is answered C: neither Y
// for a whole import nor E for an error.
TEST_F(PartnerImports, AnImportTheUserStopsAnswersC) {
  WriteText("well.QIE", kWellQIE);
  AlertScript script;
  script.Dialog(kImportProgressAlert).Click(kImportProgressAlertStop);
  gStopHook = SetWindowsHookExA(WH_CBT, PressStopWhenMade, nullptr, GetCurrentThreadId());
  std::string reply = Ask("IMP2", "FILE=" + In("well.QIE") + "|FRWD=n", 2000);
  UnhookWindowsHookEx(gStopHook);
  EXPECT_EQ(reply, Reply("IMP!", "STAT|C"));
  ASSERT_EQ(script.dialogs.size(), 1u) << "the Stop was confirmed";
}

TEST_F(PartnerImports, AnyImportFileAnswersItsStatus) {
  WriteText("well.QIE", kWellQIE);
  EXPECT_EQ(Ask("IMP2", "FILE=" + In("well.QIE") + "|FRWD=no", 2000), Reply("IMP!", "STAT|Y"));
  EXPECT_NE(Find("33B2C8A1000A00B1").mapID, -1);

  WriteText("well.OUT", kWellQIE);
  EXPECT_EQ(Ask("IMP2", "FILE=" + In("well.OUT") + "|IDS_=Y|FRWD=n", 2000), Reply("IMP!", "STAT|E"))
      << "the pass file would overwrite the import file";
  EXPECT_EQ(ReadText(In("well.OUT")), kWellQIE);

  EditSettings().EditPermission = 0;
  WriteText("other.QIE", std::string(kWellQIE).replace(std::string(kWellQIE).find("00B1"), 4, "00B2"));
  EXPECT_EQ(Ask("IMP2", "FILE=" + In("other.QIE") + "|FRWD=n", 2000), Reply("IMP!", "STAT|E"));
  EXPECT_EQ(Find("33B2C8A1000A00B2").mapID, -1);

  AlertScript script;
  for (const std::string& path : {In("missing.QIE"), In("well.QIE") + ":x", std::string("\\\\host\\s\\well.QIE")}) {
    script.boxes.clear();
    EXPECT_EQ(Ask("IMP2", "FILE=" + path + "|FRWD=n"), "none") << path;
    ASSERT_EQ(script.boxes.size(), 1u) << path;
    EXPECT_EQ(script.boxes[0].text, "File does not exist:\r\n" + path);
  }
}

}  // namespace
