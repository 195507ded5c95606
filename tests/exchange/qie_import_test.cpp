#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export/export_object.h"
#include "import_fixture.h"
#include "support/file_change_faults.h"
#include "support/read_only_mount.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/tech_error.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/settings_file.h"

namespace {

std::string WithBreaks(std::string text, const std::string& br) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      out += br;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Every object type in the writer's own form; "KEY2" stands for the
// importer's user code, which key 2 always receives.
const char kEveryType[] =
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Station 4\" 0 \"Sampling Sites\" \"Harbor\" POINT \"33B2C8A1000A0001\" 0 \"X00\" 0 ONLY 0\r\n"
    "RED 1 LANDMARK -122.400000 37.800000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Main St\" 0 \"Roads\" \"Harbor\" POLYLINE \"33B2C8A1000A0002\" 1000000 \"A41\" 0 ONLY 0\r\n"
    "BLACK 1 TWOPOINT WHITE { { FROM -122.400000 37.800000 { TLID 1234 } { CFCC \"A41\" } } { TO -122.390000 "
    "37.810000 { INVIS 1 } } { TO -122.380001 37.820001 { SAL 100 } { EAR 298 } } }\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Lot\" 0 \"Roads\" \"Harbor\" RECT \"33B2C8A1000A0004\" 0 \"X00\" 0 ONLY 0\r\n"
    "GREEN 2 DASHES VERTSTRIPES -10.000000 20.000000 -9.500000 20.250000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Pond\" 0 \"Roads\" \"Harbor\" CIRCLE \"33B2C8A1000A0005\" 0 \"X00\" 0 ONLY 0\r\n"
    "PURPLE 3 DOTS UPSTRIPES -10.033804 20.000000 -8.966196 21.000000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Label\" 0 \"Roads\" \"Harbor\" TEXT \"33B2C8A1000A0006\" 0 \"X00\" 0 ONLY 0\r\n"
    "YELLOW YES 3 1 \"Hello world\" -10.000000 20.000000 -9.000000 21.000000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Photo\" 0 \"Roads\" \"Harbor\" PICTURE \"33B2C8A1000A0007\" 0 \"X00\" 0 ONLY 0\r\n"
    "NO \"pier.bmp\" -10.000000 20.000000 -9.000000 21.000000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Pier alias\" 0 \"Roads\" \"Harbor\" ALIAS \"33B2C8A1000A0008\" 0 \"X00\" 0 ONLY 0\r\n"
    "\"33B2C8A1000A0004\"\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00007\" \"12/31/03\" 2\r\n"
    "\"N\" \"Two Lakes\" 0 \"Water\" \"Harbor\" POLYGON \"33B2C8A1000A0003\" 24000 \"H11\" 42 ETC 0\r\n"
    "BLUE 2 BLACK HORIZSTRIPES { { FROM -1.000000 -1.000000 } { TO 1.000000 -1.000000 } { TO 1.000000 1.000000 } "
    "{ FROM 5.000000 5.000000 } { TO 6.000000 5.000000 } { TO 6.000000 6.000000 } }\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"1 in = 10\" 0 \"Winds\" \"Harbor\" POLYLINE \"33B2C8A1000A0009\" 1000000 \"V00\" 0 ONLY 1000000\r\n"
    "BLACK 1 BLACK BLACK { { FROM 10.000000 0.000000 } { TO 0.500000 0.250000 } }\r\n\r\n";

std::string Expand(const char* text) {
  std::string s = text;
  for (size_t at; (at = s.find("KEY2")) != std::string::npos;) s.replace(at, 4, CurrentUser.header.code);
  return s;
}

TEST_F(ImportTest, EveryTypeExportsAsItWasReadAndRoundTrips) {
  AlertScript script;
  std::string original = Expand(kEveryType);
  ASSERT_EQ(Import(original), 0) << Shown(script);
  ASSERT_EQ(LiveObjects().size(), 9u);
  std::string first = ExportAll(kExportQIE);
  EXPECT_EQ(first, original);
  StartEmpty();
  ASSERT_EQ(Import(first, "again.QIE"), 0) << Shown(script);
  EXPECT_EQ(ExportAll(kExportQIE), first);
}

TEST_F(ImportTest, CoordinatesAreExactMillionths) {
  AlertScript script;
  ASSERT_EQ(Import(Expand(kEveryType)), 0);
  ObjectRef point = LiveObjects().front();
  i32 mi, fi;
  ASSERT_EQ(AllocateSpaceForFile(point.mapID, point.layerID, kObjFileType, 1024, &mi, &fi), 0);
  WRect r;
  ASSERT_EQ(FSGetObjectWorldRect(CurrentObjFile(), point.position, &r), 0);
  EXPECT_EQ(r.xMin, 180000000 - 122400000);
  EXPECT_EQ(r.yMin, 90000000 + 37800000);
}

// A picture's file name is stored as the file has it, so that the picture
// is found in the map's folder; a name that could leave the folder names
// no picture.
TEST_F(ImportTest, APicturesFileNameIsKeptAsTheFileHasIt) {
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {{"my photo.bmp", "my photo.bmp"}, {"a+b=c;d.bmp", "a+b=c;d.bmp"},
               {".harbour.bmp", ".harbour.bmp"}, {"..\\\\outside.bmp", ""},
               {"C:\\\\maps\\\\x.bmp", ""},     {"CON", ""}};
  for (const auto& c : cases) {
    AlertScript script;
    StartEmpty();
    const std::string qie = std::string("\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n") +
                            "\"\" \"Photo\" 0 \"Roads\" \"Harbor\" PICTURE \"33B2C8A1000A0007\" 0 \"X00\" 0 ONLY 0\r\n" +
                            "NO \"" + c.given + "\" -10.000000 20.000000 -9.000000 21.000000\r\n\r\n";
    ASSERT_EQ(Import(qie), 0) << c.given << Shown(script);
    std::vector<ObjectRef> refs = LiveObjects();
    ASSERT_EQ(refs.size(), 1u) << c.given;
    i32 mi, fi;
    ASSERT_EQ(AllocateSpaceForFile(refs[0].mapID, refs[0].layerID, kObjFileType, 1024, &mi, &fi), 0);
    char name[kPictFileFieldSize];
    ASSERT_EQ(FSGetObjectPICTFile(CurrentObjFile(), refs[0].position, name), 0);
    EXPECT_STREQ(name, c.stored) << c.given;
  }
}

TEST_F(ImportTest, VertexAttributesAreStoredInShortForm) {
  AlertScript script;
  ASSERT_EQ(Import(Expand(kEveryType)), 0);
  std::vector<ObjectRef> refs = LiveObjects();
  ObjectRef line = {};
  for (const ObjectRef& r : refs) {
    i32 mi, fi;
    AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi);
    char prefix[128], name[128];
    FSGetObjectName(CurrentObjFile(), r.position, prefix, name, nullptr);
    if (std::string(name) == "Main St") line = r;
  }
  i32 mi, fi;
  ASSERT_EQ(AllocateSpaceForFile(line.mapID, line.layerID, kObjFileType, 1024, &mi, &fi), 0);
  i32 count, cursor;
  ASSERT_EQ(FSGetObjectNumSegs(CurrentObjFile(), line.position, &count, &cursor), 0);
  ASSERT_EQ(count, 3);
  AttributeRecord v;
  ASSERT_EQ(FSGetObjectSegA(CurrentObjFile(), &cursor, &v), 0);
  EXPECT_EQ(v.mask, 0x3);
  EXPECT_EQ(v.values[0], 1234);
  ASSERT_EQ(FSGetObjectSegA(CurrentObjFile(), &cursor, &v), 0);
  EXPECT_EQ((u16)v.mask, 0x8000);  // INVIS: a flag without a value
  ASSERT_EQ(FSGetObjectSegA(CurrentObjFile(), &cursor, &v), 0);
  EXPECT_EQ(v.mask, (1 << 5) | (1 << 8));
  EXPECT_EQ(v.values[8], 298);
}

