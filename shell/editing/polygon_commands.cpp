/*
 * Builds a polygon or polyline out of the selected objects, or switches selected objects between
 * the two kinds. Building starts with finding a place for the result and counting the selected
 * kinds; for a polygon the counts decide between the combination dialog and the envelope dialog.
 * The points come from polygon_geometry.cpp and travel in a ScratchObject to CreateScratchObject,
 * which uses them up. The dialog procedures keep the user's choices in gChoices, which the
 * commands read after the dialog has ended with OK. A created object is then recorded for Undo.
 */
#include "shell/editing/polygon_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "render/hit_test/edit_permission.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/editing/new_objects.h"
#include "shell/editing/polygon_geometry.h"
#include "shell/shell_state.h"
#include "store/edits/selection_edits.h"
#include "store/records/object_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

const NewPolygonChoices kFreshChoices = {kCombinationUnion, "1.0", -1};
NewPolygonChoices gChoices = kFreshChoices;

constexpr i16 kScratchFill = 4;
constexpr i16 kOutlineLineStyle = 2;
constexpr i16 kRedIndex = 15;

// A file that cannot be opened and a type that cannot be read both give 0, so callers see a
// failure as type 0 and not as a status.
u8 TypeOfObject(i32 mapID, i32 layerID, i32 position) {
  i32 mi, fi;
  u8 type = 0;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi) ||
      FSGetObjectType(CurrentObjFile(), position, &type))
    return 0;
  return type;
}

struct TypeCount {
  i32 polylines = 0, areas = 0, others = 0;
};

// Rectangles, circles, texts and pictures count as areas along with polygons, because AreaSegments
// can outline them from their bounding rect alone.
i32 CountType(i32 mapID, i32 layerID, i32 position, void* data) {
  TypeCount* c = (TypeCount*)data;
  switch (TypeOfObject(mapID, layerID, position)) {
    case kObjectPolyline: c->polylines++; break;
    case kObjectPolygon:
    case kObjectRect:
    case kObjectCircle:
    case kObjectText:
    case kObjectPicture: c->areas++; break;
    default: c->others++; break;
  }
  return 0;
}

TypeCount CountSelectedTypes() {
  TypeCount c;
  ForEachSelectedObject(CountType, &c, 0);
  return c;
}

// The Temporary Layer of the user's own map, where new objects may be
// made; false after the given message or the permission alert.
bool FindScratchPlace(i16 missingMessage, i32* mapID, i32* layerID) {
  char name[256];
  *layerID = LayerNameToID(GetMessageString(kMsgTemporaryLayer, name));
  *mapID = UserMapID();
  // A usable place needs a layer ID of 0 or more and a user map ID below 0; either one failing
  // shows the caller's message. Permission is asked for after that, when both IDs are known to be
  // usable.
  if (*layerID < 0 || *mapID >= 0) {
    StopAlert(GetMessageString(missingMessage, nullptr));
    return false;
  }
  return CanEditLayer(*mapID, *layerID, 1) != 0;
}

// A layer ID without an index gives zeroed graphics instead of the layer's defaults. Callers then
// overwrite single entries, such as the fill.
ObjectGraphics ScratchGraphics(i32 layerID) {
  i32 index = LayerIDToIndex(layerID);
  ObjectGraphics g = index >= 0 ? LayerAt(index)->defaultGraphics : ObjectGraphics{};
  return g;
}

// A new object of the Temporary Layer, made from points worked out here.
struct ScratchObject {
  i32 mapID = 0;
  i32 layerID = 0;
  u8 type = kObjectPolygon;
  i16 nameMessage = 0;  // the message that names the object
  ObjectGraphics graphics = {};
  Handle points = nullptr;  // world points, disposed of by the creation
  WRect bounds = {0, 0, 0, 0};
};

