// The repair tools on damaged fixtures: Sum.TXT's fixed-width lines, a
// layer file rebuilt from its .OBJ alone, a walk that stops on a bad
// length word, and deleted objects recovered into the "(undeleted)" layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "store/records/big_endian.h"
#include "store/records/summary_record.h"
#include "store/repair/layer_dumps.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "support/alert_script.h"
#include "support/crash_restart.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/temp_folder.h"

namespace {

// The id's first word is fixed, so the serial alone decides identity: two Points with one serial
// are two copies of the same object. x and y are the low corner of a rect 1,000,000 wide and
// 500,000 high, in millionths of a degree counted from -180 and -90.
FixtureObject Point(uint32_t serial, int32_t x, int32_t y, const std::string& name, bool deleted = false) {
  FixtureObject o;
  o.id = ObjectID{0x5A000000u, serial};
  o.rect = WRect{x, y, x + 1000000, y + 500000};
  o.name = name;
  o.deleted = deleted;
  return o;
}

// Splits at each CR LF. A terminator at the very end adds no empty line, a last line without one
// is still kept, and empty text gives no lines, so the line counts in the tests are record counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    // With no terminator left the line runs to the end of the text; at then passes the size and
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class RepairToolsTest : public TempFolderTest {};

// The suffix " (undeleted)" takes 12 characters, so 19 of the name plus 12 plus the closing zero
// fill the 32-byte buffer exactly. A longer name is cut before the suffix, which must stay whole.
TEST_F(RepairToolsTest, UndeletedLayerNameKeepsNineteenCharacters) {
  char name[32];
  MakeUndeletedLayerName("Abcdefghijklmnopqrstuvwxy", name);  // 25 characters
  EXPECT_STREQ(name, "Abcdefghijklmnopqrs (undeleted)");
  MakeUndeletedLayerName("Roads", name);
  EXPECT_STREQ(name, "Roads (undeleted)");
}

TEST_F(RepairToolsTest, SumTextHasOneFixedWidthLinePerRecord) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Main Street"));
  int32_t second = file.Add(Point(2, 181500000, 90250000, "Elm", true));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  ASSERT_EQ(SumFileToText(In("ROADS.OBJ").c_str()), 0);  // any file of the set names the .SUM
  std::vector<std::string> lines = Lines(ReadRaw("Sum.TXT"));
  ASSERT_EQ(lines.size(), 2u);
  // Coordinates are printed in degrees: 100000000 is 100 - 180 = -80 and 40000000 is 40 - 90 =
  // -50. The name column holds just the first four characters, so "Main Street" shows as "Main".
  EXPECT_EQ(lines[0], "         0   Main     5A00000000000001   -80.000000   -50.000000   -79.000000   -49.500000");
  // A deleted record shows the complement of its position, a negative number, right-aligned in ten
  // columns. The padding is computed from the number's length so that the test does not depend on
  // how long the first fixture record is.
  EXPECT_EQ(lines[1], std::string(10 - std::to_string(~second).size(), ' ') + std::to_string(~second) +
                          "    Elm     5A00000000000002     1.500000     0.250000     2.500000     0.750000");
  EXPECT_EQ(ReadRaw("Sum.TXT").substr(lines[0].size(), 2), "\r\n");
}