struct BadRecord {
  const char* name;
  const char* text;
  const char* message;
  i32 line;
};

// Records naming a layer and map that do not exist yet, each broken once.
const BadRecord kBadRecords[] = {
    {"key as number", "\"IMPT\" 7 \"00000\" \"03/15/97\" 2\r\n", "expected type: string", 1},
    {"date as number", "\"IMPT\" \"IMPT\" \"00000\" 3 2\r\n", "expected type: string", 1},
    {"version as string", "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" \"2\"\r\n", "expected type: number", 1},
    {"version 3", "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 3\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POINT",
     "Format requires a newer version of VELDRAN.", 1},
    {"type 9",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" 9 \"\" 0 \"X00\" 0 ONLY 0\r\n",
     "Unrecognized object type in import.", 2},
    {"ID as number",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POINT 5 0 \"X00\" 0 ONLY 0\r\n",
     "expected type: string", 2},
    {"attribute 16",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POLYLINE \"\" 0 \"X00\" 0 ONLY "
     "0\r\n"
     "BLACK 1 BLACK BLACK { { FROM 1 2 } { TO 3 4 { 16 5 } } }\r\n",
     "Invalid segment attribute number.", 3},
    {"empty vertex block",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POLYGON \"\" 0 \"X00\" 0 ONLY "
     "0\r\n"
     "BLACK 1 BLACK BLACK { }\r\n",
     "expected type: open brace", 3},
    {"vertex block at end of file",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POLYGON \"\" 0 \"X00\" 0 ONLY "
     "0\r\n"
     "BLACK 1 BLACK BLACK { { FROM 1 2 }\r\n",
     "expected type: close brace", 4},
    {"open string", "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x 0 Lakes Other POINT\r\n",
     "expected type: string", 2},
    {"coordinate sign alone",
     "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"x\" 0 \"Lakes\" \"Other\" POINT \"\" 0 \"X00\" 0 ONLY 0\r\n"
     "RED 1 LANDMARK - 37.8\r\n",
     "expected type: number", 3},
    {"100-character field",
     "-122.4\t37.8\t0123456789012345678901234567890123456789012345678901234567890123456789"
     "012345678901234567890123456789\tLakes\tOther\r\n",
     "expected type: string", 1},
};

