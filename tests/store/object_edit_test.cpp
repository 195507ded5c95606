// Selection edits, deletions and their undo on map folders made through the
// store's own writers, checked on the stored bytes of the layer files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "store/edits/edit_hooks.h"
#include "store/edits/edit_refusals.h"
#include "store/edits/object_create.h"
#include "store/edits/selection_edits.h"
#include "store/edits/object_find.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "support/two_maps.h"
#include "toolbox/text/resource_strings.h"

namespace {

typedef std::map<std::string, std::vector<uint8_t>> FileSet;

// The modification time of every record zeroed: an undo stamps it anew.
std::vector<uint8_t> WithoutTimes(std::vector<uint8_t> obj) {
  // The stored length is big-endian and leaves out its own four bytes, so a length of 78 puts the
  // next record 82 bytes on. The time occupies bytes 17 to 20, hence the 21 bytes required before
  // a record is touched.
  for (size_t pos = 0; pos + 21 <= obj.size();) {
    uint32_t length = (uint32_t)obj[pos] << 24 | obj[pos + 1] << 16 | obj[pos + 2] << 8 | obj[pos + 3];
    memset(&obj[pos + 17], 0, 4);
    pos += length + 4;
  }
  return obj;
}

// Gives the edit tests layers of different lock states on the maps alpha_ and beta_, with new
// object and undo lists for each test. Make puts objects in; Files and StoredCount look at what
// reached the disk.
class ObjectEdit : public TwoMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    // The number beside a layer decides what it accepts: kCases expects 1 (Locked) to refuse a
    // colour and a deletion, and 2 (Partner) to accept a colour but refuse a move.
    MakeTwoMaps({{"Roads", 0}, {"Streets", 0}, {"Locked", 1}, {"Partner", 2}, {"Places", 0}});
    roads_ = LayerNameToID("Roads");
    streets_ = LayerNameToID("Streets");
    locked_ = LayerNameToID("Locked");
    partner_ = LayerNameToID("Partner");
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    SetExtendMapWarned(1);  // new maps have no border yet
    EditSettings().EditPermission = 1;
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    SetUndoNothing();
    DisposeObjectLists();
    DisposeUndoList();
    MapTreeTest::TearDown();
  }

  // A new object of the type on the layer (made writable first), named and placed.
  ObjectRef Make(u8 type, i32 layer, i32 map = 0, const char* name = "Elm St") {
    if (!map) map = alpha_;
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = layer;
    p.type = type;
    p.prefix = "";
    p.name = name;
    p.rect = MakeWRect(100000000, 50000000, 100001000, 50001000);
    char text[] = "Main Street";
    if (type == kObjectText) p.text = text;
    bool lined = type == kObjectPolyline || type == kObjectPolygon;
    return CreateOnWritableLayer(p, lined ? SquareVertices(100000000, 50000000, 1000) : std::vector<i32>{}, true);
  }

  // The stored files of a layer file (times masked), read after every buffer is written back.
  FileSet Files(i32 map, i32 layer) {
    // Closing the buffers comes first: without it the files on disk could lack edits the store
    // still holds in memory.
    EXPECT_EQ(CloseBufferedFiles(), 0);
    i32 mi = MapIDToIndex(map);
    i32 fi = LayerIDToFileIndex(mi, layer);
    FileSet set;
    // A layer without a file in this map gives an empty set, which StoredCount turns into -1
    // because looking up LYR then yields no bytes.
    if (fi < 0) return set;
    std::string base = Folder(map) + LayerFileAt(mi, fi)->baseName;
    set["OBJ"] = WithoutTimes(ReadFile(base + ".OBJ"));
    set["SUM"] = ReadFile(base + ".SUM");
    set["LYR"] = ReadFile(base + ".LYR");
    return set;
  }
  i32 StoredCount(i32 map, i32 layer) {
    FileSet f = Files(map, layer);
    // The object count is the i32 at offset 48 of the layer image, so at least 48 + 4 = 52 bytes
    // are needed to read it.
    if (f["LYR"].size() < 52) return -1;
    LayerFileImage img;
    LayerFileImageFromDisk(f["LYR"].data(), &img);
    return img.objectCount;
  }
  u8 StoredType(const ObjectRef& r) {
    i32 mi, fi;
    u8 type = 0;
    // AllocateSpaceForFile has to come before CurrentObjFile, which then refers to the OBJ file of
    // this map and layer.
    EXPECT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
    EXPECT_EQ(FSGetObjectType(CurrentObjFile(), r.position, &type), 0);
    return type;
  }

  i32 roads_ = 0, streets_ = 0, locked_ = 0, partner_ = 0;
};

