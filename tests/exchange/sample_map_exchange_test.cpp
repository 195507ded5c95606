// The converted us-atlas sample map out and back in: every object exported
// as QIE and imported into an empty program folder gives the same text
// again, and the states exported as GENERATE come back as the same rings
// with the same names and IDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "import_fixture.h"
#include "store/records/object_file.h"
#include "store/records/object_id.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "support/sample_folder.h"

namespace {

// One piece of an object as the store holds it.
struct PieceOf {
  // The text form of the object ID; pieces cut from one object share it and the name, and differ
  // only in their points.
  std::string id, name;
  std::vector<WPoint> points;
  // Orders by ID, name, point count, then coordinates. Comparing the counts first keeps
  // o.points[i] in range below, and comparing the coordinates gives pieces of one object a fixed
  // order.
  bool operator<(const PieceOf& o) const {
    if (id != o.id) return id < o.id;
    if (name != o.name) return name < o.name;
    if (points.size() != o.points.size()) return points.size() < o.points.size();
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i].x != o.points[i].x) return points[i].x < o.points[i].x;
      if (points[i].y != o.points[i].y) return points[i].y < o.points[i].y;
    }
    return false;
  }
  // Equal means neither sorts before the other, so a field added to the ordering counts here as
  // well. Coordinates are compared exactly, with no tolerance.
  bool operator==(const PieceOf& o) const { return !(*this < o) && !(o < *this); }
};

// The QIE records of a text (each ends with an empty line), sorted, so
// that two folders whose layer files lie in another order compare.
std::vector<std::string> SortedRecords(const std::string& text) {
  std::vector<std::string> records;
  size_t at = 0;
  // The four separator characters stay with their record: for "A\r\n\r\nB\r\n\r\n" the first end
  // is 1, the record is 5 characters and the next search starts at 5.
  for (size_t end; (end = text.find("\r\n\r\n", at)) != std::string::npos; at = end + 4)
    records.push_back(text.substr(at, end + 4 - at));
  // Text after the last empty line is kept as a record, so a cut-off export shows up as a
  // difference.
  if (at < text.size()) records.push_back(text.substr(at));
  std::sort(records.begin(), records.end());
  return records;
}

using LargeObjectExport = ImportTest;

TEST_F(LargeObjectExport, AVertexBlockLargerThanTheFilesBufferIsWrittenWhole) {
  // 1,000 vertices: some 30,000 bytes in one block, three times the
  // export file's buffer.
  std::string text =
      "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"Long Road\" 0 \"Roads\" \"Bench\" POLYLINE \"\" 0 "
      "\"X00\" 0 ONLY 0\r\nBLACK 1 BLACK BLACK {";
  char vertex[96];
  for (int v = 0; v < 1000; ++v) {
    // Only the first vertex is FROM, which makes one piece. The last, v = 999, is -100 + 0.999 =
    // -99.001 and 40 + 0.4995 = 40.4995, the pair looked for in the export.
    snprintf(vertex, sizeof vertex, " { %s %.6f %.6f }", v ? "TO" : "FROM", -100.0 + v * 0.001, 40.0 + v * 0.0005);
    text += vertex;
  }
  text += " }\r\n\r\n";
  AlertScript script;
  ASSERT_EQ(Import(text), 0) << Shown(script);
  std::string out = ExportAll(kExportQIE);
  // The closing brace of the block is part of the search, so the final vertex must be directly
  // followed by the end of the block.
  EXPECT_NE(out.find(" { TO -99.001000 40.499500 } }"), std::string::npos);
  StartEmpty();
  ASSERT_EQ(Import(out, "again.QIE"), 0) << Shown(script);
  EXPECT_EQ(ExportAll(kExportQIE), out);
}