class MalformedRecord : public ImportTest, public ::testing::WithParamInterface<std::tuple<int, const char*>> {};

TEST_P(MalformedRecord, ShowsTheMessageWithItsLineAndLeavesTheFilesAsTheyWere) {
  const BadRecord& bad = kBadRecords[std::get<0>(GetParam())];
  std::string br = std::get<1>(GetParam());
  AlertScript script;
  ASSERT_EQ(Import(WithBreaks(Expand(kEveryType), br)), 0) << Shown(script);
  auto before = MapFiles();
  i32 maps = MapCount, layers = LayerCount;
  AlertScript badScript;
  EXPECT_NE(Import(WithBreaks(bad.text, br), "bad.QIE"), 0) << bad.name;
  std::string shown = Shown(badScript);
  EXPECT_NE(shown.find(bad.message), std::string::npos) << bad.name << ": " << shown;
  // The box names the line and the file it is in.
  EXPECT_NE(shown.find("While importing line " + std::to_string(bad.line) + " of the file \"" + PathOf("bad.QIE") +
                       "\"."),
            std::string::npos)
      << bad.name << ": " << shown;
  EXPECT_EQ(MapCount, maps);
  EXPECT_EQ(LayerCount, layers);
  EXPECT_TRUE(MapFiles() == before) << bad.name;
}

INSTANTIATE_TEST_SUITE_P(EveryLineEnd, MalformedRecord,
                         ::testing::Combine(::testing::Range(0, (int)(sizeof kBadRecords / sizeof kBadRecords[0])),
                                            ::testing::Values("\r\n", "\n", "\r")));