// One row of the command test: the edit, its conditions and the expected outcome. Layer and map
// IDs are not known when the table is built, so value carries -1 or -2 and the loop puts in the
// real ID.
struct EditCase {
  const char* what;
  i16 command;  // 0: delete the selection
  i16 value;    // -1: the Streets layer, -2: the Beta map
  u8 type;
  const char* layer;
  i32 permission;
  i32 mapLocked;
  i16 refusal;     // 0 changed
  i16 alert;       // message number, 0 none
  i16 undoKind;    // the kind recorded
  bool unchanged;  // not refused, yet nothing to change
  bool editable;   // false: the object's version flags lack the editable bit
};

// Refusals run 1 for the layer's state, 2 for missing permission, 3 for a locked map and 5 for an
// object whose flags bar editing. The message depends on the command too: a locked layer gives 581
// for a colour but 589 for a deletion. "text is no line" is neither refused nor changed.
const EditCase kCases[] = {
    {"colour", 150, 5, kObjectPoint, "Roads", 1, 0, 0, 0, kUndoColour, false, true},
    {"graphics 2", 151, 4, kObjectPolyline, "Roads", 1, 0, 0, 0, kUndoGraphics2, false, true},
    {"line style", 152, 3, kObjectPolyline, "Roads", 1, 0, 0, 0, kUndoLineStyle, false, true},
    {"fill", 153, 5, kObjectPolygon, "Roads", 1, 0, 0, 0, kUndoFill, false, true},
    {"symbol", 173, 7, kObjectPoint, "Roads", 1, 0, 0, 0, kUndoSymbol, false, true},
    {"line to polygon", 200, 212, kObjectPolyline, "Roads", 1, 0, 0, 0, kUndoLineToPolygon, false, true},
    {"text is no line", 200, 212, kObjectText, "Roads", 1, 0, 0, 0, kUndoLineToPolygon, true, true},
    {"partner layer colour", 150, 5, kObjectRect, "Partner", 1, 0, 0, 0, kUndoColour, false, true},
    {"move to layer", 231, -1, kObjectPolyline, "Roads", 1, 0, 0, 0, kUndoMoveToLayer, false, true},
    {"move text to map", 232, -2, kObjectText, "Roads", 1, 0, 0, 0, kUndoMoveToMap, false, true},
    {"delete", 0, 0, kObjectPolygon, "Roads", 1, 0, 0, 0, kUndoDeletion, false, true},
    {"locked layer colour", 150, 5, kObjectPoint, "Locked", 1, 0, 1, 581, kUndoColour, false, true},
    {"partner layer move", 231, -1, kObjectPoint, "Partner", 1, 0, 1, 581, kUndoMoveToLayer, false, true},
    {"no permission fill", 153, 2, kObjectRect, "Roads", 0, 0, 2, 582, kUndoFill, false, true},
    {"locked map symbol", 173, 7, kObjectPoint, "Roads", 1, 1, 3, 583, kUndoSymbol, false, true},
    {"locked layer delete", 0, 0, kObjectPoint, "Locked", 1, 0, 1, 589, kUndoDeletion, false, true},
    {"no permission delete", 0, 0, kObjectCircle, "Roads", 0, 0, 2, 590, kUndoDeletion, false, true},
    {"locked map delete", 0, 0, kObjectPoint, "Roads", 1, 1, 3, 597, kUndoDeletion, false, true},
    {"not editable colour", 150, 5, kObjectPoint, "Roads", 1, 0, 5, 585, kUndoColour, false, false},
    {"not editable move", 231, -1, kObjectPolyline, "Roads", 1, 0, 5, 585, kUndoMoveToLayer, false, false},
};

}  // namespace

