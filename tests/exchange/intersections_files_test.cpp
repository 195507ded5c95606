// The intersection and address lists read from the map files themselves:
// a map added after a search, streets whose census attributes were written
// to disk, and the Census counties of the sample map.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/intersections/address_ranges.h"
#include "exchange/intersections/intersections_dialog.h"
#include "exchange/isearch_object.h"
#include "geometry/proximity.h"
#include "resources/resource.h"
#include "intersections_fixture.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/summary_walks.h"
#include "support/temp_folder.h"

namespace {

constexpr i32 X0 = 100000000, Y0 = 50000000;

typedef IntersectionsTest IntersectionFiles;

TEST_F(IntersectionFiles, AddingOrRemovingAMapSearchesAgainForTheSameSource) {
  AlertScript script;
  // Oak Ave meets Main St at its end and Gamma Rd meets it at its start, so each contributes one
  // row of its own.
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  // Gamma's street meets Main St at its start; Gamma then leaves the map list.
  char name[64] = "Gamma";
  i32 gammaIndex = -1;
  ASSERT_EQ(CreateMap(programVolume_, programFolder_, name, "MAPC", "GA003", &gammaIndex), 0);
  i32 gamma = MapAt(gammaIndex)->mapID;
  Line(gamma, roads_, "Gamma Rd", {{X0, Y0}, {X0 - 600, Y0 + 600}});
  // The files are closed before the map leaves the list, so that Gamma Rd is on disk when AddMap
  // reads the same folder again below.
  CloseBufferedFiles();
  ASSERT_EQ(RemoveMap(MapIDToIndex(gamma), 0), 0);
  InitBufferedFileCache();

  EXPECT_EQ(Found(main), std::set<Triple>{T(oak)});
  // The number of search messages tells whether a search ran: the result set alone would look the
  // same for a reused list.
  i32 searched = SearchMessages(script);
  EXPECT_EQ(Found(main), std::set<Triple>{T(oak)});
  EXPECT_EQ(SearchMessages(script), searched) << "nothing changed: the list is reused";

  ASSERT_EQ(AddMap(programVolume_, FolderRef("MAPC")), 0);
  // The map's ID is taken anew from AddedMapIndex, as it need not be the one it had when it was
  // created.
  i32 added = MapAt(AddedMapIndex)->mapID;
  std::set<Triple> withGamma = Found(main);
  EXPECT_GT(SearchMessages(script), searched) << "an added map searches again";
  ASSERT_EQ(withGamma.size(), 2u);
  EXPECT_EQ(withGamma.count(T(oak)), 1u);
  i32 gammaRows = 0;
  for (const Triple& t : withGamma) gammaRows += std::get<0>(t) == added;
  EXPECT_EQ(gammaRows, 1) << "Gamma Rd, on the added map";
  // The count is taken again so that the last check measures only the search that follows the
  // removal.
  searched = SearchMessages(script);

  CloseBufferedFiles();
  ASSERT_EQ(RemoveMap(MapIDToIndex(added), 0), 0);
  InitBufferedFileCache();
  EXPECT_EQ(Found(main), std::set<Triple>{T(oak)});
  EXPECT_GT(SearchMessages(script), searched) << "a removed map searches again";
}

// Vertex i of the test street: x steps of 1000, y steps of 10.
AttributeRecord Vertex(i32 i, bool partStart, std::map<int, i32> values) {
  AttributeRecord r = {};
  r.partStart = partStart ? 1 : 0;
  r.x = X0 + 1000 * i;
  r.y = Y0 + 10 * i;
  for (const auto& v : values) {
    // Bit n of the mask says that values[n] is present. An attribute given as 0 therefore still
    // sets its bit, unlike one left out of the map.
    r.mask = (i16)(r.mask | (1 << v.first));
    r.values[v.first] = v.second;
  }
  return r;
}

class AddressFiles : public IntersectionsTest {
 protected:
  // A street of two pieces whose vertices mix TLID, CFCC, ZCL and ZCR with
  // the ranges, as a census import writes them.
  void SetUp() override {
    IntersectionsTest::SetUp();
    // Vertices 0 and 5 start the two pieces. Vertex 1 has attributes but no address range, so it
    // must give no row, and vertex 6 has a left side of zeros that must not pull its low address
    // down to 0.
    vertices_ = {
        Vertex(0, true, {{kAttrTLID, 7001}, {kAttrSAL, 10}, {kAttrEAL, 98}}),
        Vertex(1, false, {{kAttrTLID, 7002}, {kAttrCFCC, 0x413131}, {kAttrZCL, 94110}, {kAttrZCR, 94112}}),
        Vertex(2, false, {{kAttrCFCC, 0x413131}, {kAttrSAL, 101}, {kAttrEAL, 199}, {kAttrSAR, 100}, {kAttrEAR, 198}}),
        Vertex(3, false, {{kAttrZCL, 94110}, {kAttrSAL, 199}, {kAttrEAL, 101}}),
        Vertex(4, false, {{kAttrZCR, 94112}, {kAttrSAR, 101}, {kAttrEAR, 151}}),
        Vertex(5, true,
               {{kAttrTLID, 7003}, {kAttrSAL, 10098}, {kAttrEAL, 10000}, {kAttrSAR, 10099}, {kAttrEAR, 10001}}),
        Vertex(6, false, {{kAttrSAL, 0}, {kAttrEAL, 0}, {kAttrSAR, 2}, {kAttrEAR, 98}}),
    };
    street_ = MakeAttributedStreet(alpha_, roads_, "Main St", vertices_);
    // Everything below reads the object file from disk.
    CloseBufferedFiles();
    InitBufferedFileCache();
  }
  // Kept after the street is written, because the dialog test works out its expected points from
  // them.
  std::vector<AttributeRecord> vertices_;
  ObjectRef street_;
};

// Sorted by the low address; equal lows (101) keep vertex order.
const struct AddressRow {
  // The low and high are the extremes of both sides whatever their direction: vertex 5 has 10098
  // to 10000 and 10099 to 10001, which gives 10000 to 10099.
  i32 low, high, vertex;
} kAddressRows[] = {{2, 98, 6}, {10, 98, 0}, {100, 199, 2}, {101, 199, 3}, {101, 151, 4}, {10000, 10099, 5}};

TEST_F(AddressFiles, RangesReadFromTheFileAreSortedWithVertexOrderKept) {
  AlertScript script;
  std::vector<AddressRange> ranges;
  ASSERT_EQ(ReadAddressRanges(street_.mapID, street_.layerID, street_.position, &ranges), 0);
  // Asserted so that the loop below cannot run past the end of the expected rows.
  ASSERT_EQ(ranges.size(), std::size(kAddressRows));
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(ranges[i].low, kAddressRows[i].low) << i;
    EXPECT_EQ(ranges[i].high, kAddressRows[i].high) << i;
    EXPECT_EQ(ranges[i].vertex, kAddressRows[i].vertex) << i;
  }
  EXPECT_TRUE(script.boxes.empty());
}