TEST_F(ImportTest, SameIDRulesDecideWhatASecondImportLeaves) {
  struct {
    i32 interactive;
    i16 rule;
    size_t objects;
  } cases[] = {{0, kSameIDKeepBoth, 9}, {1, kSameIDReplace, 9}, {1, kSameIDSkip, 9}, {1, kSameIDKeepBoth, 18}};
  for (auto& c : cases) {
    StartEmpty();
    AlertScript script;
    ASSERT_EQ(Import(Expand(kEveryType)), 0);
    SetInteractiveImport(c.interactive);
    SetSameIDRule(c.rule);
    ASSERT_EQ(Import(Expand(kEveryType)), 0);
    SetInteractiveImport(0);
    EXPECT_EQ(LiveObjects().size(), c.objects) << c.interactive << " " << c.rule;
  }
}

TEST_F(ImportTest, PiecesSharingAnIDAllArrive) {
  AlertScript script;
  std::string twice = Expand(kEveryType);
  twice += twice;
  // Within one import the earlier copy is not an "old" object.
  ASSERT_EQ(Import(twice), 0);
  EXPECT_EQ(LiveObjects().size(), 18u);
  // A second import replaces both copies by its own two.
  ASSERT_EQ(Import(twice), 0);
  EXPECT_EQ(LiveObjects().size(), 18u);
}

TEST_F(ImportTest, LockedLayerSkipsTheRecordAndSaysSoOnce) {
  AlertScript script;
  EditLayerAt(LayerNameToIndex("Roads"))->lockState = kLockOwnLocked;
  ASSERT_EQ(Import(Expand(kEveryType)), 0);
  // Only the records of the new, unlocked layers arrive.
  EXPECT_EQ(LiveObjects().size(), 3u);
  std::string shown = Shown(script);
  size_t at = shown.find("were skipped because");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(shown.find("were skipped because", at + 1), std::string::npos);
}

TEST_F(ImportTest, PassFileNamesWhatEachRecordBecame) {
  AlertScript script;
  EditLayerAt(LayerNameToIndex("Roads"))->lockState = kLockOwnLocked;
  std::string text =
      "17 \"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"A\" 0 \"Wells\" \"Harbor\" POINT \"00000000000000AA\" 0 "
      "\"X00\" 0 ONLY 0 RED 1 LANDMARK 1 2\r\n"
      "18 \"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"B\" 0 \"Roads\" \"Harbor\" POINT \"\" 0 \"X00\" 0 ONLY 0 "
      "RED 1 LANDMARK 1 2\r\n";
  ASSERT_EQ(Import(text, "partner.txt", true), 0) << Shown(script);
  std::vector<uint8_t> pass = ReadFile("partner.OUT");
  EXPECT_EQ(std::string(pass.begin(), pass.end()),
            "17 \"00000000000000AA\" \"Wells\" \"Harbor\"\r18 \"0\" \"0\" \"0\"\r");
}

TEST(ImportKind, TailLinesDecideTheKind) {
  struct {
    const char* tail;
    i32 kind;
  } cases[] = {
      {"1 -122.4 37.8\r\nEND\r\n", 1},
      {"-122.4 37.8\r\nEND\r\n\r\n  \r\nEND\r\n", 2},
      {"END\r\n", 1},
      {"\r\nEND\r\n", 2},
      {"37.810000 } }\r\n\r\n", 0},
      {"RED 1 LANDMARK -122.4 37.8", 0},
      {"1 2\nend\n", 1},
      {"1 2\rEND\rEND\r", 2},
  };
  for (auto& c : cases) EXPECT_EQ(ImportKindOfTail(c.tail, (i32)strlen(c.tail)), c.kind) << c.tail;
}

TEST(ImportPassName, ExtensionReplacedOrAppended) {
  char out[64];
  MakePassFileName("in.QIE", out, sizeof out);
  EXPECT_STREQ(out, "in.OUT");
  MakePassFileName("noext", out, sizeof out);
  EXPECT_STREQ(out, "noext.OUT");
  MakePassFileName("a.b\\file", out, sizeof out);
  EXPECT_STREQ(out, "a.b\\file.OUT");
}

}  // namespace

