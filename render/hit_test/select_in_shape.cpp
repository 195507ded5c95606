/*
 * Finds the objects under a click, in a drawn shape or near a reference, and delivers one best
 * hit, additions to the selection or rows of a new collection. SelectObjectsInShape fills the
 * shared context, tries the objects already selected in a pre-pass, and walks the layer files only
 * if that settles nothing. For each layer file ClickLayerFile sets slops and control state, then
 * feeds its records to ClickSummaryRecord, which filters them by rectangle and draw code before
 * the object test or the collector sees them. Selection hits wait in ranking slots or a pending
 * list, so a failing layer file can be rolled back and a stopped run leaves the selection alone.
 */
#include "render/hit_test/select_in_shape.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "geometry/float_to_int.h"
#include "geometry/proximity.h"
#include "render/draw_state.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/edit_permission.h"
#include "render/hit_test/hit_test_context.h"
#include "render/hit_test/hit_test_object.h"
#include "render/partner_draw_codes.h"
#include "render/view.h"
#include "store/records/object_file.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

HitTestContextRec gContext;

const i32 kClickBuffer = 1024;
const i32 kDrawCodeLength = 5;
const i32 kDotScaleSlopFactor = 3;

HitTestContextRec& C() { return gContext; }

// These adapters fit the functions below to the callback signatures of the store's walks.
i32 ClickLayerFileProc(LayerFileRecord file, void*) { return ClickLayerFile(file); }
i32 ClickSummaryRecordProc(const SummaryRecord& rec, i32, void*) { return ClickSummaryRecord(rec); }
i32 HitTestSelectedProc(i32 mapID, i32 layerID, i32 position, void*) {
  return HitTestSelectedObject(mapID, layerID, position);
}

bool InLayerFile(const HitSlot& slot, i32 mapID, i32 layerID) {
  return slot.position >= 0 && slot.mapID == mapID && slot.layerID == layerID;
}
// Only slot a is tested for emptiness; an empty b carries IDs of -1, which do not match a slot
// filed from a real layer file.
bool SameLayerFile(const HitSlot& a, const HitSlot& b) { return InLayerFile(a, b.mapID, b.layerID); }

// Slops of the layer file: clicks reach three times as far for a layer
// drawn as dots at this scale.
void SetLayerFileSlops(const LayerRecord* layer) {
  HitTestContextRec& c = C();
  // With a dot scale of 50,000 and a map scale of 20,000 the factor is 3, so a click slop of 4
  // becomes 12. Drawn shapes keep the caller's slops.
  i32 factor = GetMapScale() < layer->dotScale ? kDotScaleSlopFactor : 1;
  c.fileSlopX = c.pointClick ? ScaleSlopClamped(c.slopX, factor) : c.slopX;
  c.fileSlopY = c.pointClick ? ScaleSlopClamped(c.slopY, factor) : c.slopY;
  // Both working rectangles start again from the caller's, otherwise the growth for one layer file
  // would add to that of the one before. A click at (100, 100) with slops of 12 gives a grown
  // rectangle from 88 to 112 each way.
  c.shapeRect = c.callerRect;
  c.grownRect = c.callerRect;
  if (c.pointClick) OutsetWRect(&c.grownRect, c.fileSlopX, c.fileSlopY);
}

void ResetControlState() {
  HitTestContextRec& c = C();
  // The file is closed before its record is zeroed, since the reference would be lost otherwise.
  // Calling this twice does no harm: the second time there is no reference left.
  if (c.controlFile.ref) FSCloseBuf(&c.controlFile);
  std::memset(&c.controlFile, 0, sizeof c.controlFile);
  c.controlNumber = 0;
  c.controlRect = WorldWRect;
  c.slotIndex = -1;
  c.slotCursor = 0;
  c.hideUncollected = 0;
}