// Each row chosen in the dialog shows its stretch: midway along the segment
// that ends at its vertex, or at the vertex itself when it starts a piece.
TEST_F(AddressFiles, EachRowOfTheDialogShowsItsStretch) {
  for (size_t row = 0; row < std::size(kAddressRows); ++row) {
    // A new script for each row keeps its steps apart from those of the row before.
    AlertScript script;
    script.Dialog(kAddressDialog).Select(kAddressList, (i32)row).Click(kAddressShowZoom);
    EXPECT_EQ(AddressDialog(street_.mapID, street_.layerID, street_.position), kAddressShowZoom) << row;
    i32 j = kAddressRows[row].vertex;
    const AttributeRecord& v = vertices_[(size_t)j];
    WPoint expected = {v.x, v.y};
    if (!v.partStart) {
      // Row 0 is vertex 6, so its point lies midway between vertices 5 and 6, at X0 + 5500, Y0 +
      // 55. Index j - 1 is valid because vertex 0 starts a piece and never gets here.
      const AttributeRecord& u = vertices_[(size_t)j - 1];
      expected = WPoint{(u.x + v.x) / 2, (u.y + v.y) / 2};
    }
    // The count stays at 1 on every pass: the rows shown earlier in the loop do not pile up.
    ASSERT_EQ(CountPendingObjects(), 1) << row;
    EXPECT_TRUE(EqualObjectRefs(*(const ObjectRef*)*PendingShowList.objects, street_));
    EXPECT_EQ(PendingShowList.focus.x, expected.x) << "row " << row << " vertex " << j;
    EXPECT_EQ(PendingShowList.focus.y, expected.y) << "row " << row << " vertex " << j;
    EXPECT_EQ(PendingShowList.zoomMode, kZoom4500);
    EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);
  }
}