namespace {

// A bad token between two records ends the import with the failure its
// alert tells, instead of being dropped while the import goes on to "0".
TEST_F(ImportTest, BadTokenBetweenRecordsEndsTheImportAsItsAlertSays) {
  const struct {
    const char* what;
    const char* name;
    const char* text;
    const char* alert;
    const char* line;
  } cases[] = {
      {"empty signature after END", "LINES1.TXT",
       "1\r\n1.0 2.0\r\n3.0 4.0\r\nEND''\r\n2\r\n5.0 6.0\r\n7.0 8.0\r\nEND\r\nEND\r\n", "Signature too short.", "line 4"},
      {"character that starts no token", "LINES2.TXT",
       "1\r\n1.0 2.0\r\n3.0 4.0\r\nEND\r\n@\r\n2\r\n5.0 6.0\r\n7.0 8.0\r\nEND\r\nEND\r\n", "expected type: number", "line 5"},
  };
  for (const auto& c : cases) {
    std::string stem = std::string(c.name).substr(0, 6);
    const std::string fld = "INDEX NAME LAYER MAP", dat = "1 A Roads Harbor\r\n2 B Roads Harbor\r\n";
    WriteFile(stem + ".FLD", std::vector<uint8_t>(fld.begin(), fld.end()));
    WriteFile(stem + ".DAT", std::vector<uint8_t>(dat.begin(), dat.end()));
    AlertScript script;
    EXPECT_NE(Import(c.text, c.name), 0) << c.what;
    ASSERT_EQ(script.boxes.size(), 1u) << c.what << ": " << Shown(script);
    EXPECT_NE(script.boxes[0].text.find(c.alert), std::string::npos) << script.boxes[0].text;
    // The line and the file it is in.
    const std::string where = std::string(c.line) + " of the file \"" + PathOf(c.name) + "\".";
    EXPECT_NE(script.boxes[0].text.find(where), std::string::npos) << script.boxes[0].text;
  }
}

}  // namespace

namespace {

const char kTwoDocks[] =
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 1\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A1\" 0 "
    "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.400000 37.800000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 2\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A2\" 0 "
    "\"X00\" 0 ONLY 0 BLUE 1 AIRPLANE -122.300000 37.700000\r\n";
// A third dock, and the first one again (replaced under the same ID).
const char kMoreDocks[] =
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 3\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A3\" 0 "
    "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.200000 37.600000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 1b\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A1\" 0 "
    "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.450000 37.850000\r\n";

// The layer file's .OBJ cannot be written: the import fails and every
// file of the layer file is as it was, rather than a .SUM naming an object
// that is not there and a .LYR counting it.
TEST_F(ImportTest, ImportOntoALayerFileThatCannotBeWrittenLeavesItAsItWas) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kTwoDocks), 0) << Shown(script);
  }
  ASSERT_EQ(LiveObjects().size(), 2u);
  auto before = MapFiles();
  const std::vector<i32> countsBefore = TableObjectCounts();
  std::string obj;
  for (const auto& f : before)
    if (f.first.size() > 4 && f.first.substr(f.first.size() - 4) == ".OBJ") obj = f.first;
  ASSERT_FALSE(obj.empty());
  CloseBufferedFiles();
  SetFileAttributesA(PathOf(obj).c_str(), FILE_ATTRIBUTE_READONLY);
  AlertScript script;
  EXPECT_NE(Import(kMoreDocks, "more.QIE"), 0);
  SetFileAttributesA(PathOf(obj).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(script.boxes.empty());
  EXPECT_EQ(MapFiles(), before);
  EXPECT_EQ(LiveObjects().size(), 2u);
  EXPECT_EQ(TableObjectCounts(), countsBefore) << "the tables count what the files hold";
}

// Settings that cannot be saved at the end of an import: the objects are
// in, and the import says so and returns the failure instead of 0.
TEST_F(ImportTest, SettingsThatCannotBeSavedAfterAnImportAreToldAndReturned) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kTwoDocks), 0) << Shown(script);
  }
  const std::string settings = PathOf(kSettingsFile);
  ASSERT_TRUE(Exists(kSettingsFile));
  SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_READONLY);
  AlertScript script;
  EXPECT_NE(Import(kMoreDocks, "more.QIE"), 0);
  SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(Shown(script).find("Unable to save settings."), std::string::npos) << Shown(script);
  EXPECT_EQ(LiveObjects().size(), 3u);
}