// Each row makes one edit on a new object. A refused or empty edit must leave files, selection and
// collection alone; a real one must be recorded once, reversed by the first Undo and made again by
// the second. The rows share one set of maps, so objects of earlier rows stay in the files and
// results are compared with a snapshot or count taken just before the edit.
TEST_F(ObjectEdit, CommandsChangeOrRefuseAndUndoSwapsOnTheFiles) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.what);
    i32 layer = LayerNameToID(c.layer);
    ObjectRef r = Make(c.type, layer);
    // Taking away the editable bit comes ahead of the snapshot, so that it counts as part of the
    // baseline and not as a change by the command.
    if (!c.editable) {
      i32 mi, fi;
      ASSERT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
      ASSERT_EQ(FSSetObjectVersionFlags(CurrentObjFile(), r.position, kObjectVersionReadable), 0);
    }
    // The selection of the previous row would otherwise be edited along with this object.
    RemoveAllSelectedObjects();
    ASSERT_EQ(AddSelectedObject(r.mapID, r.layerID, r.position), 1);
    ClearSearchCollection();
    ASSERT_EQ(AddCollectedObject(r.mapID, r.layerID, r.position, "Elm ", 0), 1);
    i32 value = c.value == -1 ? streets_ : c.value == -2 ? beta_ : c.value;
    i32 toMap = c.command == 232 ? beta_ : alpha_, toLayer = c.command == 231 ? streets_ : layer;
    bool move = c.command == 231 || c.command == 232;
    FileSet before = Files(alpha_, layer);
    i32 targetCount = move ? StoredCount(toMap, toLayer) : 0;
    if (targetCount < 0) targetCount = 0;  // no layer file there yet
    // The restrictions go on after the object is made and the files are read, and come off right
    // after the command, so they bear on the edit alone.
    EditSettings().EditPermission = c.permission;
    SetMapLocked(MapIDToIndex(alpha_), c.mapLocked);

    AlertScript alerts;
    i32 status = c.command ? ModifySelectedObjects(c.command, (i16)value) : DeleteSelectedObjects2();
    EXPECT_EQ(status, 0);
    SetMapLocked(MapIDToIndex(alpha_), 0);
    EditSettings().EditPermission = 1;
    // The kind is expected even for a refused row, where the undo list itself stays empty.
    EXPECT_EQ(gSettings.UndoKind, c.undoKind);
    FileSet after = Files(alpha_, layer);
    if (c.refusal || c.unchanged) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(CountUndoEntries(), 0);
      if (c.alert) {
        ASSERT_EQ(alerts.boxes.size(), 1u);
        EXPECT_EQ(alerts.boxes[0].text, GetMessageString(c.alert, nullptr));
        EXPECT_EQ(EditRefusal, c.refusal);
      } else {
        EXPECT_TRUE(alerts.boxes.empty());
      }
      EXPECT_EQ(IsObjectSelected(r.mapID, r.layerID, r.position), 1);
      // 0 is the index of the single collected entry; an object not in the collection gives a
      // negative number.
      EXPECT_EQ(FindCollectedObject(r.mapID, r.layerID, r.position), 0);
      continue;
    }
    EXPECT_TRUE(alerts.boxes.empty());
    EXPECT_NE(after, before);
    ASSERT_EQ(CountUndoEntries(), 1);
    UndoEntry e = *UndoEntryAt(0);
    if (move) {
      // For a move the entry refers to the new object, and before2 keeps the position of the old
      // one on its former layer.
      EXPECT_EQ(e.ref.mapID, toMap);
      EXPECT_EQ(e.ref.layerID, toLayer);
      EXPECT_EQ(e.before2, r.position);
      EXPECT_EQ(StoredCount(toMap, toLayer), targetCount + 1);
      EXPECT_EQ(IsObjectSelected(toMap, toLayer, e.ref.position), 1);  // the selection follows the move
      EXPECT_EQ(FindCollectedObject(toMap, toLayer, e.ref.position), 0);  // and so does the collection
      EXPECT_LT(FindCollectedObject(r.mapID, r.layerID, r.position), 0);
    } else {
      EXPECT_TRUE(EqualObjectRefs(e.ref, r));
    }
    if (c.command == 200) {
      EXPECT_EQ(StoredType(r), kObjectPolygon);
    }
    FileSet targetAfter = move ? Files(toMap, toLayer) : FileSet{};

    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Files(alpha_, layer), before);
    EXPECT_EQ(IsObjectSelected(r.mapID, r.layerID, r.position), 1);
    if (move) {
      EXPECT_EQ(StoredCount(toMap, toLayer), targetCount);
      EXPECT_EQ(FindCollectedObject(r.mapID, r.layerID, r.position), 0);
    }
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Files(alpha_, layer), after);
    if (move) {
      EXPECT_EQ(Files(toMap, toLayer)["SUM"], targetAfter["SUM"]);
    }
    EXPECT_EQ(gSettings.UndoKind, c.undoKind);
    EXPECT_TRUE(alerts.boxes.empty());
  }
}