// The draw code of the record in a controlled layer file; -1 when neither
// the control file nor the memory slot is there.
i32 ReadDrawCode(const SummaryRecord& rec, char code[kDrawCodeLength]) {
  HitTestContextRec& c = C();
  // The default code hides the record, because ClickSummaryRecord passes over any code containing
  // a '0'. A short or failed read keeps this default.
  std::memcpy(code, "00000", kDrawCodeLength);
  if (c.controlNumber > 0 && c.controlFile.ref) {
    // Each call takes the next five characters, so the codes fit the records only if one call is
    // made for each record in file order.
    i32 count = kDrawCodeLength;
    char read[kDrawCodeLength];
    if (FSReadBuf(&c.controlFile, &count, read) == 0 && count == kDrawCodeLength)
      std::memcpy(code, read, kDrawCodeLength);
    return 0;
  }
  if (c.controlNumber < 0 && c.slotIndex >= 0) {
    LayerControlSlotView slot = {nullptr, nullptr};
    if (FindLayerControlSlot(c.controlNumber, &slot) < 0 || !slot.ids) return 0;
    i32 ids = GetHandleSize(slot.ids) / kObjectIDSize;
    if (c.slotCursor >= ids) return 0;
    ObjectID next;
    // The slot lists only the objects to be drawn, in record order, and the cursor moves on a
    // match alone. With IDs B, D and records A, B, C, D, the records A and C keep "00000" while B
    // and D get "XXXXX".
    std::memcpy(&next, *slot.ids + (size_t)c.slotCursor * kObjectIDSize, kObjectIDSize);
    if (EqualObjectIDs(next, rec.id)) {
      ++c.slotCursor;
      std::memcpy(code, "XXXXX", kDrawCodeLength);
    }
    return 0;
  }
  // This ends the walk of the layer file, and ClickLayerFile then drops the hits it had given.
  return -1;
}

// Walks a memory slot without reading the summary: each entry holds a position in its first 4
// bytes and then the rectangle, and the ID comes from the parallel list. If the two lists differ
// in length their rows cannot be paired, and the layer file yields nothing.
i32 WalkControlSlot(const LayerControlSlotView& slot) {
  i32 ids = GetHandleSize(slot.ids) / kObjectIDSize;
  i32 entries = GetHandleSize(slot.entries) / kLayerControlEntrySize;
  if (ids <= 0 || ids != entries) return 0;
  for (i32 i = 0; i < entries; ++i) {
    const char* e = *slot.entries + (size_t)i * kLayerControlEntrySize;
    SummaryRecord rec = {};
    std::memcpy(&rec.position, e, 4);
    std::memcpy(&rec.rect, e + 4, sizeof(WRect));
    std::memcpy(&rec.id, *slot.ids + (size_t)i * kObjectIDSize, kObjectIDSize);
    // The record goes through the same filter as one from the summary, so ReadDrawCode follows
    // these IDs with its own cursor.
    i32 result = ClickSummaryRecord(rec);
    if (result) return result;
  }
  return 0;
}

// 1 when the layer has rows in the collection the user sees (during a
// distance selection that is the one kept aside).
bool LayerHasCollectedRows(i32 layerID) {
  HitTestContextRec& c = C();
  if (c.mode != kHitCollectMode) return FindCollectedLayerCached(layerID, 0) >= 0;
  if (!c.keptCollection) return false;
  i32 n = GetHandleSize(c.keptCollection) / kCollectionEntrySize;
  const CollectionEntry* rows = reinterpret_cast<const CollectionEntry*>(*c.keptCollection);
  for (i32 i = 0; i < n; ++i)
    if (rows[i].layerID == layerID) return true;
  return false;
}

bool IsObjectCollectedForView(i32 mapID, i32 layerID, i32 position) {
  HitTestContextRec& c = C();
  if (c.mode != kHitCollectMode) return FindCollectedObject(mapID, layerID, position) >= 0;
  return c.keptCollection && FindObjectInList(mapID, layerID, position, c.keptCollection) >= 0;
}

i32 WalkLayerFileRecords(const LayerFileRecord& file) {
  HitTestContextRec& c = C();
  // If the slot or one of its lists is gone, the summary records are walked instead.
  if (c.controlNumber < 0) {
    LayerControlSlotView slot = {nullptr, nullptr};
    if (FindLayerControlSlot(c.controlNumber, &slot) >= 0 && slot.ids && slot.entries) return WalkControlSlot(slot);
  }
  // Without control data only records near the shape are needed. With it the filter is the control
  // rectangle, not the shape, because codes must be read for records away from the click too. A
  // control rectangle covering the world needs no filter at all.
  const WRect* filter = &c.grownRect;
  if (c.controlNumber != 0) filter = EqualWRects(c.controlRect, WorldWRect) ? nullptr : &c.controlRect;
  SummaryWalk walk;
  walk.mapID = file.mapID;
  walk.layerID = file.layerID;
  walk.proc = &ClickSummaryRecordProc;
  walk.filter = filter;
  walk.slopX = c.fileSlopX;
  walk.slopY = c.fileSlopY;
  walk.tolerance = c.tolerance;
  return ForEachSummaryRecord(walk);
}

