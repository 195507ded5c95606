/*
 * Carries real county outlines through import and export and checks that names and vertices
 * survive exactly. The fixture flattens the atlas polygons into a list of named rings in world
 * coordinates, which the test writes out as a GENERATE set and imports. It first compares the
 * stored objects with the rings, then uses the first QIE export as the reference text for a QIE
 * round trip and a GENERATE round trip. Each re-import begins with StartEmpty, so files needed
 * afterwards are held in memory across it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "import_fixture.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "support/atlas_segments.h"

namespace {

// One ring becomes one imported object, so a county of several rings gives several entries with
// the same name.
struct Ring {
  std::string name;
  std::vector<WPoint> points;
};

class AtlasExchange : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    CreateObjectLists();
    std::vector<AtlasFeature> counties;
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, so the object
    // lists are created before this point.
    if (!ReadAtlasObject(AtlasFilePath("counties-10m.json"), "counties", &counties)) GTEST_SKIP() << "no us-atlas";
    // The counties of the states numbered 01-09 keep the test short; the
    // benchmark reads them all.
    for (const AtlasFeature& f : counties) {
      // IDs are text with leading zeros: "01001" is kept and "10001" is passed over. The empty
      // check has to come before the first character is read.
      if (f.id.empty() || f.id[0] != '0') continue;
      std::string name = AtlasNameToWindows1252(f.name);
      for (const AtlasPolygon& p : f.polygons)
        for (const AtlasRing& r : p.rings) {
          Ring ring = {name, {}};
          for (const AtlasPoint& pt : r) ring.points.push_back(WPoint{AtlasWorldX(pt.lon), AtlasWorldY(pt.lat)});
          rings_.push_back(ring);
        }
    }
  }
  void TearDown() override {
    DisposeObjectLists();
    ImportTest::TearDown();
  }
  // The rings as a GENERATE polygon set: coordinate file, .FLD and .DAT.
  void WriteGenerateText() {
    std::string txt, dat;
    char x[32], y[32];
    for (size_t i = 0; i < rings_.size(); ++i) {
      const Ring& r = rings_[i];
      // The ring's first vertex serves twice, as the point on the index line and as the start of
      // the vertex list.
      FormatWorldX(r.points[0].x, x);
      FormatWorldY(r.points[0].y, y);
      txt += std::to_string(i + 1) + " " + x + " " + y + "\r\n";
      for (const WPoint& p : r.points) {
        FormatWorldX(p.x, x);
        FormatWorldY(p.y, y);
        txt += std::string(x) + " " + y + "\r\n";
      }
      txt += "END\r\n";
      std::string name = r.name;
      // Fields in the .DAT lines are separated by spaces, so a name must not contain one: "St.
      // Clair" is written as "St._Clair". The import is expected to give back the original
      // spelling, since the test compares with the unchanged name.
      for (char& c : name) c = c == ' ' ? '_' : c == ',' ? ';' : c;
      // The number matches the ring's index line in the coordinate file, and the order of the
      // fields must match the names in COUNTY.FLD.
      dat += std::to_string(i + 1) + " " + name + " Counties USA\r\n";
    }
    // Each ring has its own END, and this second one closes the whole file.
    txt += "END\r\n";
    WriteFile("COUNTY.TXT", std::vector<uint8_t>(txt.begin(), txt.end()));
    WriteFile("COUNTY.DAT", std::vector<uint8_t>(dat.begin(), dat.end()));
    std::string fld = "INDEX NAME LAYER MAP";
    WriteFile("COUNTY.FLD", std::vector<uint8_t>(fld.begin(), fld.end()));
  }
  std::vector<Ring> rings_;
};

TEST_F(AtlasExchange, GenerateCountiesImportAsTheirRingsAndRoundTripThroughQIEAndGenerate) {
  AlertScript script;
  WriteGenerateText();
  ASSERT_EQ(ImportFile(programVolume_, programFolder_, "COUNTY.TXT", nullptr), 0) << Shown(script);
  std::vector<ObjectRef> refs = LiveObjects();
  // The loop pairs refs[i] with rings_[i], so it relies on one object per ring, in file order.
  ASSERT_EQ(refs.size(), rings_.size());
  for (size_t i = 0; i < refs.size(); ++i) {
    i32 mi, fi;
    ASSERT_EQ(AllocateSpaceForFile(refs[i].mapID, refs[i].layerID, kObjFileType, 1024, &mi, &fi), 0);
    char prefix[128], name[128];
    FSGetObjectName(CurrentObjFile(), refs[i].position, prefix, name, nullptr);
    ASSERT_EQ(std::string(name), rings_[i].name) << i;
    Handle points = FSGetObjectPoints(CurrentObjFile(), refs[i].position);
    ASSERT_NE(points, nullptr);
    // The points are copied out because the handle is disposed of before they are compared.
    std::vector<WPoint> got((WPoint*)*points, (WPoint*)*points + GetHandleSize(points) / sizeof(WPoint));
    DisposeHandle(points);
    ASSERT_EQ(got.size(), rings_[i].points.size()) << i;
    for (size_t k = 0; k < got.size(); ++k) {
      ASSERT_EQ(got[k].x, rings_[i].points[k].x) << i << " " << k;
      ASSERT_EQ(got[k].y, rings_[i].points[k].y) << i << " " << k;
    }
  }
  // QIE out, in (into an empty folder), out: the same text.
  std::string qie = ExportAll(kExportQIE);
  StartEmpty();
  ASSERT_EQ(Import(qie, "counties.QIE"), 0) << Shown(script);
  EXPECT_EQ(ExportAll(kExportQIE), qie);
  // GENERATE out, in, out: the same set.
  std::vector<ObjectRef> all = LiveObjects();
  // The selection is filled directly with all the objects, so the selection export covers the
  // whole store. The handle is sized in bytes before the copy.
  MySetHandleSize(SelectionList, (i32)(all.size() * sizeof(ObjectRef)));
  memcpy(*SelectionList, all.data(), all.size() * sizeof(ObjectRef));
  SetExportWhat(kExportSelection);
  SetExportFormat(kExportGenerate);
  i16 n;
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0);
  // The exported files are read before StartEmpty and written back after it, so the import sees
  // only this set.
  std::vector<uint8_t> polys = ReadFile("POLYS1.TXT"), polysDat = ReadFile("POLYS1.DAT"),
                       polysFld = ReadFile("POLYS1.FLD");
  StartEmpty();
  CreateObjectLists();
  WriteFile("POLYS1.TXT", polys);
  WriteFile("POLYS1.DAT", polysDat);
  WriteFile("POLYS1.FLD", polysFld);
  ASSERT_EQ(ImportFile(programVolume_, programFolder_, "POLYS1.TXT", nullptr), 0) << Shown(script);
  SetExportFormat(kExportQIE);
  // The text still has to equal the first export, so a change made at either step of the GENERATE
  // round trip shows here.
  EXPECT_EQ(ExportAll(kExportQIE), qie);
}

}  // namespace