// Makes the object; its position, or -1 after CreateObject's status was kept in *err.
i32 CreateScratchObject(const ScratchObject& o, i32* err) {
  // GetMessageString gets this buffer for the object's name, so it has to stay alive until
  // CreateObject has returned.
  char name[256];
  ObjectParams p;
  InitNewObjectParams(&p, o.mapID, o.layerID);
  p.type = o.type;
  p.name = GetMessageString(o.nameMessage, name);
  p.graphics = o.graphics;
  p.rect = o.bounds;
  p.points = o.points;
  // CreateObject reports the new position through p.outPosition, so the result is read from this
  // variable after the call.
  i32 position = -1;
  p.outPosition = &position;
  SetExtendMapWarned(1);
  *err = CreateObject(p);
  // The points are given up whether or not the creation worked. A caller must not use or dispose
  // of its handle after this call, and needs no cleanup of its own on failure.
  DisposeHandle(o.points);
  return *err ? -1 : position;
}

// The radio items are numbered consecutively and their item numbers double as the combination
// kinds, so gChoices.combination can be compared with an item directly.
i16 InitCombination(HWND dialog, void*) {
  for (i16 item = kCombinationUnion; item <= kCombinationDifference; ++item)
    SetItemValue(dialog, item, item == gChoices.combination);
  return 0;
}

// Returning 0 keeps the dialog open, and returning an item number ends it with that number. The
// radio buttons are switched by hand: the clicked one is set and the others in the range are
// cleared.
i16 CombinationHit(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (item >= kCombinationUnion && item <= kCombinationDifference) {
    for (i16 i = kCombinationUnion; i <= kCombinationDifference; ++i) SetItemValue(dialog, i, i == item);
    return 0;
  }
  // The choice is stored at OK and not at each click, so Cancel leaves the remembered combination
  // as it was.
  if (item == kCombinationOK) {
    for (i16 i = kCombinationUnion; i <= kCombinationDifference; ++i)
      if (GetItemValue(dialog, i)) gChoices.combination = i;
    return kCombinationOK;
  }
  return item == kCombinationCancel ? kCombinationCancel : 0;
}

// Cancel returns noErr, since nothing has been made and nothing failed. A null point list returns
// kFailed without a message here, because ComputeCombination or what it calls deals with the
// reporting.
i32 NewPolygonFromCombination(i32 mapID, i32 layerID) {
  if (RunModalDialog(kCombinationDialog, MainWindow, nullptr, InitCombination, CombinationHit) != kCombinationOK)
    return noErr;
  WRect bounds;
  i32 outline = 0;
  Handle points = ComputeCombination(gChoices.combination, &bounds, &outline);
  if (!points) return kFailed;
  i16 name = gChoices.combination == kCombinationIntersection ? kMsgIntersectionName
             : gChoices.combination == kCombinationDifference ? kMsgDifferenceName
                                                              : kMsgUnionName;
  ObjectGraphics g = ScratchGraphics(layerID);
  g.v[kGraphicsFill] = kScratchFill;
  // The layer's default line style stays unless one of the combined polygons was itself drawn in
  // the outline style; the scratch fill is applied in both cases.
  if (outline) g.v[kGraphicsLineStyle] = kOutlineLineStyle;
  ScratchObject combined;
  combined.mapID = mapID;
  combined.layerID = layerID;
  combined.type = kObjectPolygon;
  combined.nameMessage = name;
  combined.graphics = g;
  combined.points = points;
  combined.bounds = bounds;
  i32 err = noErr;
  i32 position = CreateScratchObject(combined, &err);
  if (!err) SelectNewObject(mapID, layerID, position);
  return err;
}