// What a layer file added before it failed: hits waiting for the
// selection, rows of the new collection and the ranking slots.
struct LayerFileMark {
  i32 pendingSize;
  i32 collectedRows;
  HitSlot slots[5];
  i16 hitFound;
};

// Must be taken before the first record is tested; DropLayerFileHits restores exactly this state.
LayerFileMark MarkLayerFile() {
  HitTestContextRec& c = C();
  LayerFileMark m = {};
  m.pendingSize = c.pendingHits ? GetHandleSize(c.pendingHits) : 0;
  m.collectedRows = CountCollectedObjects();
  m.slots[0] = c.solidHit;
  m.slots[1] = c.fillHit;
  m.slots[2] = c.outlineHit;
  m.slots[3] = c.enclosingHit;
  m.slots[4] = c.aroundHit;
  m.hitFound = c.hitFound;
  return m;
}

void DropLayerFileHits(const LayerFileMark& m) {
  HitTestContextRec& c = C();
  // Hits are appended at the end, so cutting the list back to its old size removes just those of
  // the failed layer file.
  if (c.pendingHits) MySetHandleSize(c.pendingHits, m.pendingSize);
  // Only in collect mode are the rows those of the new collection; otherwise they are the user's
  // own and must not be cut.
  if (c.mode == kHitCollectMode && CountCollectedObjects() > m.collectedRows) SetCollectionRowCount(m.collectedRows);
  c.solidHit = m.slots[0];
  c.fillHit = m.slots[1];
  c.outlineHit = m.slots[2];
  c.enclosingHit = m.slots[3];
  c.aroundHit = m.slots[4];
  // Without this a dropped hit would still be reported as found, with nothing in the slots to back
  // it.
  c.hitFound = m.hitFound;
}

// Separates what ends the whole run from what spoils one layer file. SearchStopped counts only in
// collect mode, since a single click does not clear it and may find it set by an earlier search.
bool WalkMustEnd() {
  HitTestContextRec& c = C();
  return c.userStopped || c.listFailed || (c.mode == kHitCollectMode && SearchStopped);
}

// 1 when slot a is drawn over slot b: from a layer file walked before b's
// (layers are walked top first), or later in b's layer file.
bool DrawnAbove(const HitSlot& a, const HitSlot& b) {
  if (SameLayerFile(a, b)) return a.position > b.position;
  return a.walkOrder < b.walkOrder;
}

// The single hit from the ranking slots: a solid object hides what lies
// beneath it in its layer file; an outline wins over fills, and the
// polygon the click lies inside wins among outlines of one layer file.
// An unfilled polygon around the click stands over a larger filled object
// (a state's outline over the nation's fill), and over the larger area of
// an outline beneath it (a small shape on its own layer over a county
// border near the click); on its own it is no hit.
HitSlot ResolveRanking() {
  HitTestContextRec& c = C();
  // Inside a layer file the position serves as drawing depth. A solid object at position 40
  // removes an outline at 25 but not one at 60. Slots from other layer files are left alone.
  if (c.solidHit.position >= 0) {
    if (SameLayerFile(c.outlineHit, c.solidHit) && c.outlineHit.position < c.solidHit.position)
      c.outlineHit = EmptyHitSlot();
    if (SameLayerFile(c.fillHit, c.solidHit) && c.fillHit.position < c.solidHit.position) c.fillHit = EmptyHitSlot();
    if (SameLayerFile(c.aroundHit, c.solidHit) && c.aroundHit.position < c.solidHit.position)
      c.aroundHit = EmptyHitSlot();
  }
  HitSlot result;
  bool areaOutline = false;
  if (c.outlineHit.position >= 0) {
    result = c.outlineHit;
    if (result.type == kObjectPolygon && SameLayerFile(c.enclosingHit, c.outlineHit)) result = c.enclosingHit;
    // Only the outline of an area may lose to the polygon around the click; a line or point that
    // was hit keeps its place.
    areaOutline = result.type == kObjectPolygon || result.type == kObjectRect || result.type == kObjectCircle;
  } else if (c.fillHit.position >= 0) {
    result = c.fillHit;
  } else {
    result = c.solidHit;
  }
  const HitSlot& around = c.aroundHit;
  // An empty result is not replaced, so the surrounding polygon alone gives no hit. With area 100
  // it beats a filled object of area 5,000, but an area outline of 5,000 only when it is also
  // drawn above it.
  if (around.position >= 0 && result.position >= 0 && around.area < result.area) {
    bool fillResult = c.outlineHit.position < 0;
    if (fillResult || (areaOutline && DrawnAbove(around, result))) result = around;
  }
  // The slots are emptied last, because around refers into the context and is read until here.
  EmptyHitSlots();
  return result;
}