// Two of the three objects go and the one on Locked stays, so the deletion returns 0, records two
// entries and shows a single message for the object it refused.
TEST_F(ObjectEdit, OneAlertSumsUpTheRefusalsOfASelection) {
  ObjectRef a = Make(kObjectPoint, roads_), b = Make(kObjectPoint, locked_), c = Make(kObjectPoint, roads_);
  for (const ObjectRef& r : {a, b, c}) AddSelectedObject(r.mapID, r.layerID, r.position);
  FileSet lockedBefore = Files(alpha_, locked_);
  AlertScript alerts;
  ASSERT_EQ(DeleteSelectedObjects2(), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, GetMessageString(kMsgDeleteOnLockedLayer, nullptr));  // one object is left selected
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_EQ(CountUndoEntries(), 2);
  EXPECT_EQ(Files(alpha_, locked_), lockedBefore);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(CountSelectedObjects(), 2);  // the two restored
  EXPECT_EQ(StoredCount(alpha_, roads_), 2);
}

// Each object moved to Streets would meet a copy with its own ID there. Both moves are refused,
// yet one box must cover them, and neither the files of Roads nor the undo list may change.
TEST_F(ObjectEdit, AMoveOntoAnObjectWithItsIDIsRefusedOnce) {
  ObjectRef a = Make(kObjectPoint, roads_), b = Make(kObjectPoint, roads_);
  // Copies of both already on Streets.
  for (const ObjectRef& r : {a, b}) {
    i32 copy;
    ObjectCopy c;
    c.from = r;
    c.toMapID = alpha_;
    c.toLayerID = streets_;
    c.nameCapacity = 6;
    ASSERT_EQ(FSCopyObjectWithoutAliases(c, &copy), 0);
    AddSelectedObject(r.mapID, r.layerID, r.position);
  }
  FileSet before = Files(alpha_, roads_);
  AlertScript alerts;
  ASSERT_EQ(ModifySelectedObjects(kEditMoveToLayer, (i16)streets_), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, GetMessageString(kMsgIDClash, nullptr));
  EXPECT_EQ(CountUndoEntries(), 0);
  EXPECT_EQ(Files(alpha_, roads_), before);
}

TEST_F(ObjectEdit, ACancelledCustomColourKeepsTheUndoState) {
  EditStoreTestSeams().pickCustomColour = [](COLORREF, COLORREF*) -> i32 { return 0; };
  ObjectRef a = Make(kObjectPoint, roads_);
  AddSelectedObject(a.mapID, a.layerID, a.position);
  // A deletion first gives the undo state something to lose: the cancelled command must leave both
  // its kind and its one entry in place.
  ASSERT_EQ(DeleteSelectedObjects2(), 0);
  AddSelectedObject(a.mapID, a.layerID, a.position);
  FileSet before = Files(alpha_, roads_);
  EXPECT_EQ(ModifySelectedObjects(kEditColour, kCustomColourValue), 0);
  EXPECT_EQ(gSettings.UndoKind, kUndoDeletion);
  EXPECT_EQ(CountUndoEntries(), 1);
  EXPECT_EQ(Files(alpha_, roads_), before);
  EditStoreTestSeams() = StoreTestSeams{};
}