// A failed import leaves no layer file it made: the one it made for a new
// layer goes with its files, while the one that was there is as it was.
TEST_F(ImportTest, AFailedImportRemovesTheLayerFilesItMadeAndKeepsTheOthers) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kTwoDocks), 0) << Shown(script);
  }
  CloseBufferedFiles();
  const auto before = MapFiles();
  std::string obj;
  for (const auto& f : before)
    if (f.first.size() > 4 && f.first.substr(f.first.size() - 4) == ".OBJ") obj = f.first;
  ASSERT_FALSE(obj.empty());
  const i32 harbor = MapNameToIndex("Harbor");
  ASSERT_GE(harbor, 0);
  const i32 filesBefore = MapAt(harbor)->layerFileCount;
  // A buoy on a new layer first (its layer file is made), then a dock on
  // the layer file that cannot be written.
  const std::string text =
      "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Buoy 1\" 0 \"Buoys\" \"Harbor\" POINT "
      "\"00000000000000B1\" 0 \"X00\" 0 ONLY 0 RED 1 LANDMARK -122.250000 37.650000\r\n" +
      std::string(kMoreDocks);
  SetFileAttributesA(PathOf(obj).c_str(), FILE_ATTRIBUTE_READONLY);
  AlertScript script;
  EXPECT_NE(Import(text, "buoys.QIE"), 0);
  SetFileAttributesA(PathOf(obj).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(script.boxes.empty());
  CloseBufferedFiles();
  EXPECT_EQ(MapFiles(), before);
  EXPECT_EQ(MapAt(harbor)->layerFileCount, filesBefore);
  EXPECT_LT(LayerIDToFileIndex(harbor, LayerNameToID("Buoys")), 0);
  EXPECT_EQ(LiveObjects().size(), 2u);
}

// Every change the import makes to the disk fails in turn: the layer file
// it imports onto stays byte for byte and the failure is reported.
TEST_F(ImportTest, EveryFailedChangeOfAnImportIsReportedAndLeavesTheLayerFileAsItWas) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kTwoDocks), 0) << Shown(script);
  }
  CloseBufferedFiles();
  const auto before = MapFiles();
  const std::vector<i32> countsBefore = TableObjectCounts();
  const FolderImage folder = TakeFolderImage(PathOf(""));
  // Each run starts from the same folder and tables, since a run whose
  // failed change was not the import's own has imported.
  int runs = 0;
  for (int n = 1; n < 400; ++n) {
    ResetTables();
    RestoreFolderImage(PathOf(""), folder);
    LoadTree();
    UnlockLayers();
    AlertScript script;
    FailNthFileChange(n);
    int status = Import(kMoreDocks, "more.QIE");
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    CloseBufferedFiles();
    if (!hit) break;
    ++runs;
    if (status == 0) {
      // The failed change was done again (a buffer's window written once
      // more): the import went through, and no failure was told.
      EXPECT_EQ(LiveObjects().size(), 3u) << "change " << n;
      EXPECT_EQ(Shown(script).find("Unable to save settings."), std::string::npos) << "change " << n;
      EXPECT_EQ(Shown(script).find("Error saving layers."), std::string::npos) << "change " << n;
      continue;
    }
    EXPECT_FALSE(script.boxes.empty() && script.barTexts.empty()) << "change " << n;
    if (LiveObjects().size() == 3u) {
      // The failed change saved the settings or the layer list.
      const std::string shown = Shown(script);
      EXPECT_TRUE(shown.find("Unable to save settings.") != std::string::npos ||
                  shown.find("Error saving layers.") != std::string::npos)
          << "change " << n << ": " << shown;
      continue;
    }
    EXPECT_EQ(MapFiles(), before) << "change " << n;
    EXPECT_EQ(TableObjectCounts(), countsBefore) << "change " << n;
    EXPECT_FALSE(script.boxes.empty()) << "change " << n;
    EXPECT_EQ(LiveObjects().size(), 2u) << "change " << n;
  }
  EXPECT_GT(runs, 3);
  EXPECT_EQ(LiveObjects().size(), 3u) << "the run without a fault imports";
  EXPECT_NE(MapFiles(), before);
}

