// A map tree for the editing commands, made through the store's own
// writers: layers Roads, Places, Rivers, a locked layer, a layer hidden at
// every scale and the Temporary Layer; maps Alpha, Beta, Gamma and the
// user's own map. Objects are made on demand with their points given.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/view.h"
#include "store/edits/object_create.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/summary_walks.h"
#include "store/records/summary_file.h"
#include "store/tables/undo_list.h"
#include "support/alert_script.h"
#include "support/map_tree.h"

// A vertex in world units. partStart marks the first vertex of a further part; PointList marks the
// first vertex of a list by itself, so single-part shapes need no flag.
struct Pt {
  i32 x, y;
  bool partStart = false;
};

// Base for tests that edit real layer files: Make and its relatives write objects through the
// store and return refs, Select hands those refs to a command, and TypeOf, Points, Vertices and
// LiveObjects read back what the command left in the files.
class EditingTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList(
        {{"Roads", 0}, {"Places", 0}, {"Rivers", 0}, {"Locked", 1}, {"Hidden", 0, 0, 0}, {"Temporary Layer", 0, 1}});
    for (const char* folder : {"MAPA", "MAPB", "MAPC", "USERMAP"}) MakeFolder(folder);
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha", "AL001"));
    WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta", "BE002"));
    WriteFile("MAPC\\NAME.MAP", NameDotMapBytes("Gamma", "GA003"));
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map", "US004"));
    // Set before LoadTree, and UserMapID is asked only after it; TearDown clears the folder again
    // so that no later test inherits it.
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadTree();
    alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
    beta_ = MapAt(MapNameToIndex("Beta"))->mapID;
    gamma_ = MapAt(MapNameToIndex("Gamma"))->mapID;
    user_ = UserMapID();
    roads_ = LayerNameToID("Roads");
    places_ = LayerNameToID("Places");
    rivers_ = LayerNameToID("Rivers");
    locked_ = LayerNameToID("Locked");
    hidden_ = LayerNameToID("Hidden");
    temporary_ = LayerNameToID("Temporary Layer");
    // The list's lock bytes are not the run's lock states: set them here.
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = EditLayerAt(i)->layerID == locked_ ? 1 : 0;
    // A failing ASSERT here ends SetUp and skips the test's body, but TearDown still runs.
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    // Counts the warning as already given, so that it does not come up in the middle of a command;
    // TearDown sets it back to 0.
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
    SetFixedScale(24000);  // the focus slop is 4 pixels at this scale, about 230 world units
  }
  void TearDown() override {
    // The settings and lists set up here go first, while the tree beneath them still stands; the
    // base class takes that down last.
    SetFixedScale(kNoFixedScale);
    SetExtendMapWarned(0);
    DisposeUndoList();
    DisposeObjectLists();
    EditCurrentUser().mapFolder = 0;
    MapTreeTest::TearDown();
  }

  // Packs the vertices as the store takes them: the top bit of x is the part start, leaving 31
  // bits for the coordinate. A first vertex with x 100 becomes 0x80000064. The caller owns the
  // handle and disposes of it.
  static Handle PointList(const std::vector<Pt>& pts) {
    Handle h = MyNewHandle((i32)(pts.size() * sizeof(WPoint)));
    WPoint* w = (WPoint*)*h;
    for (size_t i = 0; i < pts.size(); ++i) {
      bool start = i == 0 || pts[i].partStart;
      w[i].x = (i32)((u32)pts[i].x | (start ? 0x80000000u : 0));
      w[i].y = pts[i].y;
    }
    return h;
  }

  // An object on (map, layer); POLYLINEs and POLYGONs take the points, the
  // other types the rect of the points.
  ObjectRef Make(i32 map, i32 layer, u8 type, const std::vector<Pt>& pts, const char* name = "object",
                 const ObjectID* id = nullptr) {
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = layer;
    p.type = type;
    p.prefix = "";
    p.name = name;
    // A test that must know the ID beforehand passes its own; otherwise the object gets a new one.
    if (id)
      p.id = *id;
    else
      NewObjectID(&p.id);
    p.graphics = ObjectGraphics{{51, 3, 1, 1, 2, 3, 0, 1}};
    p.digitizationScale = 24000;
    WRect r = EmptyWRect;
    // The rect grows from the empty one over each point; ExtendWRect takes y before x.
    for (const Pt& q : pts) ExtendWRect(q.y, q.x, &r);
    p.rect = r;
    Handle points = nullptr;
    // For other types the handle stays null and the shape is carried by the rect alone.
    if (type == kObjectPolyline || type == kObjectPolygon) {
      points = PointList(pts);
      p.points = points;
    }
    // Declared outside the condition because p.text only points at it, and it must still exist
    // when CreateObject runs.
    char text[] = "label";
    if (type == kObjectText) p.text = text;
    i32 pos = -1;
    p.outPosition = &pos;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value: after a
    // failure the test runs on with whatever position was set, -1 if none.
    EXPECT_EQ(CreateObject(p), 0) << name;
    // The list is still Make's own after CreateObject, so it is freed here whether or not the
    // creation succeeded.
    if (points) DisposeHandle(points);
    ObjectRef ref;
    MakeObjectRef(&ref, map, layer, pos);
    return ref;
  }
  // A rectangle (or the type) spanning the two corners, in world units.
  ObjectRef MakeRect(i32 map, i32 layer, Pt corner1, Pt corner2, u8 type = kObjectRect) {
    return Make(map, layer, type, {corner1, corner2}, "area");
  }

  // An ALIAS of the target in the target's layer file.
  static ObjectRef MakeAlias(const ObjectRef& target, const char* name = "alias") {
    ObjectID targetID, id;
    EXPECT_EQ(FSGetObjectID(Open(target), target.position, &targetID), 0);
    NewObjectID(&id);
    i32 pos = -1;
    NewObject alias;
    alias.mapID = target.mapID;
    alias.layerID = target.layerID;
    alias.type = kObjectAlias;
    alias.id = id;
    // The room for the name is fixed at creation, so it is counted from the name that is written
    // into it below.
    alias.nameCapacity = (i16)std::strlen(name);
    EXPECT_EQ(CreateEmptyObject(alias, &pos), 0);
    // An ALIAS has no extent of its own: the first two words of its rect hold the ID of its
    // target, which is how the two are tied.
    WRect holder = {(i32)targetID.word0, (i32)targetID.word1, 0, 0};
    BufferedFile* f = Open(target);
    EXPECT_EQ(FSSetObjectName(f, pos, "", name, 0), 0);
    EXPECT_EQ(FSSetObjectWorldRect(f, pos, holder), 0);
    // The count is set to 1, not raised, so this suits a target with a single alias.
    EXPECT_EQ(FSSetObjectAliasCount(f, target.position, 1), 0);
    ObjectRef r;
    return *MakeObjectRef(&r, target.mapID, target.layerID, pos);
  }

  // Replaces the selection instead of adding to it, with the objects added in the order given.
  static void Select(std::initializer_list<ObjectRef> refs) {
    RemoveAllSelectedObjects();
    for (const ObjectRef& r : refs) AddSelectedObject(r.mapID, r.layerID, r.position);
  }
  // The callback is a plain function pointer, so the lambda captures nothing and reaches the list
  // through data.
  static std::vector<ObjectRef> Selection() {
    std::vector<ObjectRef> out;
    ForEachSelectedObject(
        [](i32 m, i32 l, i32 p, void* data) {
          ObjectRef r;
          ((std::vector<ObjectRef>*)data)->push_back(*MakeObjectRef(&r, m, l, p));
          return 0;
        },
        &out, 1);
    return out;
  }

  // AllocateSpaceForFile makes the layer's object file the current one, and that is what is
  // returned. The helpers therefore call this anew for each object instead of keeping the pointer.
  static BufferedFile* Open(const ObjectRef& r) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
    return CurrentObjFile();
  }
  static u8 TypeOf(const ObjectRef& r) {
    u8 type = 0;
    EXPECT_EQ(FSGetObjectType(Open(r), r.position, &type), 0);
    return type;
  }
  // The vertices with their part starts.
  static std::vector<Pt> Points(const ObjectRef& r) {
    BufferedFile* f = Open(r);
    i32 count = 0, cursor = 0;
    // Sets the count and puts the cursor at the first vertex; each FSGetObjectSegA then moves it
    // on, so the vertices can only be read in order.
    EXPECT_EQ(FSGetObjectNumSegs(f, r.position, &count, &cursor), 0);
    std::vector<Pt> out;
    for (i32 i = 0; i < count; ++i) {
      AttributeRecord a;
      EXPECT_EQ(FSGetObjectSegA(f, &cursor, &a), 0);
      out.push_back({a.x, a.y, a.partStart != 0});
    }
    return out;
  }
  // Same walk as Points, but keeps the whole records, for tests that look at more than position
  // and part start.
  static std::vector<AttributeRecord> Vertices(const ObjectRef& r) {
    BufferedFile* f = Open(r);
    i32 count = 0, cursor = 0;
    EXPECT_EQ(FSGetObjectNumSegs(f, r.position, &count, &cursor), 0);
    std::vector<AttributeRecord> out(count);
    for (i32 i = 0; i < count; ++i) EXPECT_EQ(FSGetObjectSegA(f, &cursor, &out[i]), 0);
    return out;
  }
  // Live objects of the layer file, in position order.
  static std::vector<ObjectRef> LiveObjects(i32 map, i32 layer) {
    // Carries the map and layer along with the result, because the callback below captures nothing
    // and needs them to build each ref.
    struct Walk {
      i32 map, layer;
      std::vector<ObjectRef> refs;
    } walk{map, layer, {}};
    // A map without a file for this layer has no objects there, which is an empty list and not a
    // failure.
    if (LayerIDToFileIndex(MapIDToIndex(map), layer) < 0) return {};
    ForEachSummaryRecordAll(
        map, layer,
        [](const SummaryRecord& rec, i32, void* data) {
          Walk* w = (Walk*)data;
          ObjectRef r;
          // Deleted objects keep their summary records, so they are passed over here and the walk
          // goes on.
          if (!IsSummaryRecordDeleted(rec)) w->refs.push_back(*MakeObjectRef(&r, w->map, w->layer, rec.position));
          return 0;
        },
        &walk, nullptr, nullptr);
    return walk.refs;
  }

  i32 alpha_ = 0, beta_ = 0, gamma_ = 0, user_ = 0;
  i32 roads_ = 0, places_ = 0, rivers_ = 0, locked_ = 0, hidden_ = 0, temporary_ = 0;
};

// The part start counts too: an expected list must flag its first vertex to equal one read back
// with that flag set.
inline bool operator==(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y && a.partStart == b.partStart; }
// Lets gtest print the vertices when a comparison fails, instead of their raw bytes.
inline std::ostream& operator<<(std::ostream& o, const Pt& p) {
  return o << "(" << p.x << "," << p.y << (p.partStart ? ",start" : "") << ")";
}
