/*
 * Fills the working copy behind the object settings dialogs, either from a stored record or from
 * the defaults for a new object. Both ways clear the copy, set its target, type and edit state,
 * load the values, and end with the centre and the dialog template, which depend on the type. A
 * failed filling can leave the copy cleared or partly filled, so the status must be checked before
 * it is used. KeepObjectEditOpening then takes the snapshot, and has to run before the dialog
 * changes anything.
 */
#include "shell/objects/object_edit.h"

#include <cstdio>
#include <cstring>

#include "render/hit_test/edit_permission.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "render/world_screen.h"
#include "store/edits/object_find.h"
#include "store/records/object_colour.h"
#include "store/records/place_text.h"
#include "store/records/vertex_file.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

void CopyEditText(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text ? text : ""); }

// A map code read as a decimal number; "00000" gives 0.
i32 MapCodeNumber(const MapRecord* map) {
  // %ld reads base 10 even with leading zeros, so "06037" gives 6037. A code that does not start
  // with a number gives 0.
  long value = 0;
  if (sscanf(map->code, "%ld", &value) != 1) value = 0;
  return (i32)value;
}

// The partner's thematic control of the object's layer file, or 0.
i32 LayerFileControl(i32 mapID, i32 layerID) {
  // The result is also 0 when the map or the layer's file is not found in the tables.
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0) return 0;
  i32 fi = LayerIDToFileIndex(mi, layerID);
  return fi < 0 ? 0 : LayerFileAt(mi, fi)->controlNumber;
}

// The caller must have set e.type, because the last step reads by type. The first error skips the
// remaining reads, and nothing is decoded until the common fields have all been read.
i32 ReadStoredFields(ObjectEdit& e, const ObjectRef& ref, BufferedFile* f) {
  i32 pos = ref.position;
  ObjectID id;
  u8 cfcc[4];
  i32 place;
  i32 word;
  i32 err = FSGetObjectID(f, pos, &id);
  if (!err) err = FSGetObjectWorldRect(f, pos, &e.rect);
  if (!err) err = FSGetObjectName(f, pos, e.prefix, e.name, &e.spareName);
  if (!err) err = FSGetObjectFullName(f, pos, e.fullName);
  if (!err) err = FSGetObjectKeys(f, pos, e.owner, e.modifier, e.location, &e.time);
  if (!err) err = FSGetObjectGraphics(f, pos, &e.graphics);
  if (!err) err = FSGetObjectCFCC(f, pos, cfcc);
  if (!err) err = FSGetObjectPlace(f, pos, &place);
  if (!err) err = FSGetObjectNoLongerStateCounty(f, pos, &word);
  if (err) return err;
  CFCCToText(cfcc, e.cfcc);
  e.place = place;
  // The word read by FSGetObjectNoLongerStateCounty is used as the object's colour.
  e.colourWord = (u32)word;
  i32 inUse = 0;
  e.pickerColour = DecodeObjectRGB(e.colourWord, &inUse);
  i32 mi = MapIDToIndex(ref.mapID);
  // A stored place of 0 is replaced by the map's code number, for example 6037 for a map coded
  // "06037". Only the working copy changes here, not the record.
  if (e.place == 0 && mi >= 0) e.place = MapCodeNumber(MapAt(mi));
  char placeText[kPlaceTextBufferSize] = "";
  GetPlaceColumnText(ref.mapID, ref.layerID, f, pos, placeText, 0);
  CopyEditText(e.placeText, sizeof e.placeText, placeText);
  switch (e.type) {
    case kObjectText: err = FSGetObjectText(f, pos, e.text, &e.spareText); break;
    case kObjectPicture: err = FSGetObjectPICTFile(f, pos, e.pictureFile); break;
    case kObjectPolyline:
    case kObjectPolygon: {
      i32 first = 0;
      // This call also supplies the first segment, which the space query below needs.
      err = FSGetObjectNumSegs(f, pos, &e.vertexCount, &first);
      if (!err) err = FSGetObjectSegSpace(f, pos, first, &e.vertexSpace);
      break;
    }
    default: break;
  }
  return err;
}

}  // namespace

i16 ObjectDialogType(u8 type, i32 editable) {
  if (type == kObjectPoint) return editable ? kPointSettingsDialog : kPointSettingsViewDialog;
  if (type == kObjectText) return editable ? kTextSettingsDialog : kTextSettingsViewDialog;
  if (type == kObjectPicture) return editable ? kPictureSettingsDialog : kPictureSettingsViewDialog;
  // Polylines, polygons and any type not named above share the general template.
  return editable ? kObjectSettingsDialog : kObjectSettingsViewDialog;
}

WPoint ObjectCentre(u8 type, WRect r) {
  WPoint c;
  if (type == kObjectPoint) {
    c.x = r.xMin;
    c.y = r.yMin;
  } else {
    // Halving before adding keeps the sum within i32 for any two coordinates. It can lose a unit:
    // 3 and 5 give 1 + 2 = 3, not 4.
    c.x = r.xMin / 2 + r.xMax / 2;
    c.y = r.yMin / 2 + r.yMax / 2;
  }
  return c;
}