void StoreHit(const HitSlot& hit, i32* mapID, i32* layerID, i32* position) {
  if (mapID) *mapID = hit.mapID;
  if (layerID) *layerID = hit.layerID;
  if (position) *position = hit.position;
}

void SelectPendingHits() {
  HitTestContextRec& c = C();
  if (!c.pendingHits) return;
  i32 n = GetHandleSize(c.pendingHits) / (i32)sizeof(ObjectRef);
  // The loop ends at the first object that cannot be added; those added before it stay selected.
  for (i32 i = 0; i < n; ++i) {
    ObjectRef ref;
    std::memcpy(&ref, *c.pendingHits + (size_t)i * sizeof ref, sizeof ref);
    if (!AddSelectedObject(ref.mapID, ref.layerID, ref.position)) break;
  }
}

// The output pointers are written only after a complete walk of a single-hit run that found
// something; otherwise the caller's values stay as they were.
void RunMainPass(i32* hitMapID, i32* hitLayerID, i32* hitPosition) {
  HitTestContextRec& c = C();
  c.prePass = 0;
  c.outlineOnly = 0;
  // ClickLayerFile counts up before it files anything, so the first layer file tested gets number
  // 1.
  c.walkOrder = 0;
  SetWatchCursor();
  EmptyHitSlots();
  BeginReadOnlyFiles();
  IsLayerThematicCached(0, nullptr, 1);
  FindCollectedLayerCached(0, 1);
  i32 status = ForEachLayerFile(&ClickLayerFileProc, nullptr, 2, 1, c.mode != kHitCollectMode);
  IsLayerThematicCached(0, nullptr, 1);
  FindCollectedLayerCached(0, 1);
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  if (GetFreePhysicalMemory() < 100000) ShrinkBufferedFiles(0);
  CloseBufferedFiles();
  InitCursor();
  if (status != 0 || !c.singleHit || !c.hitFound) return;
  StoreHit(ResolveRanking(), hitMapID, hitLayerID, hitPosition);
}

}  // namespace

const HitTestContextRec& HitTestContext = gContext;

HitTestContextRec& EditHitTestContext() { return gContext; }

HitSlot EmptyHitSlot() { return HitSlot{-1, -1, -1, 0, 0, 0}; }

void EmptyHitSlots() {
  HitTestContextRec& c = C();
  c.solidHit = c.fillHit = c.outlineHit = c.enclosingHit = c.aroundHit = EmptyHitSlot();
}

// The product is formed in 64 bits: a slop of 1,000,000,000 times 3 is 3,000,000,000, which is
// held at 2,147,483,647 instead of turning negative.
i32 ScaleSlopClamped(i32 slop, i32 factor) { return SaturateI32((i64)slop * factor); }

// Returns 0 to go on with the next record; any other value ends the walk of this layer file.
i32 ClickSummaryRecord(const SummaryRecord& rec) {
  HitTestContextRec& c = C();
  if (rec.position < 0 || EqualWRects(rec.rect, ZeroWRect)) return 0;
  bool controlled = c.controlNumber != 0;
  // These records are skipped without reading a code, so the control data must hold none for
  // records outside its rectangle.
  if (controlled && !WRectsOverlap(rec.rect, c.controlRect)) return 0;
  bool passedOver = !WRectsNear(c.grownRect, rec.rect, c.fileSlopX, c.fileSlopY, c.tolerance) ||
                    (c.hideUncollected && !IsObjectCollectedForView(c.mapID, c.layerID, rec.position));
  if (passedOver && !controlled) return 0;
  if (controlled) {
    // The code is read even for a record passed over, so that the control
    // file or slot stays in step with the records.
    char code[kDrawCodeLength];
    if (ReadDrawCode(rec, code) != 0) return -1;
    // One '0' anywhere in the five characters is enough to pass over the record: "XX0XX" is
    // treated like "00000".
    if (passedOver || std::memchr(code, '0', kDrawCodeLength)) return 0;
  }
  if (c.mode == kHitSelectMode) return HitTestObject(CurrentObjFile(), rec.position, nullptr, c.layerID);
  return CollectNearReferences(rec.position, rec.rect);
}