TEST_F(AddressFiles, CutObjectFileShowsTheDamagedRecordAlertAndNoList) {
  AlertScript script;
  WIN32_FIND_DATAA fd;
  // The object file's name is not known here, so it is looked up by its extension; only the name
  // is needed, and the search is closed at once.
  HANDLE h = FindFirstFileA(PathOf("MAPA\\*.OBJ").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  std::string obj = std::string("MAPA\\") + fd.cFileName;
  std::vector<uint8_t> bytes = ReadFile(obj);
  // The size is unsigned, so a file shorter than 60 bytes would turn the subtraction below into a
  // huge number.
  ASSERT_GT(bytes.size(), 60u);
  bytes.resize(bytes.size() - 60);  // the last vertices are gone
  // SetUp closed the buffered files, so the dialog reads the shortened file from disk and not an
  // earlier copy in memory.
  WriteFile(obj, bytes);
  EXPECT_EQ(AddressDialog(street_.mapID, street_.layerID, street_.position), 3);
  EXPECT_FALSE(script.boxes.empty()) << "the user is told why no list opened";
  EXPECT_TRUE(script.dialogs.empty());
}

// The sample map's Census layers: a county's list holds exactly the
// objects that share one of its vertices, found by comparing every vertex
// of every object near it.
class AtlasIntersections : public MapTreeTest {
 protected:
  // Works on a copy in the test's own folder, so the built sample stays as it is. The base SetUp
  // has to come first, since it prepares root_.
  void SetUp() override {
    MapTreeTest::SetUp();
    std::string sample = BuiltSampleFolder();
    if (GetFileAttributesA((sample + "USA\\NAME.MAP").c_str()) == INVALID_FILE_ATTRIBUTES)
      GTEST_SKIP() << "the build has not written the sample map at " << sample;
    CopyTree(sample, root_);
    LoadTree();
    ASSERT_EQ(CreateObjectLists(), 0);
    // TearDown also runs after a skip or a failed assertion in SetUp, so this records whether
    // there are lists to dispose of.
    listsMade_ = true;
    ASSERT_EQ(MapCount, 1);
    map_ = MapAt(0)->mapID;
    counties_ = LayerNameToID("Counties");
    ASSERT_GT(counties_, 0);
    // The layer setting and the last answer are global, so both are cleared before the test and
    // again after it.
    SetIntersectAllLayers(0);
    ForgetIntersections();
  }
  void TearDown() override {
    ForgetIntersections();
    SetIntersectAllLayers(0);
    if (listsMade_) DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  struct Near {
    i32 layerID;
    std::vector<std::pair<i32, WRect>>* out;
    WRect rect;
  };
  static i32 CollectRecord(const SummaryRecord& rec, i32, void* data) {
    Near* n = (Near*)data;
    // Aliases are stored with the zero rect and have no vertices of their own, so they are left
    // out here.
    if (rec.position >= 0 && !EqualWRects(rec.rect, ZeroWRect) && WRectsOverlap(rec.rect, n->rect))
      n->out->push_back({rec.position, rec.rect});
    return 0;
  }
  // The live objects of the layer whose bounds meet the rect.
  std::vector<std::pair<i32, WRect>> ObjectsNear(i32 layerID, WRect rect) {
    // The result is complete before it is returned, so callers can open other object files in
    // their loops without disturbing the walk.
    std::vector<std::pair<i32, WRect>> out;
    Near n = {layerID, &out, rect};
    EXPECT_EQ(ForEachSummaryRecordSafe(map_, layerID, &CollectRecord, &n, nullptr, nullptr), 0);
    return out;
  }
  std::vector<WPoint> Points(i32 layerID, i32 position) {
    i32 mi, fi;
    // Makes this layer's object file the one CurrentObjFile gives. It has to be called before each
    // read, because a read from another layer changes the current file.
    EXPECT_EQ(AllocateSpaceForFile(map_, layerID, kObjFileType, 1024, &mi, &fi), 0);
    Handle h = FSGetObjectPoints(CurrentObjFile(), position);
    if (!h) return {};
    // The number of points follows from the size of the handle. They are copied out because the
    // handle is disposed of right after.
    std::vector<WPoint> p((WPoint*)*h, (WPoint*)*h + GetHandleSize(h) / sizeof(WPoint));
    DisposeHandle(h);
    return p;
  }
  std::string Name(i32 layerID, i32 position) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(map_, layerID, kObjFileType, 1024, &mi, &fi), 0);
    // Both buffers start empty, so a read that fills in nothing gives an empty name. The prefix is
    // read but not returned.
    char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
    FSGetObjectName(CurrentObjFile(), position, prefix, name, nullptr);
    return name;
  }
  // The first county of the name.
  i32 FindCounty(const std::string& name) {
    for (const auto& o : ObjectsNear(counties_, WorldWRect))
      if (Name(counties_, o.first) == name) return o.first;
    // Positions start at 0, so -1 cannot be mistaken for a county.
    return -1;
  }
  // Every POLYGON or POLYLINE of the layers that shares a vertex exactly.
  std::set<Triple> BruteForce(i32 source, bool allLayers) {
    std::vector<WPoint> own = Points(counties_, source);
    std::set<std::pair<i32, i32>> vertices;
    WRect rect = EmptyWRect;
    for (const WPoint& p : own) {
      vertices.insert({p.x, p.y});
      // ExtendWRect takes y before x, the reverse of the pair stored above it.
      ExtendWRect(p.y, p.x, &rect);
    }
    std::set<Triple> out;
    for (i32 li = 0; li < LayerCount; ++li) {
      i32 layerID = LayerAt(li)->layerID;
      if (!allLayers && layerID != counties_) continue;
      // A layer may be in the layer list without having files in this map, and then there is
      // nothing to open.
      if (!MapHasLayer(map_, layerID)) continue;
      // Looking only at objects whose bounds meet the source's loses none, since a shared vertex
      // lies within both bounds.
      for (const auto& o : ObjectsNear(layerID, rect)) {
        // The source shares every vertex with itself and would otherwise always be found.
        if (layerID == counties_ && o.first == source) continue;
        i32 mi, fi;
        u8 type = 0;
        EXPECT_EQ(AllocateSpaceForFile(map_, layerID, kObjFileType, 1024, &mi, &fi), 0);
        FSGetObjectType(CurrentObjFile(), o.first, &type);
        if (type != kObjectPolygon && type != kObjectPolyline) continue;
        for (const WPoint& p : Points(layerID, o.first))
          if (vertices.count({p.x, p.y})) {
            out.insert(Triple(map_, layerID, o.first));
            // One shared vertex is enough, so the object's other points need no check.
            break;
          }
      }
    }
    return out;
  }
  std::set<Triple> Found(i32 source) {
    ObjectRef ref;
    MakeObjectRef(&ref, map_, counties_, source);
    SetIntersectionSource(ref);
    EXPECT_EQ(ISearch(), 0);
    // A search that stopped early would give a shorter list, and the comparison with BruteForce
    // would then mean nothing.
    EXPECT_EQ(IntersectionsIncomplete, 0);
    std::set<Triple> out;
    i32 n = CountIntersectedObjects();
    // The handle is only followed when there are rows, as an empty list may have none.
    const CollectionEntry* rows = n ? (const CollectionEntry*)*IntersectionList : nullptr;
    for (i32 i = 0; i < n; ++i) out.insert(Triple(rows[i].mapID, rows[i].layerID, rows[i].position));
    return out;
  }

  bool listsMade_ = false;
  // Both are IDs, not indexes into the tables.
  i32 map_ = 0, counties_ = 0;
};

TEST_F(AtlasIntersections, LosAngelesCountyListsExactlyTheCountiesSharingAVertex) {
  AlertScript script;
  i32 la = FindCounty("Los Angeles");
  ASSERT_GE(la, 0);
  std::set<Triple> counties = Found(la);
  EXPECT_EQ(counties, BruteForce(la, false));
  std::set<std::string> names;
  for (const Triple& t : counties) names.insert(Name(counties_, std::get<2>(t)));
  // BruteForce reads the points with the same file functions, so the two could agree on a wrong
  // answer, such as an empty one; the fixed names rule that out.
  EXPECT_EQ(names, (std::set<std::string>{"Kern", "Orange", "San Bernardino", "Ventura"}));

  // All layers add the state and the nation it borders, and only those.
  SetIntersectAllLayers(1);
  // Nothing is forgotten between the two searches, so this also shows that changing the layer
  // setting is enough to search again.
  std::set<Triple> all = Found(la);
  EXPECT_EQ(all, BruteForce(la, true));
  std::set<std::string> others;
  for (const Triple& t : all)
    if (std::get<1>(t) != counties_) others.insert(Name(std::get<1>(t), std::get<2>(t)));
  EXPECT_EQ(others.count("California"), 1u);
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