i32 ReadObjectEdit(ObjectEdit* edit, ObjectRef ref, i32 forceEditable) {
  ObjectEdit& e = *edit;
  memset(&e, 0, sizeof e);
  // An alias opens the object it stands for; the alias record itself is never edited.
  i32 err = ResolveAlias(&ref, 1);
  if (err) return err;
  i32 mi, fi;
  // ref may now name the alias's target, so the file is chosen from the resolved map and layer.
  // CurrentObjFile takes no arguments and therefore has to follow this call.
  err = AllocateSpaceForFile(ref.mapID, ref.layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  i32 flags = 0;
  err = FSGetObjectType(f, ref.position, &e.type);
  if (!err) err = FSGetObjectVersionFlags(f, ref.position, &flags);
  if (err) return err;
  e.ref = ref;
  e.openingMapID = ref.mapID;
  // forceEditable bypasses all the checks below. A refusal there is not an error: the object is
  // still read, and the view-only template is picked at the end.
  e.editable = forceEditable ? 1 : 0;
  if (!forceEditable) {
    // The one editing check, then what only this dialog adds: the
    // record's own editable bit and a partner's control of the layer file.
    e.editable = CanEditLayer(ref.mapID, ref.layerID, 0) && (flags & kObjectVersionEditable) &&
                 LayerFileControl(ref.mapID, ref.layerID) == 0;
  }
  err = ReadStoredFields(e, ref, f);
  if (err) return err;
  e.centre = ObjectCentre(e.type, e.rect);
  e.dialogNumber = ObjectDialogType(e.type, e.editable);
  return noErr;
}

void TakeLayerGraphics(ObjectEdit* edit, const LayerRecord& layer) {
  ObjectEdit& e = *edit;
  e.graphics = layer.defaultGraphics;
  // A layer's colour bytes count only while its colour number is the custom one.
  u32 layerColour = RGB(layer.colour[0], layer.colour[1], layer.colour[2]);
  // The picker gets the layer's bytes whatever the colour number is, while the colour word stays 0
  // unless that number is the custom one. Bytes 0x12, 0x34, 0x56 make the COLORREF 0x00563412.
  e.pickerColour = layerColour;
  e.colourWord = e.graphics.v[kGraphicsColor] == 17 ? EncodeObjectRGB(layerColour) : 0;
}

// The layer and map are chosen and checked before any field is set, so after kFailed the copy
// holds only zeros.
i32 FillNewObjectEdit(ObjectEdit* edit, i16 type, Rect screenRect, Handle screenPoints) {
  ObjectEdit& e = *edit;
  memset(&e, 0, sizeof e);
  i32 li = ChooseEditLayer();
  if (li < 0) return kFailed;
  i32 mi = ChooseEditMap();
  if (mi < 0) return kFailed;
  const LayerRecord* layer = LayerAt(li);
  const MapRecord* map = MapAt(mi);
  // Nothing is made where the one editing check refuses (a browsing user
  // may add only to the own map); it shows its own alert.
  if (!CanEditLayer(map->mapID, layer->layerID, 1)) return kFailed;
  MakeObjectRef(&e.ref, map->mapID, layer->layerID, -1);
  e.openingMapID = map->mapID;
  e.type = (u8)type;
  e.editable = 1;
  e.isNew = 1;
  // A Point holds its vertical part first, hence top before left.
  Point topLeft = {screenRect.top, screenRect.left}, bottomRight = {screenRect.bottom, screenRect.right};
  e.rect = ScreenToWorldRect(topLeft, bottomRight);
  // The handle itself is stored, not a copy of the points, so the caller and the working copy
  // share one block.
  e.screenPoints = screenPoints;
  GetMessageString(kMsgUntitled, e.name);
  CopyEditText(e.fullName, sizeof e.fullName, e.name);
  // The room left in the name, so it is worked out only once the name is in place.
  e.spareName = (i16)(kMaxNameCapacity - (i16)strlen(e.name));
  CopyEditText(e.owner, sizeof e.owner, CurrentUser.header.code);
  CopyEditText(e.modifier, sizeof e.modifier, CurrentUser.header.code);
  CopyEditText(e.location, sizeof e.location, map->code);
  GetDateTime(&e.time);
  // A text object takes the fixed code "X00"; other types start with the layer's default.
  CopyEditText(e.cfcc, sizeof e.cfcc, type == kObjectText ? "X00" : layer->defaultCFCC);
  e.place = MapCodeNumber(map);
  CopyEditText(e.placeText, sizeof e.placeText, map->name);
  TakeLayerGraphics(&e, *layer);
  // The text is still empty after the clearing above, so its full capacity is spare.
  e.spareText = kMaxTextCapacity;
  e.openEditTextAtOnce = type == kObjectText;
  e.centre = ObjectCentre(e.type, e.rect);
  e.dialogNumber = ObjectDialogType(e.type, 1);
  return noErr;
}

// Each array is copied at the snapshot's full size, which relies on both structs declaring it with
// the same bounds; change them together. The modifier, the time and the picture file are not part
// of the snapshot.
void KeepObjectEditOpening(ObjectEdit* edit) {
  ObjectEdit& e = *edit;
  ObjectEditOpening& o = e.opening;
  o.ref = e.ref;
  memcpy(o.owner, e.owner, sizeof o.owner);
  memcpy(o.location, e.location, sizeof o.location);
  memcpy(o.prefix, e.prefix, sizeof o.prefix);
  memcpy(o.name, e.name, sizeof o.name);
  memcpy(o.fullName, e.fullName, sizeof o.fullName);
  o.graphics = e.graphics;
  memcpy(o.cfcc, e.cfcc, sizeof o.cfcc);
  o.place = e.place;
  o.colourWord = e.colourWord;
  memcpy(o.text, e.text, sizeof o.text);
  o.rect = e.rect;
  o.centre = e.centre;
  o.spareName = e.spareName;
  o.spareText = e.spareText;
  // These two repeat opening.place and opening.colourWord, so both pairs have to be set from the
  // same values. openingMapID is left alone, as the filling has already set it.
  e.openingPlace = e.place;
  e.openingColourWord = e.colourWord;
}

ObjectEdit* ObjectEditOf(HWND dialog) { return static_cast<ObjectEdit*>(GetDialogData(dialog)); }