// A write is made to fail by holding a layer's .LYR file open, first that of the source layer,
// then that of the target. Whichever side breaks off, the edit has to take back what it had
// already done.
TEST_F(ObjectEdit, AFailedWriteMidEditLeavesFilesAndListsAsTheyWere) {
  ObjectRef a = Make(kObjectPolyline, roads_);
  // Gives Streets a layer file with a count of 1, so there is a .LYR to hold and a number that
  // must not change.
  Make(kObjectPoint, streets_);
  AddSelectedObject(a.mapID, a.layerID, a.position);
  AddCollectedObject(a.mapID, a.layerID, a.position, "Elm ", 0);
  // Reading the files also closes the store's buffers, so none of them stands in the way of the
  // exclusive open below.
  FileSet roads = Files(alpha_, roads_), streets = Files(alpha_, streets_);
  i32 mi = MapIDToIndex(alpha_);
  for (i32 layer : {roads_, streets_}) {
    SCOPED_TRACE(layer == roads_ ? "the object's own .LYR refused" : "the target's .LYR refused");
    std::string lyr = PathOf(Folder(alpha_) + LayerFileAt(mi, LayerIDToFileIndex(mi, layer))->baseName + ".LYR");
    // A share mode of 0 keeps other opens of the file out until the handle is closed, which is
    // what makes the store's write fail.
    HANDLE hold = CreateFileA(lyr.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    AlertScript alerts;
    EXPECT_NE(ModifySelectedObjects(kEditMoveToLayer, (i16)streets_), 0);
    SetUseAlertBox(1);
    // A deletion does not touch the target layer, so it is tried only while the object's own file
    // is held.
    if (layer == roads_) {
      EXPECT_NE(DeleteSelectedObjects2(), 0);
    }
    CloseHandle(hold);
    EXPECT_FALSE(alerts.boxes.empty());
    EXPECT_EQ(Files(alpha_, roads_)["SUM"], roads["SUM"]);
    EXPECT_EQ(Files(alpha_, roads_)["LYR"], roads["LYR"]);
    EXPECT_EQ(Files(alpha_, roads_)["OBJ"], roads["OBJ"]);
    EXPECT_EQ(StoredCount(alpha_, streets_), 1);
    // The count in memory has to be right too, not just the one on disk.
    EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, streets_))->objectCount, 1);
    EXPECT_EQ(IsObjectSelected(a.mapID, a.layerID, a.position), 1);
    EXPECT_EQ(FindCollectedObject(a.mapID, a.layerID, a.position), 0);
  }
}

// An alias is deleted together with its target, and undoing that deletion restores it. An alias
// deleted earlier by itself must not come back with the target, although it points at the same
// object.
TEST_F(ObjectEdit, AliasesComeBackOnlyWithTheObjectTheyWereDeletedWith) {
  ObjectRef target = Make(kObjectPoint, roads_);
  i32 mi, fi;
  ObjectID id;
  ASSERT_EQ(AllocateSpaceForFile(alpha_, roads_, kObjFileType, 1024, &mi, &fi), 0);
  ASSERT_EQ(FSGetObjectID(CurrentObjFile(), target.position, &id), 0);
  ObjectRef ownAlias, withAlias;
  for (ObjectRef* r : {&ownAlias, &withAlias}) {
    ObjectID aliasID;
    NewObjectID(&aliasID);
    i32 pos = -1;
    NewObject alias;
    alias.mapID = alpha_;
    alias.layerID = roads_;
    alias.type = kObjectAlias;
    alias.id = aliasID;
    alias.nameCapacity = 3;
    ASSERT_EQ(CreateEmptyObject(alias, &pos), 0);
    ASSERT_EQ(AllocateSpaceForFile(alpha_, roads_, kObjFileType, 1024, &mi, &fi), 0);
    // An alias has no place of its own: its rect field holds the target's ID, word0 in xMin and
    // word1 in yMin.
    WRect holder = {(i32)id.word0, (i32)id.word1, 0, 0};
    ASSERT_EQ(FSSetObjectWorldRect(CurrentObjFile(), pos, holder), 0);
    MakeObjectRef(r, alpha_, roads_, pos);
  }
  ASSERT_EQ(FSSetObjectAliasCount(CurrentObjFile(), target.position, 2), 0);
  // The aliases' summary rects are ZeroWRect already (never placed).
  ObjectRef resolved = withAlias;
  ASSERT_EQ(ResolveAlias(&resolved, 1), 0);
  EXPECT_TRUE(EqualObjectRefs(resolved, target));

  ASSERT_EQ(MarkObjectDeleted(ownAlias.mapID, ownAlias.layerID, ownAlias.position, 0, 0, 0), 0);
  AddSelectedObject(target.mapID, target.layerID, target.position);
  ASSERT_EQ(DeleteSelectedObjects2(), 0);
  auto deleted = [&](const ObjectRef& r) {
    FoundSummaryRecord found;
    EXPECT_EQ(FindSummaryRecord(r.mapID, r.layerID, r.position, &found, 0), 0);
    return IsSummaryRecordDeleted(found.rec) != 0;
  };
  EXPECT_TRUE(deleted(withAlias));
  ASSERT_EQ(Undo(), 0);
  EXPECT_FALSE(deleted(target));
  EXPECT_FALSE(deleted(withAlias));
  EXPECT_TRUE(deleted(ownAlias));  // deleted on its own: stays deleted
  AlertScript alerts;
  ObjectRef orphan = ownAlias;
  ASSERT_EQ(MarkObjectDeleted(target.mapID, target.layerID, target.position, 0, 0, 0), 0);
  orphan = withAlias;
  // The alias's target is now marked deleted, so resolving fails and shows one message.
  EXPECT_EQ(ResolveAlias(&orphan, 1), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, GetMessageString(kMsgAliasTargetMissing, nullptr));
}