// The radius text as a number in the dialog's unit, read with the local
// decimal separator; false unless it is finite and above 0.
bool ReadRadius(const char* text, double* radius) {
  // The separator conversion changes the text in place, so it works on a copy; EnvelopeHit still
  // needs the text as typed to remember it.
  char copy[64];
  std::snprintf(copy, sizeof copy, "%s", text);
  DelocalizeDecimalPoints(copy);
  char* end = nullptr;
  double v = std::strtod(copy, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // After trailing blanks are skipped nothing may be left over: "2.5 " gives 2.5, but "2.5x" stops
  // at the x and is refused. So are an empty text, "0", "-1" and "inf".
  if (!end || end == copy || *end || !std::isfinite(v) || v <= 0) return false;
  *radius = v;
  return true;
}

// This looks at whether the field is empty and nothing more. Whether the text is a usable radius
// is decided by ReadRadius when OK is hit.
void EnableEnvelopeOK(HWND dialog) {
  char text[256];
  GetItemText(dialog, kEnvelopeRadius, text, 255);
  EnableDialogItem(dialog, kEnvelopeOK, text[0] != 0);
}

// What one running envelope dialog carries: the radius read at OK, and
// whether the radius field is being cleaned, since cleaning changes it again.
struct EnvelopeDialogState {
  double radius;
  bool cleaning;
};

// The popup is set up before its value is chosen, and the OK button is judged last, once the
// remembered text is in the field.
i16 InitEnvelope(HWND dialog, void*) {
  InitPopups(kEnvelopeDialog, dialog);
  SetPopupValue(dialog, kEnvelopeUnit, gChoices.unit == -1 ? CurrentDistanceUnit() : gChoices.unit);
  SetDialogItemCString(dialog, kEnvelopeRadius, gChoices.radiusText);
  SelIText(dialog, kEnvelopeRadius, 0, 32767);
  EnableEnvelopeOK(dialog);
  return 0;
}

i16 EnvelopeHit(HWND dialog, i32 itemWord, i32, void* data) {
  EnvelopeDialogState* state = (EnvelopeDialogState*)data;
  i16 item = (i16)LOWORD(itemWord);
  if (item == kEnvelopeRadius && HIWORD(itemWord) == EN_CHANGE) {
    // Cleaning the field changes it again: that change is not typing.
    if (state->cleaning) return 0;
    char text[256];
    GetItemText(dialog, kEnvelopeRadius, text, 255);
    // The flag has to be up around ValidateNumberItem, whose change to the field calls this
    // procedure again while it is still running. Without it that inner call would start cleaning
    // once more.
    state->cleaning = true;
    if (text[0]) ValidateNumberItem(dialog, kEnvelopeRadius, 1);
    state->cleaning = false;
    EnableEnvelopeOK(dialog);
    return 0;
  }
  if (item == kEnvelopeOK) {
    char text[256];
    GetItemText(dialog, kEnvelopeRadius, text, 255);
    double radius = 0;
    // An unusable radius beeps and keeps the dialog open before anything is stored, so the
    // remembered unit and text stay as they were.
    if (!ReadRadius(text, &radius)) {
      SysBeep(1);
      return 0;
    }
    i32 unit = 0;
    ReadPopup(dialog, kEnvelopeUnit, &unit);
    if (unit > 0) gChoices.unit = (i16)unit;
    // The remembered text is cut to the 19 characters that fit, while state->radius keeps the
    // number read from the longer text. A long entry therefore takes effect with more digits than
    // the next dialog will show.
    std::snprintf(gChoices.radiusText, sizeof gChoices.radiusText, "%s", text);
    state->radius = radius;
    return kEnvelopeOK;
  }
  return item == kEnvelopeCancel ? kEnvelopeCancel : 0;
}

i32 NewPolygonFromEnvelope(i32 mapID, i32 layerID) {
  EnvelopeDialogState state = {0, false};
  // The popup table has to be in place before the dialog runs, since InitEnvelope sets up the
  // popups as soon as the dialog starts.
  SetPopupTable(EditPopupTables().newPolygon);
  if (RunModalDialog(kEnvelopeDialog, MainWindow, &state, InitEnvelope, EnvelopeHit) != kEnvelopeOK) return noErr;
  double radius = state.radius;
  i16 unit = gChoices.unit == -1 ? CurrentDistanceUnit() : gChoices.unit;
  // ComputeEnvelopePoints expects the radius in the current distance unit, so a radius typed in
  // another unit is converted first. A remembered unit of -1 stands for the current one, which
  // makes both units the same.
  radius = ConvertDistance((float)radius, unit, CurrentDistanceUnit());
  WRect bounds;
  Handle points = ComputeEnvelopePoints(NoObjectRef(), radius, &bounds);
  if (!points) return kFailed;
  ObjectGraphics g = ScratchGraphics(layerID);
  g.v[kGraphicsLineStyle] = kOutlineLineStyle;
  g.v[kGraphicsFill] = kScratchFill;
  g.v[kGraphicsColor] = ColorIndexToNum(kRedIndex);
  ScratchObject envelope;
  envelope.mapID = mapID;
  envelope.layerID = layerID;
  envelope.type = kObjectPolygon;
  envelope.nameMessage = kMsgEnvelopeName;
  envelope.graphics = g;
  envelope.points = points;
  envelope.bounds = bounds;
  i32 err = noErr;
  i32 position = CreateScratchObject(envelope, &err);
  if (err) return err;
  i32 index = LayerIDToIndex(layerID);
  if (index >= 0) ShowLayerAlways(index);
  // Undo is recorded here and not through SelectNewObject, which would replace the selection with
  // the envelope. This way the function leaves the source polylines selected.
  MakeObjectRef(&EditSettings().Undo.ref, mapID, layerID, position);
  EditSettings().Undo.previousRef = gSettings.Undo.ref;
  EditSettings().UndoKind = kUndoNewObject;
  return noErr;
}

// A nonzero result marks an object that cannot be switched; TogglePolylinePolygon treats a nonzero
// walk as a refusal.
i32 IsNotLineOrPolygon(i32 mapID, i32 layerID, i32 position, void*) {
  u8 type = TypeOfObject(mapID, layerID, position);
  return type != kObjectPolyline && type != kObjectPolygon;
}

}  // namespace