// A whole import reads its file to the end, which the file layer notes as
// a read that ran out: once the import is done nothing of it is left for a
// later report to name. (A recovery from a cut .OBJ after an import named
// the imported B.QIE as the file that was cut short.)
TEST_F(ImportTest, AWholeImportLeavesNoFailureOfItsFileForALaterReport) {
  AlertScript script;
  ASSERT_EQ(Import(kTwoDocks, "B.QIE"), 0) << Shown(script);
  FailedFile left;
  EXPECT_EQ(FindNewestFailedFile(&left), 0) << left.callee << " " << left.path << " " << left.reason;
  // A read failure the layer files' code reports without a note of its own.
  ReportTechError("FSGetObjectName()", "FSReadBuf()", -39);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Sorry.  A technical error occurred:\n\nFSReadBuf() returned -39 in FSGetObjectName().");
}

// The import only reads its file: one held open by another program is
// named with the reason in the one box, and one on a volume mounted for reading only, as
// a CD, is imported.
TEST_F(ImportTest, AnImportFileThatCannotBeOpenedIsNamedAndOneOnAReadOnlyVolumeIsRead) {
  WriteFile("B.QIE", std::vector<uint8_t>(kTwoDocks, kTwoDocks + strlen(kTwoDocks)));
  HANDLE held = CreateFileA(PathOf("B.QIE").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    AlertScript script;
    EXPECT_NE(ImportFile(programVolume_, programFolder_, "B.QIE", nullptr), 0);
    ASSERT_EQ(script.boxes.size(), 1u) << Shown(script);
    EXPECT_NE(script.boxes[0].text.find("\r\nFile:\r\n" + PathOf("B.QIE") + "\r\nThe file is in use by another program."),
              std::string::npos)
        << script.boxes[0].text;
  }
  CloseHandle(held);
  EXPECT_EQ(LiveObjects().size(), 0u);

  MakeFolder("CD");
  WriteFile("CD\\B.QIE", std::vector<uint8_t>(kTwoDocks, kTwoDocks + strlen(kTwoDocks)));
  ReadOnlyMount readOnly;
  if (!readOnly.Mount(PathOf("CD\\"))) GTEST_SKIP() << readOnly.why();
  i32 status;
  std::string shown;
  {
    AlertScript script;
    status = ImportFile(programVolume_, FolderRef("CD\\"), "B.QIE", nullptr);
    shown = Shown(script);
  }
  CloseBufferedFiles();
  readOnly.Unmount();
  EXPECT_EQ(status, 0) << shown;
  EXPECT_EQ(LiveObjects().size(), 2u) << shown;
}

// An import on a disk that fills up at each of its changes in turn, so
// that nothing after it lands: each failure is told naming, by its full
// path, the file that could not be written and that the disk is full.
TEST_F(ImportTest, AnImportOnADiskThatFillsUpNamesTheFileAndTheReason) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kTwoDocks), 0) << Shown(script);
  }
  CloseBufferedFiles();
  const FolderImage folder = TakeFolderImage(PathOf(""));
  int runs = 0, told = 0;
  for (int n = 1; n < 400; ++n) {
    ResetTables();
    RestoreFolderImage(PathOf(""), folder);
    LoadTree();
    UnlockLayers();
    WriteFile("more.QIE", std::vector<uint8_t>(kMoreDocks, kMoreDocks + strlen(kMoreDocks)));
    std::string shown;
    i32 status;
    {
      AlertScript script;
      FailFileChangesFrom(n);
      status = ImportFile(programVolume_, programFolder_, "more.QIE", nullptr);
      CloseBufferedFiles();
      shown = Shown(script);
    }
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) break;
    ++runs;
    if (status == 0 && shown.empty()) continue;  // the change was one the import did not need
    ++told;
    EXPECT_NE(shown.find("\r\nFile:\r\n" + PathOf("")), std::string::npos) << "change " << n << ": " << shown;
    EXPECT_NE(shown.find("The disk is full."), std::string::npos) << "change " << n << ": " << shown;
  }
  EXPECT_GT(runs, 3);
  EXPECT_GT(told, 3);
}

}  // namespace
