#include "render/draw_map.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "geometry/proximity.h"
#include "render/draw_progress.h"
#include "render/latlong_grid.h"
#include "render/partner_draw_codes.h"
#include "render/map_images.h"
#include "render/object_draw.h"
#include "render/object_labels.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/summary_walks.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/files/paths.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/color_text.h"

namespace {

// The search collection's own answer, through its one-pair cache (reset
// around every drawing, as the collection may change between drawings).
i32 HasCollectedRows(i32 layerID) { return FindCollectedLayerCached(layerID, 0) != -1; }

LayerCollectedProc gLayerCollected = &HasCollectedRows;
// Whether Shift was down as the drawing in progress started (-1 outside a
// drawing): asking the system costs a round trip to it, too much for
// every layer file of a drawing that takes milliseconds.
i32 gShiftAtDrawingStart = -1;
const i32 kLayerBoundsMargin = 100;

void InvalidateMapRect() {
  HWND main = GetMainWindow();
  Rect r = ShellMapRect();
  if (main) InvalWindowRect(&r, main);
}

i32 DrawLayerFileProc(LayerFileRecord file, void*) { return DrawLayerFile(file); }
i32 DrawSummaryRecordProc(const SummaryRecord& rec, i32, void*) { return DrawSummaryRecord(rec); }

// The layer file being walked brings its .OBJ to the front at its first
// object to draw, not before the walk: a layer file whose bounds meet the
// view and none of whose objects do (a view of open sea, a corner of a
// large map) costs no open and close of its .OBJ, which under Wine is the
// dearest part of such a drawing.
struct ObjFileOfWalk {
  i32 mapID, layerID;
  i16 pending;  // not yet brought to the front
  i16 failed;   // could not be opened (reported): the layer file ends undrawn
};
ObjFileOfWalk gObjFile = {0, 0, 0, 0};

i32 BringObjFileForward() {
  i32 mi = -1, fi = -1;
  if (AllocateSpaceForFile(gObjFile.mapID, gObjFile.layerID, kObjFileType, -EditDrawingState().bufferHint, &mi,
                           &fi) != 0) {
    gObjFile.failed = 1;
    return -1;
  }
  gObjFile.pending = 0;
  return 0;
}

void CountSkipped(i32 position) {
  // Before the first object drawn the front .OBJ is another layer file's.
  if (++EditDrawingState().skipped == 0 && !gObjFile.pending)
    ShowDrawingProgress(CurrentObjFile()->fileLength, position);
}

i32 OpenControlFile(i32 number) { return OpenLayerControlFile(number, &EditDrawingState().controlFile); }

void CloseControl() {
  DrawingStateRec& s = EditDrawingState();
  if (s.controlFile.ref) FSCloseBuf(&s.controlFile);
  std::memset(&s.controlFile, 0, sizeof s.controlFile);
  s.slotIndex = -1;
  s.slotMatch = 0;
  s.controlNumber = 0;
}

i32 WalkSlot(const LayerControlSlotView& slot) {
  if (!slot.ids || !slot.entries) return 0;
  i32 ids = GetHandleSize(slot.ids) / kObjectIDSize;
  i32 entries = GetHandleSize(slot.entries) / kLayerControlEntrySize;
  if (ids <= 0 || ids != entries) return 0;
  for (i32 i = 0; i < entries; ++i) {
    const uint8_t* e = reinterpret_cast<const uint8_t*>(*slot.entries) + (size_t)i * kLayerControlEntrySize;
    SummaryRecord rec = {};
    std::memcpy(&rec.position, e, 4);
    std::memcpy(&rec.rect, e + 4, sizeof(WRect));
    std::memcpy(&rec.id, reinterpret_cast<const uint8_t*>(*slot.ids) + (size_t)i * kObjectIDSize, kObjectIDSize);
    i32 result = DrawSummaryRecord(rec);
    if (result) return result;
  }
  return 0;
}

bool SameID(const ObjectID& a, const uint8_t* b) { return std::memcmp(&a, b, kObjectIDSize) == 0; }

// The draw code of a slot-controlled record: hidden unless the next ID of
// the slot's list is this object's.
void SlotCode(const SummaryRecord& rec) {
  DrawingStateRec& s = EditDrawingState();
  std::memcpy(s.drawCode, "00000", kDrawCodeSize);
  LayerControlSlotView slot = {nullptr, nullptr};
  if (FindLayerControlSlot(s.controlNumber, &slot) < 0 || !slot.ids) return;
  i32 ids = GetHandleSize(slot.ids) / kObjectIDSize;
  if (s.slotMatch >= ids) return;
  if (!SameID(rec.id, reinterpret_cast<const uint8_t*>(*slot.ids) + (size_t)s.slotMatch * kObjectIDSize)) return;
  i32 index = s.slotMatch++;
  std::memcpy(s.drawCode, "XXXXX", kDrawCodeSize);
  i32 entries = slot.entries ? GetHandleSize(slot.entries) / kLayerControlEntrySize : 0;
  if (index < entries)
    std::memcpy(s.drawCode,
                reinterpret_cast<const uint8_t*>(*slot.entries) + (size_t)index * kLayerControlEntrySize + 20,
                kDrawCodeSize);
}

}  // namespace