// Returns 0 to go on with the next layer file, also when this one was skipped or dropped; another
// value ends the walk.
i32 ClickLayerFile(LayerFileRecord file) {
  HitTestContextRec& c = C();
  i32 mi = MapIDToIndex(file.mapID);
  if (mi < 0) {
    ReportTechError("ClickLayerFile()", "MapIDToIndex()", -1);
    return -1;
  }
  i32 li = LayerIDToIndex(file.layerID);
  if (li < 0) {
    ReportTechError("ClickLayerFile()", "LayerIDToIndex()", -1);
    return -1;
  }
  const LayerRecord* layer = LayerAt(li);
  if (MapAt(mi)->workingFlag == 0 || layer->workingFlag == 0) return 0;
  // Layers are walked top first, so after an outline or solid hit the layer files beneath have
  // nothing to add to a click. A hit in fillHit alone does not stop the search, since an outline
  // further down still wins over it.
  if (c.singleHit && c.hitFound) {
    if (c.outlineHit.position >= 0 && !InLayerFile(c.outlineHit, file.mapID, file.layerID)) return 0;
    if (c.solidHit.position >= 0 && !InLayerFile(c.solidHit, file.mapID, file.layerID)) return 0;
  }
  // The slops must be set first, because the bounds test below already reaches out by them.
  SetLayerFileSlops(layer);
  WRect bounds = file.bounds;
  if (c.pointClick) OutsetWRect(&bounds, c.fileSlopX, c.fileSlopY);
  if (!WRectsNear(c.callerRect, bounds, c.fileSlopX, c.fileSlopY, c.tolerance)) return 0;
  c.mapID = file.mapID;
  c.layerID = file.layerID;
  ++c.walkOrder;
  ResetControlState();
  c.controlNumber = file.controlNumber;
  c.controlRect = file.controlBounds;
  if (c.controlNumber > 0) {
    // A control file that cannot be opened leaves an empty record. ReadDrawCode then answers -1 at
    // the first record that needs a code, and the layer file gives no hits.
    if (OpenLayerControlFile(c.controlNumber, &c.controlFile) != 0)
      std::memset(&c.controlFile, 0, sizeof c.controlFile);
  } else if (c.controlNumber < 0) {
    LayerControlSlotView slot = {nullptr, nullptr};
    c.slotIndex = FindLayerControlSlot(c.controlNumber, &slot);
  } else if (IsLayerThematicCached(file.layerID, nullptr, 0)) {
    return 0;
  }
  i32 buffer = c.pointClick ? kClickBuffer : -GetDrawBufferHint();
  i32 fileMap = -1, fileIndex = -1;
  // A layer file that cannot be opened has been reported; the others are still tested.
  if (AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, buffer, &fileMap, &fileIndex) != 0) {
    // The control file may already be open here and has to be closed on this way out as well.
    ResetControlState();
    return 0;
  }
  c.hideUncollected = (i16)(HideUncollectedObjects && LayerHasCollectedRows(file.layerID));
  c.readFailed = 0;
  LayerFileMark mark = MarkLayerFile();
  i32 result = WalkLayerFileRecords(file);
  // Done before the result is looked at, so the control file is closed after a failed walk too.
  ResetControlState();
  if (result == 0 || WalkMustEnd() || (c.prePass && c.hitFound)) return result;
  // A damaged or vanished layer file (its failing read was reported), or a
  // control that went away: nothing of it counts, and the walk goes on.
  DropLayerFileHits(mark);
  c.readFailed = 0;
  return 0;
}

