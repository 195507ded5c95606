/*
 * Runs the settings dialog on an ObjectEdit that lives on the stack of ObjectSettingsDialog, and
 * commits it only after OK on an editable object. ObjectSettingsInit fills the items;
 * ObjectSettingsClick handles the buttons that the dialog kinds share and passes the rest to
 * ClickShapeItems. The dialogs opened from here change the same working copy, so their handlers
 * refresh the items that show it. The symbol font, the menu check marks and the latitude and
 * longitude format are shared by the whole program, so ObjectSettingsDialog restores or clears
 * them after the run.
 */
#include "shell/objects/object_settings_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "geometry/paper_scale.h"
#include "render/cfcc_names.h"
#include "render/text_metrics.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/choosers/move_to_layer_dialog.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/config_file.h"
#include "shell/georef/geo_reference_dialog.h"
#include "shell/menus/owner_drawn.h"
#include "shell/objects/commit_object_settings.h"
#include "shell/objects/edit_text_dialog.h"
#include "shell/objects/object_edit.h"
#include "shell/objects/object_graphics_controls.h"
#include "shell/objects/position_size_dialog.h"
#include "shell/objects/set_class_dialog.h"
#include "shell/objects/set_place_dialog.h"
#include "shell/shell_state.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i32 kObjectPopupRows = 20;  // the rows of dialogs 1200-1401 lead the table
// What the name item may hold: the record's 127 characters of prefix and
// name with the blank between them.
constexpr i32 kNameItemLimit = kMaxNameCapacity + 1;

void ShowLayerName(HWND dialog) {
  const ObjectEdit& e = *ObjectEditOf(dialog);
  // A layer that is no longer in the table gives a negative index and an empty item.
  i32 li = LayerIDToIndex(e.ref.layerID);
  SetDialogItemCString(dialog, kObjectSettingsLayer, li >= 0 ? LayerAt(li)->name : "");
}

void ShowMapName(HWND dialog) {
  const ObjectEdit& e = *ObjectEditOf(dialog);
  i32 mi = MapIDToIndex(e.ref.mapID);
  SetDialogItemCString(dialog, kObjectSettingsMap, mi >= 0 ? MapAt(mi)->name : "");
}

void ShowClassText(HWND dialog) {
  const ObjectEdit& e = *ObjectEditOf(dialog);
  char text[256] = "";
  // The configuration decides whether the class is shown as its entry or as its description only.
  if (gConfig.showCFCCCode)
    GetCFCCEntry(e.cfcc, text);
  else
    GetCFCCDescription(e.cfcc, text);
  SetDialogItemCString(dialog, kObjectSettingsClass, text);
}

// The symbol preview draws in the layer's alternate face, else the program's symbol font.
void ShowLayerSymbolFace(const ObjectEdit& e) {
  i32 li = LayerIDToIndex(e.ref.layerID);
  u8 alternate = li >= 0 ? LayerAt(li)->alternateFont : kNoAlternateFont;
  // The list is a handle to names of 32 bytes each, so alternate font 3 starts at byte 96. The
  // index is checked against the count because it comes from the layer's record.
  if (alternate != kNoAlternateFont && alternate < AlternateFontCount && AlternateFontList)
    SetSymbolFontName(*AlternateFontList + (size_t)alternate * 32);
  else
    SetSymbolFontName("");
}

void SelectNameItem(HWND dialog) {
  const ObjectEdit& e = *ObjectEditOf(dialog);
  // The range 0 to 32767 takes in the whole text, so typing replaces the name.
  if (e.editable) SelIText(dialog, kObjectSettingsName, 0, 32767);
}

// The chosen layer becomes the working one; a new object takes its defaults.
void ChooseLayer(HWND dialog) {
  ObjectEdit& e = *ObjectEditOf(dialog);
  i32 layerID = MoveToLayerDialog(e.ref.layerID, false);
  // A result of -1 and an ID that is not in the table are treated alike: the working copy keeps
  // its layer.
  i32 li = layerID == -1 ? -1 : LayerIDToIndex(layerID);
  if (li < 0) return;
  e.ref.layerID = layerID;
  ShowLayerName(dialog);
  // An existing object changes its layer but keeps its own graphics.
  if (!e.isNew) return;
  // The layer's values must be in the working copy before ShowObjectGraphics reads them into the
  // controls.
  TakeLayerGraphics(&e, *LayerAt(li));
  ShowLayerSymbolFace(e);
  ShowObjectGraphics(dialog, e);
  InvalidateRect(dialog, nullptr, TRUE);
}