LayerCollectedProc InstallLayerCollectedTest(LayerCollectedProc proc) {
  LayerCollectedProc old = gLayerCollected;
  gLayerCollected = proc ? proc : &HasCollectedRows;
  return old;
}

i32 PrepareLayerDrawGlobals(i32 mapID, i32 layerID, i32* outIndex, i32 noNames) {
  const char* me = "PrepareLayerDrawGlobals()";
  DrawingStateRec& s = EditDrawingState();
  i32 li = LayerIDToIndex(layerID);
  if (li < 0) {
    ReportTechError(me, "LayerIDToIndex()", -1);
    return -1;
  }
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0) {
    ReportTechError(me, "MapIDToIndex()", -1);
    return -1;
  }
  if (outIndex) *outIndex = li;
  if (!IsLayerShown(li) && !s.flags[kDrawAllLayers]) return 1;
  const LayerRecord* layer = LayerAt(li);
  s.selectedOnly = (i16)(s.flags[kDrawSelectedOnly] != 0);
  s.mapID = mapID;
  s.layerID = layerID;
  i32 scale = GetMapScale();
  s.names = (i16)(!s.flags[kDrawAllLayers] && !noNames && AreLayerNamesShown(scale, li));
  s.dots = (i16)(scale >= layer->dotScale);
  s.layerGraphicsReplace = (i16)(layer->commonGraphics == 1);
  s.layerGraphics = layer->defaultGraphics;
  s.layerRGB = PackRGB(layer->colour[0], layer->colour[1], layer->colour[2]);
  i32 fi = LayerIDToFileIndex(mi, layerID);
  WRect bounds = fi >= 0 ? LayerFileAt(mi, fi)->bounds : WorldWRect;
  OutsetWRect(&bounds, kLayerBoundsMargin, kLayerBoundsMargin);
  s.layerBounds = bounds;
  return 0;
}

i32 DrawSummaryRecord(const SummaryRecord& rec) {
  DrawingStateRec& s = EditDrawingState();
  i32 position = rec.position;
  if (position < 0 || EqualWRects(rec.rect, ZeroWRect)) {
    CountSkipped(position < 0 ? ~position : position);
    return 0;
  }
  std::memcpy(s.drawCode, "00000", kDrawCodeSize);
  s.codeReplaces = 0;
  s.codeIsRGB = 0;
  s.codeFill = -1;
  bool controlled = s.controlNumber != 0;
  if (controlled && !WRectsOverlap(rec.rect, s.controlRect)) {
    CountSkipped(position);
    return 0;
  }
  bool fromFile = s.controlNumber > 0 && s.controlFile.ref != 0;
  bool fromSlot = s.controlNumber < 0 && s.slotIndex >= 0;
  bool notCollected = s.collectionFilter && FindCollectedObject(s.mapID, s.layerID, position) < 0;
  if (!controlled && notCollected) {
    CountSkipped(position);
    return 0;
  }
  if (controlled) {
    if (fromFile) {
      i32 count = kDrawCodeSize;
      char code[kDrawCodeSize];
      if (FSReadBuf(&s.controlFile, &count, code) == 0 && count == kDrawCodeSize)
        std::memcpy(s.drawCode, code, kDrawCodeSize);
    } else if (fromSlot) {
      SlotCode(rec);
    } else {
      return -1;  // the control went away during the walk: this layer file ends
    }
    if (notCollected) {
      CountSkipped(position);
      return 0;
    }
    if (IsRGBDrawCode(s.drawCode)) {
      s.codeIsRGB = 1;
      s.codeRGB = RGBFromDrawCode(s.drawCode);
      s.codeFill = s.drawCode[1] != 'X' ? (i16)(s.drawCode[1] - '0') : (i16)-1;
    } else {
      ObjectGraphics g = s.layerGraphics;
      i16 replaced = 0;
      if (!ApplyDrawCode(s.drawCode, &g, &replaced)) {
        CountSkipped(position);
        return 0;
      }
      if (replaced) {
        s.codeReplaces = 1;
        s.codeGraphics = g;
      }
    }
  }
  if (s.selectedOnly && !IsObjectSelected(s.mapID, s.layerID, position)) {
    CountSkipped(position);
    return 0;
  }
  if (!WRectsOverlap(rec.rect, s.world)) {
    CountSkipped(position);
    i32 poll = CheckCancelKeys();
    if (poll == kPollGoOn) return 0;
    return StopDrawingAt(poll, position);
  }
  if (gObjFile.pending && BringObjFileForward() != 0) return -1;
  i32 result = DrawObject(CurrentObjFile(), position, s.world, s.screen, ObjectDrawMode{});
  s.codeReplaces = 0;
  s.codeIsRGB = 0;
  s.codeFill = -1;
  return result;
}