class SampleMapExchange : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // Skipping returns from SetUp at once, and the test body does not run.
    if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map";
    // The tables are reset before the files under root_ are replaced, and loaded only once the
    // copy is there.
    ResetTables();
    CopyTree(BuiltSampleFolder(), root_);
    LoadTree();
    UnlockLayers();
    CreateObjectLists();
  }
  void TearDown() override {
    DisposeObjectLists();
    ImportTest::TearDown();
  }
  std::vector<ObjectRef> OnLayer(const char* layer) {
    std::vector<ObjectRef> refs;
    i32 layerID = LayerNameToID(layer);
    for (const ObjectRef& r : LiveObjects())
      if (r.layerID == layerID) refs.push_back(r);
    return refs;
  }
  // Every piece of the objects, sorted.
  std::vector<PieceOf> Pieces(const std::vector<ObjectRef>& refs) {
    std::vector<PieceOf> pieces;
    for (const ObjectRef& r : refs) {
      i32 mi, fi;
      // This selects the file that CurrentObjFile() then returns, so it is called for each object
      // before anything is read.
      EXPECT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
      BufferedFile* f = CurrentObjFile();
      char prefix[128], name[128], idText[kObjectIDTextSize];
      ObjectID id;
      EXPECT_EQ(FSGetObjectName(f, r.position, prefix, name, nullptr), 0);
      EXPECT_EQ(FSGetObjectID(f, r.position, &id), 0);
      ObjectIDToText(id, idText);
      i32 count = 0, cursor = 0;
      // Sets the cursor to the first vertex; each FSGetObjectSeg call below moves it on, so the
      // vertices must be read in order.
      EXPECT_EQ(FSGetObjectNumSegs(f, r.position, &count, &cursor), 0);
      for (i32 i = 0; i < count; ++i) {
        u8 flag;
        WPoint p;
        EXPECT_EQ(FSGetObjectSeg(f, &cursor, &flag, &p.y, &p.x), 0);
        // A set flag starts a new ring. The first vertex starts one whatever its flag, so back()
        // has a piece to add to: flags 0 0 0 1 0 0 give two pieces of three points.
        if (i == 0 || flag) pieces.push_back(PieceOf{idText, name, {}});
        pieces.back().points.push_back(p);
      }
    }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
  }
  void Select(const std::vector<ObjectRef>& refs) {
    // The handle is resized before it is dereferenced for the copy, since resizing may move its
    // block.
    MySetHandleSize(SelectionList, (i32)(refs.size() * sizeof(ObjectRef)));
    memcpy(*SelectionList, refs.data(), refs.size() * sizeof(ObjectRef));
    SetExportWhat(kExportSelection);
  }
};

TEST_F(SampleMapExchange, EveryObjectRoundTripsThroughQIEIntoAnEmptyFolder) {
  AlertScript script;
  std::vector<ObjectRef> before = LiveObjects();
  // Without a lower bound, an empty sample would pass the comparisons below.
  ASSERT_GT(before.size(), 3000u) << "the nation, the states and the counties";
  std::string qie = ExportAll(kExportQIE);
  // Read before StartEmpty, while the sample's files are still there.
  std::vector<PieceOf> pieces = Pieces(before);
  StartEmpty();
  ASSERT_EQ(Import(qie, "usa.QIE"), 0) << Shown(script);
  std::vector<ObjectRef> after = LiveObjects();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(Pieces(after) == pieces);
  std::vector<std::string> again = SortedRecords(ExportAll(kExportQIE)), first = SortedRecords(qie);
  // Fatal, because the loop indexes both lists by the size of one.
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(again[i], first[i]) << i;
  // "Doña Ana" keeps its Windows-1252 letter on the way.
  EXPECT_NE(qie.find("Do\xF1"
                     "a Ana"),
            std::string::npos);
}

TEST_F(SampleMapExchange, StatesRoundTripThroughGenerateAsTheirRingsNamesAndIDs) {
  AlertScript script;
  std::vector<ObjectRef> states = OnLayer("States");
  ASSERT_GT(states.size(), 50u);
  std::vector<PieceOf> pieces = Pieces(states);
  Select(states);
  SetExportFormat(kExportGenerate);
  i16 set = 0;
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &set), 0) << Shown(script);
  // The format is a setting that outlasts the call, so it is put back to QIE.
  SetExportFormat(kExportQIE);
  // The export hands back the set number: 3 would mean POLYS3.TXT, POLYS3.DAT and POLYS3.FLD.
  std::string base = "POLYS" + std::to_string(set);
  // All three files are held in memory across StartEmpty and written back under the same base name
  // before the import.
  std::vector<uint8_t> txt = ReadFile(base + ".TXT"), dat = ReadFile(base + ".DAT"), fld = ReadFile(base + ".FLD");
  ASSERT_FALSE(txt.empty());
  StartEmpty();
  CreateObjectLists();
  WriteFile(base + ".TXT", txt);
  WriteFile(base + ".DAT", dat);
  WriteFile(base + ".FLD", fld);
  ASSERT_EQ(ImportFile(programVolume_, programFolder_, (base + ".TXT").c_str(), nullptr), 0) << Shown(script);
  // The folder started empty, so the live objects are just the imported states.
  EXPECT_TRUE(Pieces(LiveObjects()) == pieces);
}

}  // namespace
