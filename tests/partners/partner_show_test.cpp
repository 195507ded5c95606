// SHOW from the test partner: object lines queued for showing with their
// zoom and select modes, the not-found alerts, CTRL and RGBCONTROL taking
// over a layer file's drawing (memory slot or <n>.TDO), the RGBCONTROL
// format refusals and UPDATE's YROD.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exchange/search/show_on_map.h"
#include "partner_map_fixture.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/show_command.h"
#include "render/draw_state.h"
#include "render/set_view.h"

namespace {

// Checks what SHOW queues in the pending list, what it tells the user, and how CTRL and RGBCONTROL
// take over a layer file's drawing. SetUp hands the program pointers to these three values, so a
// test changes a setting by assigning to it between requests. Pending objects add up from one
// request to the next, which is why tests call ForgetPendingObjects before they count again.
// HandleSHOW is called directly once, to see the status that the partner cannot.
i32 sCutoff = 4000, sFromMemory = 1, sWriteList = 0;

class PartnerShow : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    InstallLayerControlHooks();
    StartLayerControl();
    // Starts the numbering afresh, so that a test can expect exact control numbers such as -1 and
    // 2.
    ResetControlNumbers();
    sCutoff = 4000;
    sFromMemory = 1;
    sWriteList = 0;
    ShowSettings settings = {&sCutoff, &sFromMemory, &sWriteList};
    InstallShowSettings(&settings);
    ResetDrawSuspension();
    SetViewWRect(WRect{57000000, 127000000, 58000000, 128000000}, 1, 1, 0);
  }
  void TearDown() override {
    // Controls are released while the layer file records still exist; the base class disposes of
    // the tables afterwards.
    ClearAllLayerFileControls();
    InstallShowSettings(nullptr);
    ForgetPendingObjects();
    PartnerMapTest::TearDown();
  }
  // The map must exist and hold the layer, because neither index is checked here. The record is
  // the live one, so a pointer kept by a test shows later changes.
  LayerFileRecord* File(const char* map, const char* layer) {
    i32 m = MapNameToIndex(map);
    return EditLayerFileAt(m, LayerIDToFileIndex(m, LayerNameToID(layer)));
  }
};

const char kStreet[] = "33B2C8A1000A0002^tRoads^tHarbor";
const char kLot[] = "33B2C8A1000A0004^tRoads^tHarbor";
const char kFarm[] = "33B2C8A1000A0009^tSites^tInland";

// k wells and pumps, one object each, on three layer files: Wells on
// Harbor and Inland, Pumps on Harbor, k = 0..119 in turn.
std::string SpreadID(int k) {
  // Eleven fixed characters and five hex digits make the 16 of an ID, plus the terminating zero: k
  // = 10 gives "44C000000000000A".
  char id[17];
  snprintf(id, sizeof id, "44C00000000%05X", k);
  return id;
}
// The remainder of k by 3 picks the row, so 120 objects put 40 on each layer file, and k = 4 is a
// pump on Harbor.
const char* const kSpreadFiles[3][2] = {{"Wells", "Harbor"}, {"Pumps", "Harbor"}, {"Wells", "Inland"}};
std::string SpreadQIE(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    char record[400];
    snprintf(record, sizeof record,
             "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
             "\"\" \"Site %d\" 0 \"%s\" \"%s\" POINT \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
             "RED 1 LANDMARK %f 38.000000\r\n\r\n",
             k, kSpreadFiles[k % 3][0], kSpreadFiles[k % 3][1], SpreadID(k).c_str(), -121.0 + 0.001 * k);
    text += record;
  }
  return text;
}
// Must pick layer and map by the same rule as SpreadQIE, or the line would not find its object.
std::string SpreadLine(int k) {
  return SpreadID(k) + "^t" + kSpreadFiles[k % 3][0] + "^t" + kSpreadFiles[k % 3][1] + "^r";
}