void ChooseMap(HWND dialog) {
  ObjectEdit& e = *ObjectEditOf(dialog);
  i32 mapID = MoveToMapDialog(e.ref.mapID, true, false, false, nullptr, GetMessageString(kMsgMoveToMap, nullptr));
  i32 mi = mapID == -1 ? -1 : MapIDToIndex(mapID);
  if (mi < 0) return;
  e.ref.mapID = mapID;
  ShowMapName(dialog);
  // The place text belongs to the map the dialog opened with. Another map blanks only the item;
  // e.placeText stays, so going back to the first map shows it again.
  SetDialogItemCString(dialog, kObjectSettingsPlace, mapID == e.openingMapID ? e.placeText : "");
  // ObjectSettingsInit hides these items for an object without a place, so they have to be brought
  // back before one can be set on the chosen map.
  ShowDItem(dialog, kObjectSettingsSetPlace);
  ShowDItem(dialog, kObjectSettingsPlaceLabel);
  ShowDItem(dialog, kObjectSettingsPlace);
  // The object's location code follows the map, replacing anything typed in that item before.
  snprintf(e.location, sizeof e.location, "%s", MapAt(mi)->code);
  SetDialogItemCString(dialog, kObjectSettingsLocation, e.location);
}

// OK: the name and keys are read; a vector object's name must be a paper scale.
i16 ConfirmObjectSettings(HWND dialog) {
  ObjectEdit& e = *ObjectEditOf(dialog);
  // The name goes into a local buffer first, so a refused one leaves the working copy unchanged.
  char name[kObjectFullNameSize] = "";
  GetWindowTextA(GetDlgItem(dialog, kObjectSettingsName), name, sizeof name);
  i16 refusal = 0;
  if ((i32)strlen(name) > kNameItemLimit)
    refusal = kMsgObjectNameTooLong;
  else if (strncmp(e.cfcc, "V00", 3) == 0 && !ParsePaperScale(name, nullptr))
    refusal = kMsgBadVectorName;
  // Returning 0 keeps the dialog open with the name selected for another try.
  if (refusal) {
    StopAlert(GetMessageString(refusal, nullptr));
    SetUseAlertBox(1);
    SelectNameItem(dialog);
    return 0;
  }
  snprintf(e.fullName, sizeof e.fullName, "%s", name);
  GetItemText(dialog, kObjectSettingsOwner, e.owner, 4);
  GetItemText(dialog, kObjectSettingsLocation, e.location, 5);
  // The graphics are read only once the name is accepted; otherwise the layer override note could
  // appear for an OK that is then refused.
  ReadObjectGraphics(dialog, e);
  return 1;
}

// Stores a pop-up's choice and, for the colour, settles the custom colour.
void ReadGraphicsPopup(HWND dialog, ObjectEdit& e, i16 item) {
  // The value read here goes no further: the working copy gets the pop-up choices from
  // ReadObjectGraphics at OK.
  i32 choice = 0;
  ReadPopup(dialog, item, &choice);
  if (item == kObjectSettingsColor) ObjectColorClick(dialog, e);
}

// The symbols to choose from, 16 to a column: the codes below the first
// drawn one show nothing and would only leave empty columns at the left.
HMENU MakeSymbolGrid(i16 checked) {
  HMENU grid = CreatePopupMenu();
  if (!grid) return nullptr;
  for (i32 code = kFirstDrawnSymbol; code <= kLastSymbolCommand - kFirstSymbolCommand; ++code) {
    UINT flags = MF_OWNERDRAW | (code == checked ? MF_CHECKED : 0);
    // Each column starts 16 codes after the one before: with 33 as the first code, breaks fall at
    // 49, 65, 81 and so on. The first item gets none, as it opens the first column anyway.
    if (code > kFirstDrawnSymbol && (code - kFirstDrawnSymbol) % 16 == 0) flags |= MF_MENUBARBREAK;
    // For an owner-drawn item the last argument is not a string but a value handed to the drawing
    // code, here the command number.
    AppendMenuA(grid, flags, (UINT_PTR)(kFirstSymbolCommand + code), (LPCSTR)(uintptr_t)(kFirstSymbolCommand + code));
  }
  return grid;
}

void ShowSymbolMenu(HWND dialog) {
  // A scripted run sends the symbol command itself; a menu would wait for a person.
  if (!ObjectSymbolMenu() || IsDialogScripted()) return;
  HMENU grid = MakeSymbolGrid(CheckedObjectSymbol());
  if (!grid) return;
  // The grid opens under its button, as a pop-up from a button does, or
  // above it where the screen has no room below; the system keeps it on
  // the screen.
  RECT button = {0, 0, 0, 0}, desk;
  HWND set = GetDlgItem(dialog, kPointSettingsSetSymbol);
  // If the button is missing the rectangle stays zero and the grid opens at the screen's origin.
  if (set) GetWindowRect(set, &button);
  GetWindowRect(GetDesktopWindow(), &desk);
  const int height = 16 * kSymbolItemHeight + 2 * GetSystemMetrics(SM_CYFIXEDFRAME) + 4;
  // With a desktop 1080 high, a button from 800 to 825 and a grid height of 340, the grid would
  // end at 1165 below the button but starts at 460 above it, so it goes above. When neither side
  // has room it is aligned below.
  bool above = button.bottom + height > desk.bottom && button.top - height >= desk.top;
  // The choice is not returned here but sent to the dialog as a command, which reaches
  // ClickShapeItems as an item in the symbol range. The grid can therefore be destroyed at once.
  TrackPopupMenu(grid, TPM_LEFTALIGN | (above ? TPM_BOTTOMALIGN : TPM_TOPALIGN) | TPM_LEFTBUTTON, button.left,
                 above ? button.top : button.bottom, 0, dialog, nullptr);
  DestroyMenu(grid);
}