TEST_F(RepairToolsTest, DumpOfAMissingFileWritesNothing) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  // A set that lacks the wanted file is not an error: the call returns 0 and must not leave an
  // empty dump behind.
  ASSERT_EQ(LyrFileToText(In("ROADS.SUM").c_str()), 0);  // no .LYR
  EXPECT_FALSE(Exists("Lyr.TXT"));
  // The two flags choose the output: 1, 0 gives the text dump Obj.TXT, while 0, 1 in the rebuild
  // tests gives the Recovred files.
  ASSERT_EQ(ObjFileHelper(In("ROADS.SUM").c_str(), 1, 0), 0);
  std::vector<std::string> lines = Lines(ReadRaw("Obj.TXT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" POINT "), std::string::npos) << lines[0];
}

// Copies of an object share its id, and the one furthest on in the .OBJ counts as the newest.
// Object 7 is added first and last with object 8 between, so the rebuild must match copies that
// are not neighbours.
TEST_F(RepairToolsTest, RebuiltLayerFileKeepsOnlyTheNewestCopyOfEachObject) {
  FixtureLayerFile file;
  FixtureObject old = Point(7, 100000000, 40000000, "Route 66");
  old.prefix = "US";
  file.Add(old);  // rewritten later: this copy is the old one
  file.Add(Point(8, 102000000, 41000000, "Oak"));
  FixtureObject newer = old;
  // The new copy lies elsewhere, so the bounds checked below show which copy was used.
  newer.rect = WRect{103000000, 42000000, 104000000, 43000000};
  file.Add(newer);
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  ASSERT_EQ(ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1), 0);

  std::vector<uint8_t> sum = ReadBytes("Recovred.SUM");
  // Every copy keeps its own 32-byte summary record, the outdated one too; it is marked deleted,
  // not left out.
  ASSERT_EQ(sum.size(), 3u * 32);
  SummaryRecord recs[3];
  for (int i = 0; i < 3; ++i) SummaryRecordFromDisk(sum.data() + 32 * i, &recs[i]);
  EXPECT_LT(recs[0].position, 0) << "the older copy of object 7 is deleted";
  // Deleted positions are stored as the complement, since a minus sign could not mark position 0:
  // ~0 is -1, and ~(-1) gives 0 back.
  EXPECT_EQ(~recs[0].position, 0);
  EXPECT_GT(recs[1].position, 0);
  EXPECT_GT(recs[2].position, recs[1].position);
  EXPECT_EQ(std::string((char*)recs[2].nameKey, 4), "Rout") << "the key comes from the name, not \"US Route 66\"";

  std::vector<uint8_t> lyr = ReadBytes("Recovred.LYR");
  ASSERT_EQ(lyr.size(), 52u);
  LayerFileImage image;
  LayerFileImageFromDisk(lyr.data(), &image);
  EXPECT_STREQ(image.name, "recovered");
  // Three records but two live objects; the count leaves the outdated copy out.
  EXPECT_EQ(image.objectCount, 2);
  // The union of Oak (102000000 to 103000000 across) and the new copy (103000000 to 104000000).
  // Had the old copy been counted, the low corner would be 100000000, 40000000.
  EXPECT_TRUE(EqualWRects(image.bounds, (WRect{102000000, 41000000, 104000000, 43000000})));
  // The object file is carried over byte for byte, old copy included, so the positions in the new
  // summary fit it unchanged.
  EXPECT_EQ(ReadBytes("Recovred.OBJ"), ReadBytes("ROADS.OBJ"));
}

TEST_F(RepairToolsTest, ZeroLengthWordStopsTheRebuildWithItsReport) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  std::vector<uint8_t> obj = file.obj;
  // The first four bytes of a record are its length word. A zero there gives the walk no way to
  // find the next record.
  obj[0] = obj[1] = obj[2] = obj[3] = 0;
  WriteBytes("ROADS.OBJ", obj);
  AlertScript script;
  EXPECT_EQ(ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1), kBadObjectLength);
  ASSERT_EQ(script.boxes.size(), 1u);
  // The report must carry the status number as well as being returned to the caller.
  EXPECT_NE(script.boxes[0].text.find("-123"), std::string::npos) << script.boxes[0].text;
  EXPECT_FALSE(Exists("Recovred.LYR"));
  EXPECT_FALSE(Exists("Recovred.OBJ"));
  // The walk stopped at the first object, so no summary record may have been written.
  EXPECT_EQ(ReadRaw("Recovred.SUM"), "");
}

TEST_F(RepairToolsTest, DumpCommandWorksOnTheChosenFile) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  AlertScript script;
  // The script answers the open dialog with the .SUM, yet the .OBJ beside it is dumped too: the
  // chosen file stands for its whole set, and the absent .LYR is passed over.
  script.ChooseFile(kImportOpenExplorer, In("ROADS.SUM"));
  ASSERT_EQ(LayerFilesToText(), 0);
  EXPECT_TRUE(Exists("Sum.TXT"));
  EXPECT_TRUE(Exists("Obj.TXT"));
  EXPECT_FALSE(Exists("Lyr.TXT"));
  // Cancelling has a status of its own, so a caller can tell it from both success and a failure.
  script.CancelFile(kImportOpenExplorer);
  EXPECT_EQ(ObjFileToNewLayer(), kRepairCancelled);
}