TEST_F(PartnerShow, OptionsGiveTheZoomAndSelectModes) {
  // The rows also fix which word wins: YESSELECT beats NOSELECT, and NEVERZOOM centres the view
  // unless SAMEVIEW keeps it where it is. An empty view turns the default into a fit.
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
  // Lines may end in "^r^n" or "^r", and the blank line at the end is not reported as missing.
  // Three lines name two objects, so two are pending.
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kStreet + "^r^n" + kLot + "^r" + kStreet + "^r^r|OPTN=SELECT"), "none");
  EXPECT_TRUE(script.boxes.empty()) << "a duplicate line counts again";
  EXPECT_EQ(CountPendingObjects(), 2);
  EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);
  EXPECT_EQ(File("Harbor", "Roads")->controlNumber, 0) << "no CTRL, no control";

  // The map name with "%s%n" must reach the alert letter by letter, not be taken as a format. An
  // ID in small letters finds its object, and ANYMAP finds the farm although its line says Harbor.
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
      {"33b2c8a1000a0002^tRoads^tHarbor", "", ""},
      // Inland has no Roads: not found, not a failure of the walk.
      {"33B2C8A1000A0002^tRoads^tInland", "CTRL", "One or more of the objects to be shown were not found."},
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

TEST_F(PartnerShow, ListsOverManyLayerFilesAreFoundRunByRun) {
  WriteText("spread.QIE", SpreadQIE(120));
  ASSERT_EQ(ImportFile(GetPathVolume(Folder().c_str()), Dir(), "spread.QIE", nullptr), 0);
  // The import added the layers Wells and Pumps, which the fixture's own unlocking could not
  // cover.
  UnlockLayers();
  // 120 lines on three layer files (one line twice, one ID in a run that
  // is not there), a short run of two lines, two maps that are not
  // present (the alert names the later) and a line that does not parse.
  std::string list = SpreadID(4) + "^tPumps^tMu^r";
  for (int k = 0; k < 120; ++k) list += SpreadLine(k);
  list += SpreadLine(7) + "FFFFFFFFFFFFFFFF^tWells^tHarbor^r";
  list += std::string(kFarm) + "^r" + std::string(kFarm) + "^r";
  list += SpreadID(3) + "^tWells^tAtlantis^rnot a line^r";

  AlertScript script;
  EXPECT_EQ(Ask("SHOW", "LST2=" + list + "|OPTN=SELECT"), "none");
  EXPECT_EQ(CountPendingObjects(), 122) << "a run's object once, the short run's lines each by itself";
  EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);
  ASSERT_EQ(script.boxes.size(), 1u);
  // One box serves the whole request: Atlantis displaces the earlier Mu, and the ID that was not
  // found gets no box of its own.
  EXPECT_EQ(script.boxes[0].text, "One or more objects could not be shown because the map Atlantis is not present.");

  // With WRITELST2TOFILE the lines not shown are listed: the one that does
  // not parse as it came, the others as ID, layer and map.
  sWriteList = 1;
  script.boxes.clear();
  ForgetPendingObjects();
  EXPECT_EQ(Ask("SHOW", "LST2=" + list + "|OPTN=NONOTFOUNDALERT"), "none");
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(CountPendingObjects(), 122);
  std::string notFound = ReadText(Folder() + "NotFound.TXT");
  EXPECT_EQ(notFound.substr(0, 12), "not a line\r\n");
  EXPECT_NE(notFound.find(SpreadID(3) + "\tWells\tAtlantis\r\n"), std::string::npos) << notFound;
  EXPECT_NE(notFound.find("FFFFFFFFFFFFFFFF\tWells\tHarbor\r\n"), std::string::npos) << notFound;
  // The sizes are those of the four lines with their CR and LF: "not a line" 10 + 2 = 12, Atlantis
  // 16 + 1 + 5 + 1 + 8 + 2 = 33, Harbor 31 and Mu 27. An extra or repeated line would break the
  // sum.
  EXPECT_EQ(notFound.size(), 12u + 33 + 31 + 27) << notFound;

  // A missing layer file leaves its run unfound, as line by line would.
  sWriteList = 0;
  script.boxes.clear();
  ForgetPendingObjects();
  std::string pumps;
  // Inland has no Pumps layer file, so none of these 120 lines finds an object and the pending
  // count stays at 122.
  for (int k = 0; k < 120; ++k) pumps += SpreadID(k) + "^tPumps^tInland^r";
  EXPECT_EQ(Ask("SHOW", "LST2=" + list + pumps), "none");
  EXPECT_EQ(CountPendingObjects(), 122);
  ASSERT_EQ(script.boxes.size(), 1u);
}