// The picture's rect fitted to two control points; the preview follows it.
void GeoReferenceObjectPicture(HWND dialog) {
  ObjectEdit& e = *ObjectEditOf(dialog);
  // The rectangle is passed by address, so the fit lands in the working copy and is kept only if
  // the dialog ends with OK.
  GeoReferencePicture(e.ref.mapID, e.ref.layerID, e.ref.position, e.pictureFile, &e.rect);
  HWND preview = GetDlgItem(dialog, kPictureSettingsPreview);
  if (preview) InvalidateRect(preview, nullptr, TRUE);
}

// Handles the items that differ between the dialog kinds. The result is 0 in every case, so none
// of these items closes the dialog.
i16 ClickShapeItems(HWND dialog, i16 item) {
  ObjectEdit& e = *ObjectEditOf(dialog);
  switch (e.dialogNumber / 100 * 100) {
    case kObjectSettingsDialog:
      if (item == kObjectSettingsColor || item == kObjectSettingsWidth || item == kObjectSettingsLineStyle ||
          item == kObjectSettingsFill)
        ReadGraphicsPopup(dialog, e, item);
      break;
    case kPointSettingsDialog:
      if (item == kObjectSettingsColor || item == kPointSettingsDotSize || item == kObjectSettingsLineStyle)
        ReadGraphicsPopup(dialog, e, item);
      if (item == kPointSettingsSetSymbol) ShowSymbolMenu(dialog);
      // These are commands and not dialog items: they come from the grid of ShowSymbolMenu or from
      // a scripted run.
      if (item >= kFirstSymbolCommand && item <= kLastSymbolCommand) ChooseObjectSymbol(dialog, e, item);
      break;
    case kTextSettingsDialog:
      if (item == kNoItemHit && e.openEditTextAtOnce) {
        // The flag is cleared before the text dialog opens, because that dialog runs its own
        // message loop and a further call without an item must not open it a second time.
        e.openEditTextAtOnce = 0;
        EditTextDialog(&e);
      }
      if (item == kObjectSettingsColor || item == kTextSettingsFont || item == kTextSettingsStyle)
        ReadGraphicsPopup(dialog, e, item);
      if (item == kTextSettingsFrame) ToggleItemValue(dialog, kTextSettingsFrame);
      if (item == kTextSettingsEditText) EditTextDialog(&e);
      break;
    case kPictureSettingsDialog:
      if (item == kPictureSettingsFrame) ToggleItemValue(dialog, kPictureSettingsFrame);
      if (item == kPictureSettingsGeoReference) GeoReferenceObjectPicture(dialog);
      break;
    default: break;
  }
  return 0;
}

}  // namespace

void UpdateObjectSettingsItems(HWND dialog) {
  const ObjectEdit& e = *ObjectEditOf(dialog);
  if (e.editable) {
    // An object of class V00 keeps its class, so its button is off; any other class turns the
    // button on.
    EnableDialogItem(dialog, kObjectSettingsSetClass, strcmp(e.cfcc, "V00") != 0);
  } else {
    for (i16 item : {kObjectSettingsSetLayer, kObjectSettingsSetMap, kObjectSettingsSetClass, kObjectSettingsSetPlace})
      EnableDialogItem(dialog, item, 0);
  }
  // This comes last and holds for editable objects too: moving to another map needs the edit
  // permission and a user access above 1.
  if (!(gSettings.EditPermission && UserAccess() > 1)) EnableDialogItem(dialog, kObjectSettingsSetMap, 0);
}