i32 DrawLayerFile(LayerFileRecord file) {
  DrawingStateRec& s = EditDrawingState();
  if (!WRectsOverlap(file.bounds, s.world)) return 0;
  if (gShiftAtDrawingStart >= 0 ? gShiftAtDrawingStart : ShiftKeyDown()) ReadLayerFileImage(&file);
  i32 li = -1;
  i32 ready = PrepareLayerDrawGlobals(file.mapID, file.layerID, &li, 0);
  if (ready == 1) return 0;
  if (ready < 0) return -1;
  s.controlNumber = file.controlNumber;
  s.controlRect = file.controlBounds;
  s.slotIndex = -1;
  s.slotMatch = 0;
  LayerControlSlotView slot = {nullptr, nullptr};
  // A control file that cannot be read, or a slot that is gone, leaves
  // this layer file undrawn; the other layer files still draw.
  if (s.controlNumber > 0) {
    if (OpenControlFile(s.controlNumber) != 0) {
      CloseControl();
      return 0;
    }
  } else if (s.controlNumber < 0) {
    s.slotIndex = FindLayerControlSlot(s.controlNumber, &slot);
    if (s.slotIndex < 0) {
      CloseControl();
      return 0;
    }
  } else if (IsLayerThematicCached(file.layerID, nullptr, 0)) {
    return 0;
  }
  i32 mi = MapIDToIndex(file.mapID);
  gObjFile = {file.mapID, file.layerID, 1, 0};
  const LayerRecord* layer = LayerAt(li);
  MakeLayerProgressText(s.progress, sizeof s.progress, layer->name, MapAt(mi)->name);
  ShowDrawingProgress(0, 0);
  s.altSymbolFont[0] = 0;
  if (layer->alternateFont != kNoAlternateFont && layer->alternateFont < AlternateFontCount && AlternateFontList) {
    std::memcpy(s.altSymbolFont, *AlternateFontList + (size_t)layer->alternateFont * 32, 31);
    s.altSymbolFont[31] = 0;
  }
  s.collectionFilter = (i16)(HideUncollectedObjects && gLayerCollected(file.layerID));
  std::memset(&s.line, 0, sizeof s.line);
  s.line.prevStart = 1;
  // Borders the layer file's polygons share are drawn once.
  BeginSharedStrokes();
  i32 result;
  if (s.controlNumber < 0 && slot.entries) {
    result = WalkSlot(slot);
  } else {
    const WRect* filter = &s.world;
    if (s.controlNumber != 0) filter = EqualWRects(s.controlRect, WorldWRect) ? nullptr : &s.controlRect;
    SummaryWalk walk;
    walk.mapID = file.mapID;
    walk.layerID = file.layerID;
    walk.proc = &DrawSummaryRecordProc;
    walk.filter = filter;
    result = ForEachSummaryRecord(walk);
  }
  EndSharedStrokes();
  s.collectionFilter = 0;
  bool objFailed = gObjFile.failed != 0;
  gObjFile = {0, 0, 0, 0};
  if (objFailed) {
    CloseControl();
    return 0;  // reported; the other layer files still draw
  }
  if (result == 0) DrawRepeatedLabels();
  CloseControl();
  std::memset(s.labels, 0, sizeof s.labels);
  // A damaged layer file ends only itself (its object is the stop point);
  // a stop of the user ends the drawing.
  if (result != 0 && !s.userStopped) {
    if (!s.stopProgress[0]) std::memcpy(s.stopProgress, s.progress, sizeof s.stopProgress);
    return 0;
  }
  return result;
}