TEST_F(PartnerShow, AListFileThatCannotBeWrittenIsToldAndOldNotFoundLinesAreNotAddedTo) {
  const char* const files[] = {"LST2.txt", "NotFound.TXT"};
  const std::string missing = "FFFFFFFFFFFFFFFF^tRoads^tHarbor";
  for (const char* locked : files) {
    SCOPED_TRACE(locked);
    sWriteList = 1;
    // The files as an earlier request left them; one of them cannot be replaced.
    for (const char* f : files) {
      // The pass before left its files behind, and a read-only one could not be written afresh.
      SetFileAttributesA(In(f).c_str(), FILE_ATTRIBUTE_NORMAL);
      WriteText(f, "old\r\n");
    }
    SetFileAttributesA(In(locked).c_str(), FILE_ATTRIBUTE_READONLY);
    ForgetPendingObjects();
    AlertScript script;
    EXPECT_EQ(Ask("SHOW", "LST2=" + std::string(kStreet) + "^r" + missing + "^r|OPTN=NONOTFOUNDALERT"), "none");
    // Cleared before any check, so that a failure does not leave a read-only file in the test
    // folder.
    SetFileAttributesA(In(locked).c_str(), FILE_ATTRIBUTE_NORMAL);
    // The texts are joined because the number of boxes is not fixed here; it is enough that one of
    // them names the file.
    std::string shown;
    for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    EXPECT_NE(shown.find(In(locked)), std::string::npos) << "the box names the file: " << shown;
    EXPECT_EQ(CountPendingObjects(), 1) << "the object found is shown all the same";
    const std::string notFound = ReadText(In("NotFound.TXT"));
    // When LST2.txt is the locked file, NotFound.TXT is still written, and written anew.
    if (std::string(locked) == "NotFound.TXT")
      EXPECT_EQ(notFound, "old\r\n") << "the old list is left as it was, not added to";
    else
      EXPECT_EQ(notFound.find("old"), std::string::npos) << notFound;
  }
}

// The request's own status, which the dispatcher passes over: a list of
// the objects not found that could not be written is the request's
// failure, not a short list passed off as whole.
TEST_F(PartnerShow, ANotFoundListThatCannotBeWrittenFailsTheRequest) {
  sWriteList = 1;
  // The handler is called directly, without the partner's "^t" and "^r" spelling, so the list
  // holds real tabs and returns.
  const char list[] = "33B2C8A1000A0002\tRoads\tHarbor\rFFFFFFFFFFFFFFFF\tRoads\tHarbor\r";
  // The row with the empty key ends the list of parameters.
  IACParam params[] = {{"LST2", kIACTextKind, list}, {"OPTN", kIACTextKind, "NONOTFOUNDALERT"}, {"", 0, nullptr}};
  // The test owns this block and disposes of it at the end; both passes use the same message, so
  // the handler has to leave it intact.
  Ptr message = BuildIACMessageText("SHOW", params, "PART", "PRTC");
  ASSERT_NE(message, nullptr);
  for (bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "read-only");
    SetFileAttributesA(In("NotFound.TXT").c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteText("NotFound.TXT", "old\r\n");
    if (!writable) SetFileAttributesA(In("NotFound.TXT").c_str(), FILE_ATTRIBUTE_READONLY);
    ForgetPendingObjects();
    AlertScript script;
    i32 status = HandleSHOW(message);
    SetFileAttributesA(In("NotFound.TXT").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(CountPendingObjects(), 1) << "the object found is shown all the same";
    if (writable) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ReadText(In("NotFound.TXT")), "FFFFFFFFFFFFFFFF\tRoads\tHarbor\r\n");
      EXPECT_TRUE(script.boxes.empty());
    } else {
      // The status fails although the object found is already queued: the failure concerns the
      // list, not the showing.
      EXPECT_NE(status, 0);
      EXPECT_EQ(ReadText(In("NotFound.TXT")), "old\r\n");
      ASSERT_EQ(script.boxes.size(), 1u) << "told once";
      EXPECT_NE(script.boxes[0].text.find("NotFound.TXT"), std::string::npos) << script.boxes[0].text;
    }
  }
  DisposePtrBlock(message);
}

