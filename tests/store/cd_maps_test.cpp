/*
 * Builds small map folders on disk, has an index of them written or composes one as text, reads
 * it, and compares the file text and the tables in memory with what the folders hold. The
 * fixture's MapFolder makes the folders, FolderText spells them as an index does, and ReadIndex
 * feeds the index to the reader, which fills the shared map and layer tables. A test that reads
 * therefore loads the tree first and notes the map count before the scan, so that new maps can be
 * told from old ones. Further tests cover drives that come and go, the folder tree listing, and
 * writes that fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "store/cdmaps/drive_scan.h"
#include "store/cdmaps/index_format.h"
#include "store/cdmaps/index_reader.h"
#include "store/cdmaps/index_writer.h"
#include "store/cdmaps/tree_listing.h"
#include "store/tables/group_record.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "support/file_change_faults.h"
#include "support/map_tree.h"
#include "toolbox/files/volumes.h"

namespace {

// Built from the iterators, so an empty file gives an empty string and a zero byte does not cut
// the text short.
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Paths passed to the helpers are relative to the test root. An index names the drive once, on its
// first line, and its folders without it, so Drive and FolderText split the same full path:
// "C:\T\CD\A" gives "C:" and "\T\CD\A\".
class CDMapsTest : public MapTreeTest {
 protected:
  // A map folder below the root with its NAME.MAP and layer files (base,
  // layer name, object count); bounds (1000 k, 2000 k, 1000 k + 500, 2000 k + 500).
  void MapFolder(const std::string& rel, const std::string& name, const std::string& code,
                 const std::vector<std::tuple<std::string, std::string, int>>& files) {
    std::string path;
    // Makes the parents before the folder itself: "CD\MY MAPS\BETA" makes CD, then CD\MY MAPS,
    // then the whole path. The loop runs one past the last character because rel has no closing
    // backslash to trigger the last step.
    for (size_t i = 0; i <= rel.size(); ++i)
      if (i == rel.size() || rel[i] == '\\') MakeFolder(rel.substr(0, i));
    WriteFile(rel + "\\NAME.MAP", NameDotMapBytes(name, code));
    // Grows with each file so that the rectangles of one map differ: the first file gets 1000 2000
    // 1500 2500, the second 2000 4000 2500 4500.
    int k = 1;
    for (const auto& f : files) {
      WriteFile(
          rel + "\\" + std::get<0>(f) + ".LYR",
          LyrBytes(std::get<1>(f), MakeWRect(1000 * k, 2000 * k, 1000 * k + 500, 2000 * k + 500), std::get<2>(f)));
      ++k;
    }
  }
  // The folder text of an index line for a folder under the root.
  std::string FolderText(const std::string& rel) const { return PathOf(rel).substr(2) + "\\"; }

  // Splits rel at its last backslash into folder and file name. There must be one: without it
  // rfind gives npos, and the whole text would be taken for both parts.
  i32 ReadIndex(const std::string& rel) {
    return TWQ_AddCDMapsFromFile(programVolume_, FolderRef(rel.substr(0, rel.rfind('\\'))),
                                 rel.substr(rel.rfind('\\') + 1).c_str());
  }
  std::string Drive() const { return PathOf("").substr(0, 2); }
};

// Entries 0 to 8 take '1' to '9'; from 9 on the code is 'A' plus entry minus 9, so entry 36 is 65
// + 27 = 92, the backslash, and entry 199 is 65 + 190 = 255. The set then shows that no two of the
// 200 entries share a code.
TEST(CDMapsFormat, LayerCodesRunFromDigitsToTheLastByte) {
  const struct {
    int entry;
    unsigned char code;
  } cases[] = {{0, '1'}, {8, '9'}, {9, 'A'}, {36, '\\'}, {41, 'a'}, {199, 0xFF}};
  // Compared as unsigned char because 0xFF in a signed char is -1 and would not equal the 255 of
  // the table.
  for (const auto& c : cases) EXPECT_EQ((unsigned char)LayerCodeChar(c.entry), c.code) << c.entry;
  std::set<char> all;
  for (int i = 0; i < 200; ++i) all.insert(LayerCodeChar(i));
  EXPECT_EQ(all.size(), 200u);
}

TEST(CDMapsFormat, OnlyFoldersBelowTheRootAndPlainBaseNamesAreSafe) {
  // A folder has to start and end with a backslash. Refused are parent steps, colons (a drive or a
  // stream), device names even with an extension, a doubled backslash as in a server path, control
  // characters, and a name ending in a dot, which Windows drops.
  const struct {
    const char* folder;
    int safe;
  } folders[] = {{"\\MAPS\\ALPHA\\", 1}, {"\\MY MAPS\\B\\", 1}, {"MAPS\\", 0},   {"\\..\\X\\", 0},
                 {"\\A\\..\\", 0},       {"\\C:\\X\\", 0},      {"\\a:b\\", 0},  {"\\CON\\", 0},
                 {"\\nul.txt\\", 0},     {"\\\\server\\", 0},   {"\\A\tB\\", 0}, {"\\x.\\", 0}};
  for (const auto& c : folders) EXPECT_EQ(IsSafeIndexFolder(c.folder), c.safe) << c.folder;
  // The last two names mark the limit: 31 characters pass and 32 do not, which matches a 32-byte
  // buffer with its closing zero.
  const struct {
    const char* base;
    int safe;
  } bases[] = {{"ROADS", 1},
               {"..\\ROADS", 0},
               {"C:ROADS", 0},
               {"AUX", 0},
               {"", 0},
               {"A234567890123456789012345678901", 1},
               {"A2345678901234567890123456789012", 0}};
  for (const auto& c : bases) EXPECT_EQ(IsSafeIndexBaseName(c.base), c.safe) << c.base;
  char base[32];
  // The word in brackets goes in front, cut to three letters, and the result is in capitals; a
  // plain name comes back with its case unchanged.
  StandardLayerFileBase("roads (major)", base);
  EXPECT_STREQ(base, "MAJROADS");
  StandardLayerFileBase("Roads", base);
  EXPECT_STREQ(base, "Roads");
}

TEST_F(CDMapsTest, WriterGivesTheExactIndexLines) {
  AlertScript alerts;
  // The lower-case base shows that the writer puts it in capitals. EMPTY has no objects, so it
  // appears neither in the table of codes nor among the map's lines.
  MapFolder("CD\\ALPHA", "Alpha", "00000", {{"roads", "Roads", 3}, {"EMPTY", "Empty", 0}});
  ASSERT_EQ(MakeCDMapsFile(PathOf("CD").c_str()), 0);
  // The table line gives code, base name and layer name; the layer line repeats the code, then
  // xMin, yMin, xMax, yMax and the object count.
  std::string expected = Drive() + "\r\n1 ROADS, Roads\r\nMAPS\r\n" + FolderText("CD\\ALPHA") +
                         " 00000 Alpha\r\n1 1000 2000 1500 2500 3\r\n";
  EXPECT_EQ(Text(ReadFile("CD\\CDMaps.txt")), expected);
}

TEST_F(CDMapsTest, WriterRefusesBadPathsAndTooManyLayers) {
  AlertScript alerts;
  // Each kind of bad path has its own status: -5 for a drive without a folder, -4 for a folder
  // without a drive, -7 for a parent step or a device name.
  EXPECT_EQ(MakeCDMapsFile("D:"), -5);
  EXPECT_EQ(MakeCDMapsFile("\\MAPS"), -4);
  EXPECT_EQ(MakeCDMapsFile((Drive() + "\\..\\X").c_str()), -7);
  EXPECT_EQ(MakeCDMapsFile((Drive() + "\\CON\\").c_str()), -7);
  std::vector<std::tuple<std::string, std::string, int>> files;
  // One layer more than the 200 codes there are. Each has an object, since a layer file without
  // objects is not listed and would not count towards the limit.
  for (int i = 0; i < 201; ++i) files.emplace_back("L" + std::to_string(i), "Layer " + std::to_string(i), 1);
  MapFolder("BIG\\M", "Big", "00000", files);
  WriteFile("BIG\\CDMaps.txt", {'o', 'l', 'd'});
  EXPECT_EQ(MakeCDMapsFile(PathOf("BIG").c_str()), -2);
  ASSERT_FALSE(alerts.boxes.empty());
  EXPECT_EQ(alerts.boxes.back().text, "MAX_NUM_MAKE_CDMAPS_LAYERS was exceeded");
  EXPECT_EQ(Text(ReadFile("BIG\\CDMaps.txt")), "old") << "a failed run keeps the index it had";
  WIN32_FIND_DATAA found;
  HANDLE temp = FindFirstFileA((PathOf("BIG") + "\\*.tmp").c_str(), &found);
  EXPECT_EQ(temp, INVALID_HANDLE_VALUE) << "and leaves no temporary";
  if (temp != INVALID_HANDLE_VALUE) FindClose(temp);
}

TEST_F(CDMapsTest, WrittenIndexReadsBackAsTheSameMaps) {
  AlertScript alerts;
  WriteLayerList({{"Roads"}});
  LoadTree();
  std::vector<std::tuple<std::string, std::string, int>> many;
  // With ROADS, 200 standard layer files: as many as an index holds.
  for (int i = 0; i < 199; ++i) many.emplace_back("L" + std::to_string(i), "Layer " + std::to_string(i), i + 1);
  // EMPTY must not come back, so Alpha is expected with one layer file although its folder holds
  // two.
  MapFolder("CD\\ALPHA", "Alpha", "00000", {{"ROADS", "Roads", 3}, {"EMPTY", "Empty", 0}});
  MapFolder("CD\\MY MAPS\\BETA", "Beta Map", "12345", {{"ROADS", "Roads", 7}});
  MapFolder("CD\\NONAME", "", "00000", {{"ROADS", "Roads", 1}});
  MapFolder("CD\\TRAIL", "Trailing  ", "00000", {{"ROADS", "Roads", 2}});
  MapFolder("CD\\WIDE", "Wide", "00000", many);
  ASSERT_EQ(MakeCDMapsFile(PathOf("CD").c_str()), 0);
  i32 before = MapCount;
  // Marks where this scan's maps begin; the reader treats maps that stood before it differently
  // from those it adds itself.
  NoteMapCountBeforeScan(MapCount);
  ASSERT_EQ(ReadIndex("CD\\CDMaps.txt"), 0);
  ASSERT_EQ(MapCount, before + 5);
  // The blanks at the end of "Trailing  " are lost on the way. The firstCount of Wide is not
  // compared, as only maps with one layer file are looked at in detail.
  struct Want {
    const char* name;
    int files;
    int firstCount;
  } want[] = {{"Alpha", 1, 3}, {"Beta Map", 1, 7}, {"", 1, 1}, {"Trailing", 1, 2}, {"Wide", 199, 1}};
  for (const Want& w : want) {
    i32 m = -1;
    // Searches the added maps by comparing names directly, so the map with the empty name is found
    // like the others.
    for (i32 i = before; i < MapCount; ++i)
      if (std::string(MapAt(i)->name) == w.name) m = i;
    ASSERT_GE(m, 0) << w.name;
    EXPECT_EQ(MapAt(m)->indexed, 1);
    EXPECT_EQ(MapAt(m)->locked, 2);
    ASSERT_EQ(MapAt(m)->layerFileCount, w.files) << w.name;
    if (w.files == 1) {
      EXPECT_STREQ(LayerFileAt(m, 0)->baseName, "ROADS");
      EXPECT_EQ(LayerFileAt(m, 0)->objectCount, w.firstCount);
      // 1000 * 1 + 500: ROADS is the first file of its folder, so MapFolder gave it k = 1.
      EXPECT_EQ(LayerFileAt(m, 0)->bounds.xMax, 1500);
      char layer[64];
      EXPECT_STREQ(LayerIDToName(LayerFileAt(m, 0)->layerID, layer), "Roads");
    }
  }
  // The layer list written at the start holds only Roads, so this layer can have come only from
  // the index.
  EXPECT_GE(LayerNameToIndex("Layer 198"), 0);
  EXPECT_LT(LayerNameToIndex("Empty"), 0);  // a layer file without objects is not listed
}

TEST_F(CDMapsTest, ReaderLineEndsAndLimits) {
  AlertScript alerts;
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  MapFolder("CD\\B", "Beta", "00000", {});
  std::string a = FolderText("CD\\A"), b = FolderText("CD\\B");
  // Lines end at the carriage return, and a line feed after it is optional. With line feeds alone
  // the text has no complete line, so no map is added, yet the reader still returns 0.
  const struct {
    std::string eol;
    bool lastWithoutEnd;
    int maps;
  } cases[] = {{"\r\n", false, 2}, {"\r", false, 2}, {"\r\n", true, 2}, {"\n", false, 0}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case starts from fresh tables. Otherwise the folders mapped by the case before would
    // stop the index, and the count of new maps would be wrong.
    ResetTables();
    LoadTree();
    std::string text = Drive() + c.eol + "1 ROADS, Roads" + c.eol + "MAPS" + c.eol + a + " 00000 Alpha" + c.eol +
                       "1 1 2 3 4 5" + c.eol + b + " 00000 Beta" + c.eol + "1 1 2 3 4 6" +
                       (c.lastWithoutEnd ? "" : c.eol);
    std::string name = "CD\\I" + std::to_string(++n) + ".TXT";
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    i32 before = MapCount;
    NoteMapCountBeforeScan(MapCount);
    EXPECT_EQ(ReadIndex(name), 0);
    EXPECT_EQ(MapCount - before, c.maps) << n;
    if (c.lastWithoutEnd) {
      i32 beta = MapNameToIndex("Beta");
      ASSERT_GE(beta, 0);
      EXPECT_EQ(MapAt(beta)->layerFileCount, 0);  // its last line had no carriage return
    }
  }
  // A line of 128 characters ends the index there.
  ResetTables();
  LoadTree();
  // Beta's line is made exactly 128 characters long without its line end: the folder text, 7 for "
  // 00000 ", and as many x as are left. Alpha stands before it and stays, so one map is added.
  std::string text = Drive() + "\r\n1 ROADS, Roads\r\nMAPS\r\n" + a + " 00000 Alpha\r\n1 1 2 3 4 5\r\n" + b +
                     " 00000 " + std::string(128 - b.size() - 7, 'x') + "\r\n";
  WriteFile("CD\\LONG.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  NoteMapCountBeforeScan(MapCount);
  i32 before = MapCount;
  EXPECT_EQ(ReadIndex("CD\\LONG.TXT"), 0);
  EXPECT_EQ(MapCount - before, 1);
}

TEST_F(CDMapsTest, ReaderRefusesUnsafeEntriesOneByOne) {
  AlertScript alerts;
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  // Codes 2 and 3 name unsafe files, and the last three folders are unsafe, which makes five bad
  // entries. Alpha's line with code 2 refers to a skipped table entry, and the line after Up
  // belongs to a skipped map; neither adds a layer file or a report.
  std::string text = Drive() + "\r\n1 ROADS, Roads\r\n2 ..\\..\\EVIL, Evil\r\n3 C:EVIL, Evil\r\nMAPS\r\n" +
                     FolderText("CD\\A") + " 00000 Alpha\r\n1 1 2 3 4 5\r\n2 1 2 3 4 5\r\n" +
                     "\\..\\..\\WINDOWS\\ 00000 Up\r\n1 1 2 3 4 5\r\n" + "\\CON\\ 00000 Device\r\n" +
                     "\\X:Y\\ 00000 Stream\r\n";
  WriteFile("CD\\BAD.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  i32 before = MapCount;
  NoteMapCountBeforeScan(MapCount);
  EXPECT_EQ(ReadIndex("CD\\BAD.TXT"), 0);
  ASSERT_EQ(MapCount - before, 1);
  i32 alpha = MapNameToIndex("Alpha");
  ASSERT_GE(alpha, 0);
  ASSERT_EQ(MapAt(alpha)->layerFileCount, 1);
  EXPECT_STREQ(LayerFileAt(alpha, 0)->baseName, "ROADS");
  int reports = 0;
  // Message boxes and bar texts are both counted, so the total holds whichever way a skipped entry
  // is reported.
  for (const ShownAlert& s : alerts.boxes) reports += s.text.find("was skipped") != std::string::npos;
  for (const std::string& s : alerts.barTexts) reports += s.find("was skipped") != std::string::npos;
  EXPECT_EQ(reports, 5);
}

TEST_F(CDMapsTest, LayerFilesComeBackSortedWithTheirFlagLetters) {
  AlertScript alerts;
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  // Listed in code order, the base names run backwards.
  const struct {
    char code;
    const char* base;
    const char* flag;  // the seventh field, "" for none
    i32 indexFlag;
  } files[] = {{'1', "WATER", " Y", 1}, {'2', "SHORE", " y", 1}, {'3', "ROADS", " N", 0}, {'4', "RAIL", " n", 0},
               {'5', "PLACES", " X", 0}, {'6', "MISC", " 1", 0}, {'7', "BLOCKS", "", 0}};
  std::string table, lines;
  // The flag text brings its own leading blank, so an empty one leaves a line of six fields. The
  // object count repeats the code digit, which lets the check below tie a sorted record to the
  // line it came from.
  for (const auto& f : files) {
    table += std::string(1, f.code) + " " + f.base + ", Layer " + f.base + "\r\n";
    lines += std::string(1, f.code) + " 10 20 30 40 " + std::to_string(f.code - '0') + f.flag + "\r\n";
  }
  std::string text = Drive() + "\r\n" + table + "MAPS\r\n" + FolderText("CD\\A") + " 00000 Alpha\r\n" + lines;
  WriteFile("CD\\FLAGS.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  NoteMapCountBeforeScan(MapCount);
  ASSERT_EQ(ReadIndex("CD\\FLAGS.TXT"), 0);
  i32 alpha = MapNameToIndex("Alpha");
  ASSERT_GE(alpha, 0);
  ASSERT_EQ(MapAt(alpha)->layerFileCount, 7);
  const char* sorted[] = {"BLOCKS", "MISC", "PLACES", "RAIL", "ROADS", "SHORE", "WATER"};
  for (i32 i = 0; i < 7; ++i) {
    const LayerFileRecord* lf = LayerFileAt(alpha, i);
    EXPECT_STREQ(lf->baseName, sorted[i]);
    for (const auto& f : files)
      if (strcmp(f.base, lf->baseName) == 0) {
        // Only Y, in either case, sets the flag; N, another letter, a digit or a missing field
        // leaves it 0.
        EXPECT_EQ(lf->indexFlag, f.indexFlag) << f.base << " with \"" << f.flag << "\"";
        EXPECT_EQ(lf->objectCount, f.code - '0') << f.base;
      }
  }
}

// A map's bounds are the union of its layer lines' rectangles, also of a
// line whose code the standard table lacks; a map without layer lines keeps
// the empty rectangle. Searches over the maps in view and the title go by them.
TEST_F(CDMapsTest, AnIndexedMapsBoundsAreTheUnionOfItsLayerLines) {
  AlertScript alerts;
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  MapFolder("CD\\B", "Beta", "00000", {});
  MapFolder("CD\\C", "Gamma", "00000", {});
  std::string text = Drive() + "\r\n1 ROADS, Roads\r\n2 WATER, Water\r\nMAPS\r\n" + FolderText("CD\\A") +
                     " 00000 Alpha\r\n1 100 200 300 400 5\r\n2 -500 250 50 900 3\r\n9 1000 0 1100 10 1\r\n" +
                     FolderText("CD\\B") + " 00000 Beta\r\n2 7 8 9 10 2 Y\r\n" + FolderText("CD\\C") +
                     " 00000 Gamma\r\n";
  WriteFile("CD\\BOUNDS.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  NoteMapCountBeforeScan(MapCount);
  ASSERT_EQ(ReadIndex("CD\\BOUNDS.TXT"), 0);
  // Alpha's xMin -500 and yMax 900 come from its second line, its yMin 0 and xMax 1100 from the
  // code-9 line. That line widens the bounds but adds no layer file, as the table has no code 9,
  // so two files are expected from three lines.
  const struct {
    const char* map;
    WRect bounds;
    i32 files;
  } want[] = {{"Alpha", MakeWRect(-500, 0, 1100, 900), 2}, {"Beta", MakeWRect(7, 8, 9, 10), 1}, {"Gamma", EmptyWRect, 0}};
  for (const auto& w : want) {
    i32 m = MapNameToIndex(w.map);
    ASSERT_GE(m, 0) << w.map;
    const WRect& b = MapAt(m)->bounds;
    EXPECT_TRUE(EqualWRects(b, w.bounds)) << w.map << ": " << b.xMin << " " << b.yMin << " " << b.xMax << " " << b.yMax;
    EXPECT_EQ(MapAt(m)->layerFileCount, w.files) << w.map;
    EXPECT_TRUE(EqualWRects(GetMapWRect(m), w.bounds)) << w.map;
  }
  // A view over the far end of Alpha's code-9 line meets Alpha alone: the
  // searches over the maps in view take it, and the title names it.
  const WRect view = MakeWRect(1050, 2, 1060, 6);
  // The view starts at x 1050. Without the code-9 line Alpha would end at x 300 and the view would
  // miss it.
  EXPECT_EQ(MapIntersectsRect(MapNameToIndex("Alpha"), view), 1);
  EXPECT_EQ(MapIntersectsRect(MapNameToIndex("Beta"), view), 0);
  char name[64] = "";
  i32 mapID = 0;
  EXPECT_EQ(CountMapsInRect(name, &mapID, view, 1), 1);
  EXPECT_STREQ(name, "Alpha");
  EXPECT_EQ(mapID, MapAt(MapNameToIndex("Alpha"))->mapID);
}

TEST_F(CDMapsTest, AFolderMappedByAnEarlierScanStopsTheNextIndex) {
  AlertScript alerts;
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  MapFolder("CD\\B", "Beta", "00000", {});
  std::string a = FolderText("CD\\A"), b = FolderText("CD\\B");
  // The object counts 5, 6 and 7 differ across the two indexes, so the last check can tell which
  // line filled Alpha's record.
  std::string first = Drive() + "\r\n1 ROADS, Roads\r\nMAPS\r\n" + a + " 00000 Alpha\r\n1 1 2 3 4 5\r\n";
  WriteFile("CD\\FIRST.TXT", std::vector<uint8_t>(first.begin(), first.end()));
  NoteMapCountBeforeScan(MapCount);
  ASSERT_EQ(ReadIndex("CD\\FIRST.TXT"), 0);
  i32 before = MapCount;
  // The next scan: the same folder under another name, then a new one.
  std::string second = Drive() + "\r\n1 ROADS, Roads\r\nMAPS\r\n" + a + " 00000 Again\r\n1 1 2 3 4 6\r\n" + b +
                       " 00000 Beta\r\n1 1 2 3 4 7\r\n";
  WriteFile("CD\\SECOND.TXT", std::vector<uint8_t>(second.begin(), second.end()));
  // The count now takes in Alpha, so its folder counts as mapped by an earlier scan.
  NoteMapCountBeforeScan(MapCount);
  // The reader stops at the known folder: Beta, which follows it, is not added, and the existing
  // map keeps its name and its layer file.
  EXPECT_EQ(ReadIndex("CD\\SECOND.TXT"), -1);
  EXPECT_EQ(MapCount, before);
  EXPECT_LT(MapNameToIndex("Again"), 0);
  EXPECT_LT(MapNameToIndex("Beta"), 0);
  i32 alpha = MapNameToIndex("Alpha");
  ASSERT_GE(alpha, 0);
  ASSERT_EQ(MapAt(alpha)->layerFileCount, 1);
  EXPECT_EQ(LayerFileAt(alpha, 0)->objectCount, 5);
}

TEST_F(CDMapsTest, ControlCharactersOfNamesBecomeBlanksInTheIndex) {
  AlertScript alerts;
  // The length covers all 13 characters, the closing \x1f included. The layer name is split into
  // two literals because in one piece the d would be read as a further digit of the hex escape.
  MapFolder("CD\\CTL", std::string("Ctl\x01Map\tName\x1f", 13), "00000", {{"ROADS", "Ro\x02" "ds", 3}});
  ASSERT_EQ(MakeCDMapsFile(PathOf("CD").c_str()), 0);
  // The control character at the end of the map name would become a trailing blank, but the line
  // ends right after "Name".
  std::string expected = Drive() + "\r\n1 ROADS, Ro ds\r\nMAPS\r\n" + FolderText("CD\\CTL") +
                         " 00000 Ctl Map Name\r\n1 1000 2000 1500 2500 3\r\n";
  EXPECT_EQ(Text(ReadFile("CD\\CDMaps.txt")), expected);
  LoadTree();
  NoteMapCountBeforeScan(MapCount);
  ASSERT_EQ(ReadIndex("CD\\CDMaps.txt"), 0);
  EXPECT_GE(MapNameToIndex("Ctl Map Name"), 0);
  EXPECT_GE(LayerNameToIndex("Ro ds"), 0);
}

TEST_F(CDMapsTest, ImmigratingLayersAndGroupsMerge) {
  AlertScript alerts;
  WriteLayerList({{"Roads"}, {"Water"}});
  WriteFile("GROUPS.VDN", GroupBytes("Transport", "Roads", "Roads", 0));
  LoadTree();
  MapFolder("CD\\A", "Alpha", "00000", {});
  // The index's own list: Rail joins Transport, Rivers comes with a new
  // group Nature, Lakes is ungrouped, Roads keeps the program's settings.
  std::vector<uint8_t> lnx;
  for (auto [name, id] :
       std::vector<std::pair<std::string, int>>{{"Roads", 1}, {"Rail", 2}, {"Rivers", 3}, {"Lakes", 4}}) {
    auto r = LayerBytes({name, 0}, id);
    lnx.insert(lnx.end(), r.begin(), r.end());
  }
  WriteFile("CD\\I.LNX", lnx);
  std::vector<uint8_t> gnx = GroupBytes("Transport", "Roads", "Rail", 0);
  auto g2 = GroupBytes("Nature", "Rivers", "Rivers", 1);
  gnx.insert(gnx.end(), g2.begin(), g2.end());
  WriteFile("CD\\I.GNX", gnx);
  // No table and no layer lines here: the layers and groups come from I.LNX and I.GNX, which share
  // the index's base name and folder.
  std::string text = Drive() + "\r\nMAPS\r\n" + FolderText("CD\\A") + " 00000 Alpha\r\n";
  WriteFile("CD\\I.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  NoteMapCountBeforeScan(MapCount);
  EXPECT_EQ(ReadIndex("CD\\I.TXT"), 0);
  std::vector<std::string> names;
  for (i32 i = 0; i < LayerCount; ++i) {
    names.push_back(LayerAt(i)->name);
    EXPECT_EQ(LayerAt(i)->groupMark, 0);
  }
  // Rail is inserted right behind Roads, because a group is stored as its first and last layer and
  // its members must stand together. Rivers and Lakes go to the end of the list.
  std::vector<std::string> want = {"Roads", "Rail", "Water", "Temporary Layer", "Rivers", "Lakes"};
  EXPECT_EQ(names, want);
  ASSERT_EQ(GroupCount, 2);
  const GroupRecord* groups = (const GroupRecord*)*GroupList;
  EXPECT_STREQ(groups[0].name, "Transport");
  // The group the program already had is widened from Roads alone to Roads through Rail, not added
  // a second time.
  EXPECT_STREQ(groups[0].lastLayer, "Rail");
  EXPECT_STREQ(groups[1].name, "Nature");
  EXPECT_STREQ(groups[1].firstLayer, "Rivers");
  EXPECT_STREQ(groups[1].lastLayer, "Rivers");
}

// Drives seen through the volume layer's probe: drive C (where the test's
// folders are) holds a volume whose label the test sets; empty = no volume.
std::string gLabel;
// One bit per drive, with bit 0 for A, so bit 2 is drive C.
unsigned long ProbeDrives() { return gLabel.empty() ? 0 : (1ul << 2); }
unsigned ProbeType(const char*) { return DRIVE_CDROM; }
// Returns 0, as for a drive without a volume, when the label is empty or the root is not on C. A
// label longer than the buffer is cut and still ends in a zero.
int ProbeLabel(const char* root, char* label, unsigned long size) {
  if (gLabel.empty() || toupper((unsigned char)root[0]) != 'C') return 0;
  snprintf(label, size, "%s", gLabel.c_str());
  return 1;
}

TEST_F(CDMapsTest, DrivesAppearingAndVanishingAddAndDropTheirMaps) {
  // The probe shows only drive C and the index is written to its root, so the folders it names
  // must be on C too.
  if (Drive() != "C:") GTEST_SKIP() << "the test folders are not on drive C";
  AlertScript alerts;
  LoadTree();
  MapFolder("DISC\\A", "Disc Alpha", "00000", {{"ROADS", "Roads", 4}});
  std::string text =
      "C:\r\n1 ROADS, Roads\r\nMAPS\r\n" + FolderText("DISC\\A") + " 00000 Disc Alpha\r\n" + "1 1 2 3 4 4\r\n";
  HANDLE h = CreateFileA("C:\\VELDRAN.vnx", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The call below names the global scope because the fixture's own WriteFile, which takes a path
  // under the test root, would hide the Windows function.
  DWORD done = 0;
  ::WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
  static const VolumeProbe probe = {ProbeDrives, ProbeType, ProbeLabel};
  InstallVolumeProbe(&probe);
  ForgetDrives();

  gLabel = "MAPDISC";
  alerts.Answer(IDNO);  // the user declines: nothing is added
  // Bit 1 of the result reports the drive that appeared, and it is set even though the user
  // declines its maps. Bit 2, checked further down, reports maps dropped with a vanished drive.
  EXPECT_EQ(UpdateCDMaps() & 1, 1);
  EXPECT_LT(MapNameToIndex("Disc Alpha"), 0);
  // The disc has to be seen gone once, so that the same label afterwards counts as a new disc and
  // the question is asked again.
  gLabel = "";
  UpdateCDMaps();
  gLabel = "MAPDISC";
  alerts.Answer(IDYES);
  UpdateCDMaps();
  i32 m = MapNameToIndex("Disc Alpha");
  ASSERT_GE(m, 0);
  EXPECT_EQ(MapAt(m)->layerFileCount, 1);
  EXPECT_NE(alerts.boxes.back().text.find("MAPDISC"), std::string::npos);

  gLabel = "";  // the disc is taken out
  EXPECT_EQ(UpdateCDMaps() & 2, 2);
  EXPECT_LT(MapNameToIndex("Disc Alpha"), 0);

  // The probe is shared by the whole program, so it is taken out before other tests look at
  // drives.
  InstallVolumeProbe(nullptr);
  ForgetDrives();
  DeleteFileA("C:\\VELDRAN.vnx");
}

// Takes a full path, unlike the fixture's WriteFile, and replaces a file that exists. Empty data
// still leaves an empty file.
void WriteAt(const std::string& path, const std::vector<uint8_t>& data) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  if (!data.empty()) WriteFile(h, data.data(), (DWORD)data.size(), &done, nullptr);
  CloseHandle(h);
}

TEST_F(CDMapsTest, TreeListingWritesStreetMapFoldersOfTheirShapeOnly) {
  AlertScript alerts;
  LoadTree();
  // The listing expects X:\SS\CCC\ for street maps: the tree is made at the
  // root of the test prefix's drive C and removed afterwards.
  for (const char* f : {"C:\\17", "C:\\17\\031", "C:\\17\\0311"}) CreateDirectoryA(f, nullptr);
  WriteAt("C:\\17\\031\\NAME.MAP", NameDotMapBytes("Cook", "17031"));
  WriteAt("C:\\17\\031\\ROADS.LYR", LyrBytes("Roads", MakeWRect(1, 2, 3, 4), 9));
  WriteAt("C:\\17\\031\\WATER.LYR", LyrBytes("Water", MakeWRect(5, 6, 7, 8), 0));
  // Same code and layer as the folder above, but four digits where the listing wants three, so the
  // name's shape alone keeps it out.
  WriteAt("C:\\17\\0311\\NAME.MAP", NameDotMapBytes("Odd", "17031"));
  WriteAt("C:\\17\\0311\\ROADS.LYR", LyrBytes("Roads", MakeWRect(1, 2, 3, 4), 9));
  EXPECT_EQ(WriteFolderTree("C:\\17"), 0);
  // One map line and one layer line: WATER is left out for having no objects, and 0311 for its
  // shape.
  EXPECT_EQ(Text(ReadFile("tree.txt")), "\\17\\031\\ 17031 Cook\r\n6 1 2 3 4 9\r\n");
  for (const char* f : {"C:\\17\\031\\NAME.MAP", "C:\\17\\031\\ROADS.LYR", "C:\\17\\031\\WATER.LYR",
                        "C:\\17\\0311\\NAME.MAP", "C:\\17\\0311\\ROADS.LYR"})
    DeleteFileA(f);
  // Subfolders go before C:\17, and the files before both, since RemoveDirectoryA removes only
  // empty folders.
  for (const char* f : {"C:\\17\\031", "C:\\17\\0311", "C:\\17"}) RemoveDirectoryA(f);
}

}  // namespace

namespace {

// An index for a folder that is not there says which file could not be
// written and why, rather than nothing.
TEST_F(CDMapsTest, IndexIntoAMissingFolderSaysWhichFileAndWhy) {
  AlertScript alerts;
  EXPECT_NE(MakeCDMapsFile(PathOf("NOPE").c_str()), 0);
  // Exactly one box, which has to carry both the path and the reason; stopping here also keeps
  // boxes[0] from being read when there is none.
  ASSERT_EQ(alerts.boxes.size(), 1u);
  const std::string& text = alerts.boxes[0].text;
  EXPECT_NE(text.find(PathOf("NOPE\\CDMaps.txt")), std::string::npos) << text;
  EXPECT_NE(text.find("The folder does not exist."), std::string::npos) << text;
}

// Every change the index writer makes to the disk fails in turn: the old
// index stays byte for byte, no temporary is left, and the user is told.
TEST_F(CDMapsTest, EveryFailedChangeOfTheIndexIsReportedAndKeepsTheOldIndex) {
  MapFolder("CD\\ALPHA", "Alpha", "00000", {{"roads", "Roads", 3}, {"EMPTY", "Empty", 0}});
  MapFolder("CD\\BETA", "Beta", "00001", {{"roads", "Roads", 2}});
  WriteFile("CD\\CDMaps.txt", {'o', 'l', 'd'});
  // Taken once the old index is in place, so it is the state that each failed run has to leave
  // behind.
  const FolderImage before = TakeFolderImage(PathOf("CD\\"));
  // Kept outside the run because the AlertScript ends with it, while the check afterwards still
  // needs the boxes.
  std::vector<ShownAlert> boxes;
  int runs = RunWithEachFileChangeFailing(
      [&] {
        AlertScript alerts;
        int status = MakeCDMapsFile(PathOf("CD").c_str());
        boxes = alerts.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        ASSERT_NE(run.status, 0) << "change " << run.n;
        // An empty description covers both promises at once: the old index is unchanged and no
        // temporary has been added to the folder.
        EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(PathOf("CD\\"))), "") << "change " << run.n;
        ASSERT_EQ(boxes.size(), 1u) << "change " << run.n;
        EXPECT_NE(boxes[0].text.find("CDMaps.txt"), std::string::npos) << boxes[0].text;
      });
  EXPECT_GE(runs, 3);
  // After the failing runs one goes through, and it replaces the old index; this shows that the
  // failures were tried up to the last change.
  EXPECT_NE(Text(ReadFile("CD\\CDMaps.txt")), "old");
}

}  // namespace