i32 DrawMap(GrafPtr port, Rect screen, WRect world, const DrawFlags& flags) {
  ObjectRef savedStop = GetDrawStopPoint();
  i16 savedBackground = gSettings.backgroundColour;
  if (!port) return kMapNotDrawn;
  if (!IsInBackground()) EndShownSuspension();
  if (IsDrawingHeld()) return kMapNotDrawn;
  i32 poll = CheckCancelKeys();
  if (poll == kPollRepaint) {
    InvalidateMapRect();
    return kMapNotDrawn;
  }
  if (poll == kPollStop) {
    SetDrawStopPoint(0, 0, 0);
    return kMapNotDrawn;
  }
  if (flags.f[kDrawAllLayers]) ClearDrawStopPoint();
  SetDrawTransform(screen, world, 0, 0);
  SetDrawOptions(GetDrawBufferHint(), flags);
  MapDrawingPort saved = BeginMapDrawing(port, screen, (i16)(flags.f[kDrawDirect] ? 1 : 0));
  if (!flags.f[kDrawHatchedOnly] && !flags.f[kDrawNotHatched]) QDEraseRect(&screen);
  if (IsPrintMode()) {
    EditSettings().backgroundColour = kBackgroundWhite;
  } else if (gSettings.backgroundColour > kBackgroundWhite && !flags.f[kDrawNotHatched]) {
    PaintInBackground(&screen);
  }
  u32 background = BackgroundRGB(gSettings.backgroundColour);
  QDRGBBackColor(&background);
  if (gSettings.GridShown && gSettings.gridBelow)
    DrawLatLongGrid(screen, world.xMin, world.yMin, world.xMax, world.yMax);
  BeginReadOnlyFiles();
  gShiftAtDrawingStart = ShiftKeyDown() ? 1 : 0;
  IsLayerThematicCached(0, nullptr, 1);
  FindCollectedLayerCached(0, 1);
  ForEachLayerFile(&DrawLayerFileProc, nullptr, 1, !flags.f[kDrawAllLayers], !flags.f[kDrawAllLayers]);
  IsLayerThematicCached(0, nullptr, 1);
  FindCollectedLayerCached(0, 1);
  gShiftAtDrawingStart = -1;
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  if (GetFreePhysicalMemory() < 100000) ShrinkBufferedFiles(0);
  if (gSettings.GridShown && !gSettings.gridBelow)
    DrawLatLongGrid(screen, world.xMin, world.yMin, world.xMax, world.yMax);
  if (!flags.f[kDrawDirect]) BlitMapImage(IsPrintMode(), 0, 0);
  u32 white = RGB(255, 255, 255);
  QDRGBBackColor(&white);
  EndMapDrawing(saved);
  EditSettings().backgroundColour = savedBackground;
  ObjectRef stop = GetDrawStopPoint();
  bool changed =
      stop.mapID != savedStop.mapID || stop.layerID != savedStop.layerID || stop.position != savedStop.position;
  if (flags.f[kDrawAllLayers]) {
    SetDrawStopPoint(savedStop.mapID, savedStop.layerID, savedStop.position);
  } else if (flags.f[kDrawDirect]) {
    // Stopping at an earlier drawing's stop point also leaves the output
    // incomplete, though the stop point stays the same.
    if (changed || DrawingState.userStopped) {
      SetDrawStopPoint(savedStop.mapID, savedStop.layerID, savedStop.position);
      return kMapStoppedEarly;
    }
  } else if (IsDrawIncomplete() && DrawingState.progress[0]) {
    char text[512];
    // A stop of the user ends the drawing in the layer it names; a damaged
    // layer file ended only itself, and later layers were drawn after it.
    const char* where =
        DrawingState.stopProgress[0] && !DrawingState.userStopped ? DrawingState.stopProgress : DrawingState.progress;
    FormatProgressPercent(where, 0, text, sizeof text);
    ShowMapMessage(text);
  }
  return kMapDrawn;
}