// DodoDar 901 over a loaded map.
class RecoverDeletedTest : public MapTreeTest {
 protected:
  // Answers the layer question in place of the user. The name is looked up at the time of the call
  // because the layer list exists only once the tree is loaded; a missing layer returns -1.
  static i32 PickRoads(i32* layerID) {
    i32 index = LayerNameToIndex("Roads");
    if (index < 0) return -1;
    *layerID = LayerAt(index)->layerID;
    return 0;
  }
  void SetUp() override {
    MapTreeTest::SetUp();
    InstallPickLayerProc(PickRoads);
  }
  // The hook is taken out before the base class tears down, so that no later test is answered by
  // this one.
  void TearDown() override {
    InstallPickLayerProc(nullptr);
    MapTreeTest::TearDown();
  }
};

TEST_F(RecoverDeletedTest, OnlyObjectsWhoseNewestRecordIsDeletedComeBack) {
  WriteLayerList({{"Roads", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Gone", true));    // deleted: comes back
  file.Add(Point(2, 100000000, 40000000, "Edited", true));  // old copy of a live object
  file.Add(Point(3, 100000000, 40000000, "Kept"));          // live
  file.Add(Point(2, 100500000, 40000000, "Edited"));        // the live copy
  ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
  // Bounds and count describe the live objects alone: Kept reaches x 101000000 and the live Edited
  // 101500000, and the count is 2.
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WRect{100000000, 40000000, 101500000, 40500000}, 2));
  LoadTree();
  AlertScript script;
  ASSERT_EQ(RecoverDeletedObjects(), 0);
  ASSERT_EQ(UndeletedCount(), 1);
  ASSERT_EQ(script.boxes.size(), 1u);
  // 27 characters cover the sentence and its line end; the text after them is left unchecked. The
  // wording stays plural even for one object.
  EXPECT_EQ(script.boxes[0].text.substr(0, 27), "1 objects were recovered.\r\n");
  i32 target = LayerNameToIndex("Roads (undeleted)");
  ASSERT_GE(target, 0);
  i32 objects = 0, files = 0;
  CountLayerObjects(LayerAt(target)->layerID, 0, &objects, &files);
  // One object, not two: the old copy of object 2 is marked deleted as well, but a live record
  // with the same id exists, so it must not come back.
  EXPECT_EQ(objects, 1);
}

// A layer file a partner controls names its objects by position: the
// recovery leaves it and its map folder as they were.
TEST_F(RecoverDeletedTest, APartnersLayerFileIsLeftAsItWas) {
  WriteLayerList({{"Roads", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Gone", true));
  file.Add(Point(3, 100000000, 40000000, "Kept"));
  ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WRect{100000000, 40000000, 101000000, 40500000}, 1));
  LoadTree();
  // Taken after the load, so that anything the load itself writes is not mistaken for a change by
  // the recovery.
  const FolderImage before = TakeFolderImage(PathOf("MAPA\\"));
  const i32 alpha = MapNameToIndex("Alpha");
  ASSERT_GE(alpha, 0);
  // A control number other than 0 is what makes this a partner's file here. Without it the deleted
  // "Gone" would be recovered, as in the test above.
  EditLayerFileAt(alpha, 0)->controlNumber = 4;
  AlertScript script;
  ASSERT_EQ(RecoverDeletedObjects(), 0);
  EXPECT_EQ(UndeletedCount(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "No objects were recovered.");
  CloseBufferedFiles();
  const FolderImage after = TakeFolderImage(PathOf("MAPA\\"));
  EXPECT_TRUE(after == before) << DescribeImageChanges(before, after);
  // Still one layer file: no file for the "(undeleted)" layer was added to this map.
  EXPECT_EQ(MapAt(alpha)->layerFileCount, 1);
}

TEST_F(RecoverDeletedTest, NothingToRecoverRemovesTheEmptyLayerAgain) {
  WriteLayerList({{"Roads", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile file;
  file.Add(Point(3, 100000000, 40000000, "Kept"));
  ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WRect{100000000, 40000000, 101000000, 40500000}, 1));
  LoadTree();
  AlertScript script;
  ASSERT_EQ(RecoverDeletedObjects(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "No objects were recovered.");
  // A negative index means the name is not in the layer list, so a run without finds leaves no
  // empty layer behind.
  EXPECT_LT(LayerNameToIndex("Roads (undeleted)"), 0);
}

}  // namespace

namespace {

// The last object record runs past the end of the .OBJ: the file was cut
// short, or its length word is damaged. The rebuilt layer file names only
// the whole records before it, and the user is told one object was dropped.
TEST_F(RepairToolsTest, RebuiltLayerFileHoldsOnlyWholeRecordsAndTellsWhatWasDropped) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Alpha"));
  const int32_t second = file.Add(Point(2, 102000000, 41000000, "Beta"));
  const std::vector<uint8_t> whole = file.obj;
  // The length word does not count itself: a record takes 4 + secondLength bytes.
  const int32_t secondLength = GetBE32(whole.data() + second);
  struct Damage {
    const char* what;
    int cut;           // bytes taken off the end
    uint32_t lengthWord;  // 0: the second record's own
  };
  // With L for secondLength, the record holds L + 4 bytes. Cutting L leaves just the length word,
  // and cutting L + 2 leaves two bytes of it, so the walk must check the room before it reads the
  // word as well as before it trusts the length.
  std::vector<Damage> cases = {{"cut by one byte", 1, 0},
                               {"cut inside the record", secondLength / 2, 0},
                               {"cut to the length word", secondLength, 0},
                               {"cut inside the length word", secondLength + 2, 0}};
  // Here no byte is missing; the word itself claims far more than the file holds, from 256 bytes
  // up to 16 MB.
  for (uint32_t word : {0x100u, 0x1000u, 0x10000u, 0x100000u, 0x1000000u}) cases.push_back({"long length word", 0, word});
  for (const Damage& d : cases) {
    std::vector<uint8_t> obj = whole;
    if (d.lengthWord) PutBE32(obj.data() + second, (int32_t)d.lengthWord);
    obj.resize(obj.size() - (size_t)d.cut);
    WriteBytes("ROADS.OBJ", obj);
    AlertScript script;
    // The status is 0 although a record was lost: the rebuild counts as done, and the message box
    // checked below is the only sign of the loss.
    ASSERT_EQ(ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1), 0) << d.what << " " << d.lengthWord;
    std::vector<uint8_t> sum = ReadBytes("Recovred.SUM"), rebuilt = ReadBytes("Recovred.OBJ");
    ASSERT_EQ(sum.size(), 32u) << d.what;
    SummaryRecord rec;
    SummaryRecordFromDisk(sum.data(), &rec);
    EXPECT_EQ(rec.position, 0) << d.what;
    ASSERT_GE(rebuilt.size(), 4u);
    // The record named by the summary must lie wholly inside the rebuilt file: its length plus the
    // four bytes of the word.
    EXPECT_LE(4u + (uint32_t)GetBE32(rebuilt.data() + rec.position), rebuilt.size()) << d.what;
    LayerFileImage image;
    LayerFileImageFromDisk(ReadBytes("Recovred.LYR").data(), &image);
    EXPECT_EQ(image.objectCount, 1) << d.what;
    ASSERT_EQ(script.boxes.size(), 1u) << d.what;
    EXPECT_NE(script.boxes[0].text.find("1 object was dropped"), std::string::npos) << script.boxes[0].text;
  }
}

// Every change of the rebuild to the disk fails in turn: the damaged layer
// file stays as it was, the failure is reported, and no half layer file is
// left (an empty Recovred.SUM at most).
TEST_F(RepairToolsTest, EveryFailedChangeOfTheRebuildIsReportedAndLeavesNoHalfLayerFile) {
  FixtureLayerFile file;
  for (uint32_t k = 0; k < 30; ++k) file.Add(Point(k, 100000000 + (int32_t)k * 10000, 40000000, "Road", k % 4 == 0));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  const FolderImage before = TakeFolderImage(Folder());
  // Declared outside the lambdas because the script ends with each run, while the check that
  // follows still needs its boxes.
  std::vector<ShownAlert> boxes;
  int runs = RunWithEachFileChangeFailing(
      [&] {
        AlertScript script;
        int status = ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1);
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        ASSERT_NE(run.status, 0) << "change " << run.n;
        ASSERT_EQ(boxes.size(), 1u) << "change " << run.n;
        EXPECT_NE(boxes[0].text.find("\r\nFile:\r\n" + Folder()), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("\r\nThe disk is full."), std::string::npos) << boxes[0].text;
        FolderImage after = TakeFolderImage(Folder());
        EXPECT_FALSE(after.count("Recovred.LYR")) << "change " << run.n;
        EXPECT_FALSE(after.count("Recovred.OBJ")) << "change " << run.n;
        if (after.count("Recovred.SUM")) EXPECT_EQ(after["Recovred.SUM"], "") << "change " << run.n;
        // The summary may stay behind empty, so it is taken out before the rest of the folder is
        // compared with the first image.
        after.erase("Recovred.SUM");
        EXPECT_EQ(DescribeImageChanges(before, after), "") << "change " << run.n;
      });
  // Three files are written, so more than three runs show that the faults really struck the
  // rebuild's changes.
  EXPECT_GT(runs, 3);
  // The last run meets no fault and completes: 30 objects with different ids give 30 records of 32
  // bytes.
  EXPECT_EQ(ReadBytes("Recovred.SUM").size(), 30u * 32);
}

// The disk fills up at each change of the rebuild in turn, so that nothing
// after it lands, not even the clean-up: the one report names the file
// that could not be written, by its full path, and why; the damaged layer
// file stays as it was; and no Recovred.LYR is left to name a summary or
// object file that is not whole, since it is written last.
TEST_F(RepairToolsTest, ARebuildOnADiskThatFillsUpNamesTheFileAndLeavesNoHalfLayerFile) {
  FixtureLayerFile file;
  for (uint32_t k = 0; k < 30; ++k) file.Add(Point(k, 100000000 + (int32_t)k * 10000, 40000000, "Road", k % 4 == 0));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  const FolderImage before = TakeFolderImage(Folder());
  std::vector<ShownAlert> boxes;
  int runs = RunWithFileChangesFailingFrom(
      [&] { RestoreFolderImage(Folder(), before); },
      [&] {
        AlertScript script;
        int status = ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1);
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        ASSERT_NE(run.status, 0) << "change " << run.n;
        ASSERT_EQ(boxes.size(), 1u) << "change " << run.n;
        const std::string& shown = boxes[0].text;
        // rfind with position 0 matches at the start only, so this is a test for a prefix.
        EXPECT_EQ(shown.rfind("Sorry.  A technical error occurred:\n\nA subroutine returned -1 in ObjFileToText().", 0), 0u)
            << shown;
        EXPECT_NE(shown.find("\r\nFile:\r\n" + In("Recovred.")), std::string::npos) << "change " << run.n << ": " << shown;
        EXPECT_NE(shown.find("\r\nThe disk is full."), std::string::npos) << shown;
        FolderImage after = TakeFolderImage(Folder());
        EXPECT_FALSE(after.count("Recovred.LYR")) << "change " << run.n;
        // Partly written summary and object files are allowed here, as the clean-up fails too;
        // what matters is that no .LYR names them.
        for (const char* name : {"Recovred.SUM", "Recovred.OBJ", "Recovred.LYR"}) after.erase(name);
        // A replacement's temporary that the frozen disk kept is the next start's to remove.
        EXPECT_EQ(DescribeImageChanges(before, WithoutQuietLeftovers(after)), "") << "change " << run.n;
      });
  EXPECT_GT(runs, 3);
  RestoreFolderImage(Folder(), before);
}

}  // namespace