// Map -1 addresses the layer on both maps at once. Object deletion goes ahead where it is allowed
// and skips a locked map, whereas layer deletion gives up as a whole if one map refuses.
TEST_F(ObjectEdit, PartnerDeletionsCheckPermissionsInTheStore) {
  ObjectRef a = Make(kObjectPoint, roads_), b = Make(kObjectPoint, roads_, beta_);
  char idText[2][kObjectIDTextSize];
  for (int i = 0; i < 2; ++i) {
    const ObjectRef& r = i ? b : a;
    i32 mi, fi;
    ObjectID id;
    ASSERT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
    ASSERT_EQ(FSGetObjectID(CurrentObjFile(), r.position, &id), 0);
    ObjectIDToText(id, idText[i]);
  }
  std::string list = std::string(idText[0]) + "\r" + idText[1] + "\r";
  AlertScript alerts;
  EXPECT_EQ(DeleteObjectsOnLayer(-1, roads_, nullptr), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);

  SetMapLocked(MapIDToIndex(beta_), 1);
  // The result is 0 although Beta's object was refused; the refusal shows up in EditRefusal.
  EXPECT_EQ(DeleteObjectsOnLayer(-1, roads_, list.c_str()), 0);
  EXPECT_EQ(EditRefusal, kRefusedMapLocked);
  i32 found = 0;
  ObjectRef where;
  // A search without a match still returns 0; whether the object exists is told by found.
  EXPECT_EQ(FindObjectByID(idText[0], 0, 0, &where, &found), 0);
  EXPECT_EQ(found, 0);  // deleted on Alpha
  EXPECT_EQ(FindObjectByID(idText[1], beta_, roads_, &where, &found), 0);
  EXPECT_EQ(found, 1);  // Beta is locked
  EXPECT_TRUE(EqualObjectRefs(where, b));

  EXPECT_EQ(DeleteLayerFromMap(-1, roads_, 1), -1);  // Beta refuses: nothing goes
  EXPECT_TRUE(MapHasLayer(alpha_, roads_));
  SetMapLocked(MapIDToIndex(beta_), 0);
  EditSettings().EditPermission = 0;
  EXPECT_EQ(DeleteLayerFromMap(alpha_, roads_, 0), -1);
  EXPECT_EQ(EditRefusal, kRefusedNoPermission);
  EditSettings().EditPermission = 1;
  EXPECT_EQ(DeleteLayerFromMap(alpha_, roads_, 1), 0);
  EXPECT_FALSE(MapHasLayer(alpha_, roads_));
  // The layer name outlasts its removal from Alpha and goes once Beta loses the layer too, when
  // the lookup turns to -1.
  EXPECT_GE(LayerNameToID("Roads"), 0);  // Beta still holds an object of it
  EXPECT_EQ(DeleteLayerFromMap(beta_, roads_, 1), 0);
  EXPECT_EQ(LayerNameToID("Roads"), -1);
}