TEST_F(PartnerShow, ControlOfOneLayerFileGoesToASlotOrToItsTDO) {
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "|OPTN=CTRL"), "none");
  LayerFileRecord* roads = File("Harbor", "Roads");
  // With the cutoff at 4000 this short list stays in memory, and the control number of a memory
  // slot is negative.
  EXPECT_EQ(roads->controlNumber, -1);
  EXPECT_TRUE(EqualWRects(roads->controlBounds, WorldWRect));
  LayerControlSlotView slot = {};
  ASSERT_GE(FindLayerControlSlot(-1, &slot), 0);
  ASSERT_NE(slot.ids, nullptr);
  // One object is listed, and its ID of 16 hex digits takes 8 bytes.
  EXPECT_EQ(GetHandleSize(slot.ids), 8);
  ASSERT_NE(slot.entries, nullptr);
  EXPECT_EQ(std::string(*slot.entries + 20, 5), "XXXXX");

  sCutoff = 0;  // every list to the file
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "|OPTN=CTRL"), "none");
  // The second control of the test is numbered 2, positive because it is a file, and the same
  // number names 2.TDO.
  EXPECT_EQ(roads->controlNumber, 2);
  EXPECT_LT(FindLayerControlSlot(-1, &slot), 0) << "the earlier slot is freed";
  EXPECT_EQ(ReadText(Folder() + "FRIENDS\\2.TDO"), "00000XXXXX") << "one code per record, street then lot";

  AlertScript script;
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kLot + "^r" + kFarm + "|OPTN=CTRL"), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text,
            "Note: The CTRL parameter is being ignored because the objects are on more than one layer/map.");
  // Only the control is dropped; the objects are still queued.
  EXPECT_EQ(CountPendingObjects(), 2);
}

TEST_F(PartnerShow, RGBControlCodesItsLinesAndRefusesOtherShapes) {
  // The first line has an ID of zeros and only names the layer and map. Each line after it is 28
  // characters: 16 of ID, a tab, "X", nine digits for the three colours, and the return.
  EXPECT_EQ(Ask("SHOW", "LST2=0000000000000000^tRoads^tHarbor^r33B2C8A1000A0002^tX255000128^r|OPTN=RGBCONTROL"),
            "none");
  LayerControlSlotView slot = {};
  ASSERT_GE(FindLayerControlSlot(File("Harbor", "Roads")->controlNumber, &slot), 0);
  char code[5];
  MakeRGBDrawCode(code, 'X', 255, 0, 128);
  ASSERT_NE(slot.entries, nullptr);
  // The code has no terminating zero, so its length of 5 is given.
  EXPECT_EQ(std::string(*slot.entries + 20, 5), std::string(code, 5));
  EXPECT_EQ(CountPendingObjects(), 1);

  AlertScript script;
  // In the second row one digit is missing, so the return comes a place early. In the third the
  // first object line is right and the next is short. The letter in "25a" gets the same text as a
  // wrong length.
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
  // The reply lists the selected lot, not the street being shown, and its TYPE is MYOD although
  // SHOW was asked.
  EXPECT_EQ(Ask("SHOW", std::string("LST2=") + kStreet + "|OPTN=UPDATE SELECTED"),
            Reply("YROD", "NUM |1|LST2|33B2C8A1000A0004\tRoads\tHarbor^r^n|TYPE|MYOD"));

  AlertScript script;
  // The request above queued the street, which would spoil the zero counts below.
  ForgetPendingObjects();
  for (const std::string& path : {std::string("NUL"), In("lines.txt") + ":s", Folder()}) {
    EXPECT_EQ(Ask("SHOW", "FILE=" + path), "none") << path;
    EXPECT_EQ(CountPendingObjects(), 0) << path;
  }
  WriteText("lines.txt", "33B2C8A1000A0004\tRoads\tHarbor\r\n");
  // The same key with a plain file works, so the refusals above come from the paths and not from
  // FILE itself.
  EXPECT_EQ(Ask("SHOW", "FILE=" + In("lines.txt")), "none");
  EXPECT_EQ(CountPendingObjects(), 1);
}

}  // namespace