i16 ObjectSettingsInit(HWND dialog, void* data) {
  ObjectEdit& e = *static_cast<ObjectEdit*>(data);
  // The pop-up table is shared between runs, so the flag is written both ways; otherwise a
  // view-only run would leave the rows disabled for the next editable object. It has to be set
  // before InitPopups.
  for (i32 i = 0; i < kObjectPopupRows; ++i) EditPopupTables().objectSettings[i].disabled = e.editable ? 0 : 1;
  SetPopupTable(EditPopupTables().objectSettings);
  InitPopups(e.dialogNumber, dialog);
  ShowLayerName(dialog);
  ShowMapName(dialog);
  ShowLayerSymbolFace(e);
  SetDialogItemCString(dialog, kObjectSettingsOwner, e.owner);
  SetDialogItemCString(dialog, kObjectSettingsLocation, e.location);
  SetDialogItemCString(dialog, kObjectSettingsModifiedBy, e.modifier);
  char date[64] = "";
  SecondsToShortDateString(e.time, date);
  SetDialogItemCString(dialog, kObjectSettingsModified, date);
  ShowClassText(dialog);
  if (e.place != 0) {
    SetDialogItemCString(dialog, kObjectSettingsPlace, e.placeText);
  } else {
    // An object without a place hides the place items until ChooseMap shows them.
    for (i16 item : {kObjectSettingsSetPlace, kObjectSettingsPlaceLabel, kObjectSettingsPlace}) HideDItem(dialog, item);
  }
  UpdateObjectSettingsItems(dialog);
  // The limit holds for typing only, not for text set by the program, which is why
  // ConfirmObjectSettings checks the length again.
  SendDlgItemMessageA(dialog, kObjectSettingsName, EM_LIMITTEXT, (WPARAM)kNameItemLimit, 0);
  SetDialogItemCString(dialog, kObjectSettingsName, e.fullName);
  SelectNameItem(dialog);
  ShowObjectGraphics(dialog, e);
  return 0;
}

i16 ObjectSettingsClick(HWND dialog, i32 itemWord, i32, void* data) {
  ObjectEdit& e = *static_cast<ObjectEdit*>(data);
  // The low word is the item number; the notification code in the high word is not looked at.
  i16 item = (i16)LOWORD(itemWord);
  switch (item) {
    case kObjectSettingsOK: return ConfirmObjectSettings(dialog);
    case kObjectSettingsCancel: return kObjectSettingsCancel;
    case kObjectSettingsSetLayer:
      ChooseLayer(dialog);
      UpdateObjectSettingsItems(dialog);
      return 0;
    case kObjectSettingsSetMap:
      ChooseMap(dialog);
      UpdateObjectSettingsItems(dialog);
      return 0;
    case kObjectSettingsSetClass:
      // The class is changed directly in the working copy. The buttons are updated afterwards
      // because the new class decides whether its own button stays enabled.
      SetClassDialog(e.cfcc);
      ShowClassText(dialog);
      UpdateObjectSettingsItems(dialog);
      return 0;
    case kObjectSettingsSetPlace:
      SetPlaceDialog(&e, e.ref.layerID, e.ref.mapID);
      SetDialogItemCString(dialog, kObjectSettingsPlace, e.placeText);
      UpdateObjectSettingsItems(dialog);
      return 0;
    case kObjectSettingsPositionSize: PositionSizeDialog(&e); return 0;
    default: return ClickShapeItems(dialog, item);
  }
}

i16 ObjectSettingsDialog(ObjectRef* ref, bool isNew, i16 newType, Rect screenRect, Handle screenPoints,
                         bool forceEditable) {
  ObjectEdit e;
  i32 err = isNew ? FillNewObjectEdit(&e, newType, screenRect, screenPoints) : ReadObjectEdit(&e, *ref, forceEditable);
  // A status too low for 16 bits becomes -1, as the plain cast could turn it positive: -40000
  // would come out as 25536.
  if (err) return (i16)(err < -32768 ? -1 : err);
  // The opening values are kept after the fill and before the dialog can change anything, since
  // ChooseMap and ReadObjectGraphics compare with them.
  KeepObjectEditOpening(&e);
  // The position dialog's format buttons change this program setting, so the value is put back
  // after the run whatever the result.
  const i16 latLongFormat = gSettings.LatLongFormat;
  char symbolFace[sizeof SymbolFontName];
  // The name is copied rather than pointed to, because SetSymbolFontName replaces the shared one
  // while the dialog runs.
  memcpy(symbolFace, SymbolFontName, sizeof symbolFace);
  i16 result = RunModalDialog(e.dialogNumber, MainWindow, &e, ObjectSettingsInit, ObjectSettingsClick);
  SetSymbolFontName(symbolFace);
  ClearObjectGraphicsChecks(e);
  EditSettings().LatLongFormat = latLongFormat;
  // OK on a view-only object also returns 1, but writes nothing.
  if (result == 1 && e.editable) return CommitObjectSettings(&e, ref, isNew, screenPoints);
  return result;
}

void ObjectSettingsCommand() {
  if (!SelectionList || CountSelectedObjects() < 1) return;
  // The first reference is copied out of the list, so the dialog does not depend on the list's
  // block while it runs.
  ObjectRef ref = *(const ObjectRef*)*SelectionList;
  Rect none = {0, 0, 0, 0};
  ObjectSettingsDialog(&ref, false, 0, none, 0, false);
}
