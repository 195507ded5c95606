// A map tree for the object settings dialogs: two maps, unlocked, locked
// and Places layers, and objects of every type made through the store.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/view.h"
#include "shell/objects/object_edit.h"
#include "shell/objects/object_settings_dialog.h"
#include "shell/window_classes.h"
#include "store/edits/object_create.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "support/two_maps.h"
#include "support/object_alias.h"

// Gives a test a fresh store with two maps, and helpers that create objects, open the settings
// dialog on them and read the records back. SetUp makes the maps first, because the layer IDs it
// keeps are looked up by name, and only then the object lists and the undo list. The record
// readers go through Obj, which brings the layer file of the given reference into the buffers
// before the read. ObjBytes instead returns what is on disk, for tests that compare a whole file
// before and after.
class ObjectSettingsTest : public TwoMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the symbol preview and picture controls
    MakeTwoMaps({{"Roads", 0}, {"Streets", 0}, {"Locked", 1}, {"Places", 0}}, "00012");
    roads_ = LayerNameToID("Roads");
    streets_ = LayerNameToID("Streets");
    locked_ = LayerNameToID("Locked");
    places_ = LayerNameToID("Places");
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
    savedView_ = CurrentView;
    // The view spans 2000000 units each way around (100000000, 50000000), the corner at which Make
    // places its objects.
    SetCurrentView(WRect{99000000, 49000000, 101000000, 51000000});
  }
  void TearDown() override {
    SetCurrentView(savedView_);
    SetExtendMapWarned(0);
    EditSettings().UndoKind = 0;
    DisposeObjectLists();
    DisposeUndoList();
    MapTreeTest::TearDown();
  }

  // A new object of the type on the layer, named and placed.
  ObjectRef Make(u8 type, i32 layer, i32 map = 0, const char* name = "Elm St", const char* prefix = "", i32 place = 0) {
    // 0 means the map Alpha, as a default argument cannot name a member that SetUp fills.
    if (!map) map = alpha_;
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = layer;
    p.type = type;
    p.prefix = prefix;
    p.name = name;
    p.key1 = "OWN1";
    p.key3 = "00012";
    u8 cfcc[4] = {'A', '4', '1', 0};
    p.cfcc = cfcc;
    p.place = place;
    p.rect = MakeWRect(100000000, 50000000, 100001000, 50001000);
    if (type == kObjectPoint) p.rect = MakeWRect(100000000, 50000000, 100000000, 50000000);
    char text[] = "Main Street";
    char picture[] = "PIC";
    if (type == kObjectText) p.text = text;
    if (type == kObjectPicture) p.text = picture;
    bool lined = type == kObjectPolyline || type == kObjectPolygon;
    return CreateOnWritableLayer(p, lined ? SquareVertices(100000000, 50000000, 1000) : std::vector<i32>{}, true);
  }

  // An ALIAS of the object (its count raised by one).
  ObjectRef Alias(const ObjectRef& target, const char* name) {
    ObjectRef r;
    return *MakeObjectRef(&r, target.mapID, target.layerID, MakeAliasObject(target, name));
  }

  // The result is whatever file is current right after the allocation, so the two calls must stay
  // together.
  BufferedFile* Obj(const ObjectRef& r) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
    return CurrentObjFile();
  }
  std::string FullName(const ObjectRef& r) {
    char text[kObjectFullNameSize] = "";
    FSGetObjectFullName(Obj(r), r.position, text);
    return text;
  }
  // Keeps apart what FullName joins with a space: "N" and "Main" here, "N Main" there.
  std::pair<std::string, std::string> Names(const ObjectRef& r) {
    char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
    EXPECT_EQ(FSGetObjectName(Obj(r), r.position, prefix, name, nullptr), 0);
    return {prefix, name};
  }
  WRect RectOf(const ObjectRef& r) {
    WRect rect = {};
    EXPECT_EQ(FSGetObjectWorldRect(Obj(r), r.position, &rect), 0);
    return rect;
  }
  std::string Folder(i32 map) const { return map == alpha_ ? "MAPA\\" : "MAPB\\"; }
  // Every stored file of the map folder after the buffers are written back.
  std::vector<uint8_t> ObjBytes(i32 map, i32 layer) {
    EXPECT_EQ(CloseBufferedFiles(), 0);
    i32 mi = MapIDToIndex(map);
    i32 fi = LayerIDToFileIndex(mi, layer);
    // A layer without a file in this map gives an empty vector, not a failure.
    if (fi < 0) return {};
    return ReadFile(Folder(map) + LayerFileAt(mi, fi)->baseName + ".OBJ");
  }

  // For an object that exists, hence type 0 and an empty rect. The result is 1 after OK, 3 after
  // Cancel and -1 when the change is refused. The dialog may change *r, so a test that still needs
  // the old reference passes a copy.
  i16 Open(ObjectRef* r, bool force = false) {
    Rect none = {0, 0, 0, 0};
    return ObjectSettingsDialog(r, false, 0, none, 0, force);
  }

  i32 roads_ = 0, streets_ = 0, locked_ = 0, places_ = 0;
  WRect savedView_ = {};
};