const NewPolygonChoices& GetNewPolygonChoices() { return gChoices; }

void ResetNewPolygonChoices() { gChoices = kFreshChoices; }

// An empty selection ends quietly before the place is looked for, so it raises no alert. A refused
// mixture of kinds shows a message but returns noErr, unlike a missing place, which returns
// kFailed.
i32 MakeNewPolygon() {
  if (CountSelectedObjects() == 0) return noErr;
  i32 mapID, layerID;
  if (!FindScratchPlace(kMsgNoPolygonPlace, &mapID, &layerID)) return kFailed;
  TypeCount c = CountSelectedTypes();
  // The two cases exclude each other, and a single foreign object rules out both. Two polygons and
  // one polyline give areas 2 and polylines 1, so neither holds; one polygon alone fails the
  // minimum of 2, while one polyline is enough for an envelope.
  bool lines = c.polylines >= 1 && c.areas == 0 && c.others == 0;
  bool areas = c.areas >= 2 && c.polylines == 0 && c.others == 0;
  if (!lines && !areas) {
    StopAlert(GetMessageString(kMsgPolygonRefused, nullptr));
    return noErr;
  }
  return areas ? NewPolygonFromCombination(mapID, layerID) : NewPolygonFromEnvelope(mapID, layerID);
}

i32 MakeNewPolyline() {
  i32 mapID, layerID;
  if (!FindScratchPlace(kMsgNoPolylinePlace, &mapID, &layerID)) return kFailed;
  TypeCount c = CountSelectedTypes();
  // Joining needs at least two polylines and nothing else, so an empty selection is refused with
  // the message too.
  if (c.polylines < 2 || c.areas || c.others) {
    StopAlert(GetMessageString(kMsgPolylineRefused, nullptr));
    return noErr;
  }
  WRect bounds;
  Handle points = ComputeJoinedPolyline(&bounds);
  if (!points) return kFailed;
  ScratchObject joined;
  joined.mapID = mapID;
  joined.layerID = layerID;
  joined.type = kObjectPolyline;
  joined.nameMessage = kMsgUnionName;
  joined.graphics = ScratchGraphics(layerID);
  joined.points = points;
  joined.bounds = bounds;
  i32 err = noErr;
  i32 position = CreateScratchObject(joined, &err);
  if (!err) SelectNewObject(mapID, layerID, position);
  return err;
}

// The whole selection is checked before the edit begins, so a refusal leaves no object switched.
i32 TogglePolylinePolygon() {
  if (ForEachSelectedObject(IsNotLineOrPolygon, nullptr, 0)) {
    StopAlert(GetMessageString(kMsgNotLineOrPolygon, nullptr));
    return kFailed;
  }
  return ModifySelectedObjects(kEditLinePolygon, kLineToPolygonValue);
}