i32 HitTestSelectedObject(i32 mapID, i32 layerID, i32 position) {
  HitTestContextRec& c = C();
  if (c.editableOnly && !CanEditLayer(mapID, layerID, 0)) return 0;
  i32 li = LayerIDToIndex(layerID);
  if (li < 0) return 0;
  i32 mi = -1, fi = -1;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, kClickBuffer, &mi, &fi) != 0) return 0;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  SummaryRecord rec = {};
  // An object that cannot be read counts as a miss, and the remaining selected objects still get
  // their turn.
  if (FSGetObjectType(f, position, &type) != 0 || FSGetObjectWorldRect(f, position, &rec.rect) != 0) return 0;
  // Unless something to edit is wanted, patterned objects are tested by their outlines alone in
  // HitTestObject.
  c.outlineOnly = (i16)!c.editableOnly;
  SetLayerFileSlops(LayerAt(li));
  c.mapID = mapID;
  c.layerID = layerID;
  // With the control state cleared, a selected object is tested without any draw code and without
  // the rule that hides uncollected objects.
  ResetControlState();
  c.readFailed = 0;
  rec.position = position;
  i32 result = ClickSummaryRecord(rec);
  // A result without a hit or a stop is a failed read; it spoils this object only.
  if (result != 0 && !c.hitFound && !WalkMustEnd()) return 0;
  return result;
}

i32 SelectObjectsInShape(const ShapeSearch& search) {
  const i16 kind = search.kind, editableOnly = search.editableOnly, mode = search.mode;
  i32* const hitMapID = search.hitMapID;
  i32* const hitLayerID = search.hitLayerID;
  i32* const hitPosition = search.hitPosition;
  HitTestContextRec& c = C();
  SetWRect(&c.callerRect, search.shape.xMin, search.shape.yMin, search.shape.xMax, search.shape.yMax);
  c.shapeRect = c.grownRect = c.callerRect;
  c.shapeKind = kind;
  // A single non-null output pointer is enough to ask for one best hit; with none the hits go to
  // the selection or the new collection.
  c.singleHit = (i16)(hitMapID || hitLayerID || hitPosition);
  c.hitFound = 0;
  c.mode = mode;
  c.operation = search.operation;
  c.slopX = c.fileSlopX = search.slopX;
  c.slopY = c.fileSlopY = search.slopY;
  c.tolerance = search.tolerance;
  c.pointClick = (i16)(kind == kObjectPoint);
  c.userStopped = c.listFailed = c.readFailed = 0;
  if (mode == kHitSelectMode && !c.singleHit) ClearSearchStopped();
  c.pendingHits = nullptr;
  // Emptied first, because ResetControlState closes any reference it finds in the record.
  c.controlFile = BufferedFile{};
  ResetControlState();
  if (search.allMaps)
    for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->workingFlag = 1;
  bool done = false;
  // Objects already selected are tried first, so a click on several overlapping objects finds the
  // selected one again.
  if (mode == kHitSelectMode && !search.skipPrePass) {
    c.prePass = 1;
    c.editableOnly = editableOnly;
    c.outlineOnly = (i16)!editableOnly;
    ForEachSelectedObject(&HitTestSelectedProc, nullptr, 1);
    c.prePass = 0;
    if (c.singleHit && c.hitFound) {
      // No slot is filled in the pre-pass. The walk ended at the object that was hit, so the
      // context's current map, layer and position still name it.
      StoreHit(HitSlot{c.mapID, c.layerID, c.position, 0, 0, 0}, hitMapID, hitLayerID, hitPosition);
      done = true;
    } else if ((!c.hitFound && editableOnly) || WalkMustEnd()) {
      done = true;
    }
  }
  c.editableOnly = 0;
  if (!done) {
    RunMainPass(hitMapID, hitLayerID, hitPosition);
  }
  if (c.listFailed) ReportTechError("SelectObjectsInShape()", "MySetHandleSize()", memFullErr);
  // Pending hits enter the selection only after a run that was neither stopped nor short of
  // memory, so the user gets all of them or none from the walk.
  if (c.userStopped) {
    StoreSetMessageText(GetMessageString(kSelectionStoppedMessage, nullptr));
  } else if (!c.listFailed && mode == kHitSelectMode && !c.singleHit) {
    SelectPendingHits();
  }
  // The list is freed on every outcome, as its references have been copied into the selection or
  // are given up.
  if (c.pendingHits) DisposeHandle(c.pendingHits);
  c.pendingHits = nullptr;
  // The allowances go back to zero so that nothing of this run carries over, while hitFound is
  // kept for the return value.
  c.slopX = c.slopY = c.fileSlopX = c.fileSlopY = 0;
  c.tolerance = 0;
  c.pointClick = 0;
  return c.hitFound;
}
