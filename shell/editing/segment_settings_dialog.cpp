/*
 * Runs the dialog that shows and edits the attributes of one segment, with steps to the
 * neighbouring segments. The segment shown lives in the shared SegmentTarget: opening the dialog
 * fills it, typing changes its attribute values, and Previous, Next and OK write them to the
 * object through CommitSegmentAttributes. The dialog state's fresh flag tells whether anything has
 * been committed yet, which decides both how Undo is recorded and whether Cancel has something to
 * restore. The target has to be set and a segment found before the dialog starts.
 */
#include "shell/editing/segment_settings_dialog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/proximity.h"
#include "render/cfcc_names.h"
#include "render/hit_test/edit_permission.h"
#include "render/set_view.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/config_file.h"
#include "shell/editing/segment_target.h"
#include "shell/shell_state.h"
#include "shell/message_bar.h"
#include "shell/objects/set_class_dialog.h"
#include "store/edits/undo.h"
#include "store/records/object_file.h"
#include "store/records/object_vertex_edit.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/glue/system_glue.h"

namespace {

constexpr i32 kMaxZip = 99999;

// The attribute each of items 13-18 shows, for a segment as stored and
// for one drawn against its direction.
const i32 kItemAttribute[2][6] = {{kAttrSAL, kAttrEAL, kAttrSAR, kAttrEAR, kAttrZCL, kAttrZCR},
                                  {kAttrEAR, kAttrSAR, kAttrEAL, kAttrSAL, kAttrZCR, kAttrZCL}};

// What one running dialog carries: set when it starts, its first commit
// begins a new undo series.
struct SegmentDialogState {
  i32 fresh;
};

// The item must lie in the range From1 to Zip2, since it indexes the table unchecked. For a
// reversed segment the first item shows kAttrEAR in place of kAttrSAL, because turning a segment
// round swaps its ends and its sides together.
i32 ItemAttribute(i16 item) { return kItemAttribute[SegmentTarget.reversed ? 1 : 0][item - kSegmentSettingsFrom1]; }

void ClassCode(char* code) {
  // The class is packed into the value with its first character in the top byte: 0x41343100 holds
  // the characters A, 4, 1 and a zero. A value of 0 means the segment has no class of its own, and
  // the target's cfcc is shown.
  u32 v = (u32)SegmentTarget.attrs.values[kAttrCFCC];
  if (v != 0) {
    const u8 bytes[4] = {(u8)(v >> 24), (u8)(v >> 16), (u8)(v >> 8), (u8)v};
    CFCCToText(bytes, code);
  } else {
    CFCCToText(SegmentTarget.cfcc, code);
  }
}

void ShowClass(HWND dialog) {
  char code[4], text[256];
  ClassCode(code);
  if (gConfig.showCFCCCode)
    GetCFCCEntry(code, text);
  else
    GetCFCCDescription(code, text);
  SetDialogItemCString(dialog, kSegmentSettingsClass, text);
}

void FillItems(HWND dialog) {
  const SegmentEditTarget& t = SegmentTarget;
  char text[256];
  SetItemLong(dialog, kSegmentSettingsSegment, t.foundSegment);
  SetItemLong(dialog, kSegmentSettingsSegmentCount, t.segmentCount);
  ShowHideItem(dialog, kSegmentSettingsShapeLabel, t.shapeSegment != -1);
  ShowHideItem(dialog, kSegmentSettingsShape, t.shapeSegment != -1);
  if (t.shapeSegment != -1) SetItemLong(dialog, kSegmentSettingsShape, t.shapeSegment);
  i32 mi, fi;
  // Emptied first, so that the name item shows blank when the object file cannot be opened.
  text[0] = 0;
  if (AllocateSpaceForFile(t.ref.mapID, t.ref.layerID, kObjFileType, 1024, &mi, &fi) == noErr)
    FSGetObjectFullName(CurrentObjFile(), t.ref.position, text);
  SetDialogItemCString(dialog, kSegmentSettingsName, text);
  SetDialogItemCString(dialog, kSegmentSettingsLayer, LayerIDToName(t.ref.layerID, text));
  SetDialogItemCString(dialog, kSegmentSettingsMap, MapIDToName(t.ref.mapID, text));
  for (i16 item = kSegmentSettingsFrom1; item <= kSegmentSettingsZip2; ++item) {
    FormatSegmentValue(t.attrs.values[ItemAttribute(item)], item >= kSegmentSettingsZip1, t.editable, text);
    SetDialogItemCString(dialog, item, text);
  }
  FormatSegmentValue(t.attrs.values[kAttrTLID], 0, 0, text);
  SetDialogItemCString(dialog, kSegmentSettingsTLID, text);
  FormatSegmentVersion(t.attrs.values[kAttrVERS], text);
  SetDialogItemCString(dialog, kSegmentSettingsVersion, text);
  ShowClass(dialog);
  EnableDialogItem(dialog, kSegmentSettingsSetClass, t.editable);
  // Segments are numbered from 1, so Previous is off at segment 1 and Next at the last one.
  // StepSegment relies on this and does no range check itself.
  EnableDialogItem(dialog, kSegmentSettingsPrevious, t.foundSegment > 1);
  EnableDialogItem(dialog, kSegmentSettingsNext, t.foundSegment < t.segmentCount);
}

i16 InitSegmentDialog(HWND dialog, void*) {
  if (SegmentTarget.editable)
    for (i16 item = kSegmentSettingsZip1; item <= kSegmentSettingsZip2; ++item)
      SendDlgItemMessageA(dialog, item, EM_LIMITTEXT, 5, 0);
  FillItems(dialog);
  return 0;
}

// The item's text as an exact whole number; false when it is none (or a
// ZIP code of more than five digits).
bool ReadWholeNumber(HWND dialog, i16 item, i32* value) {
  char text[256];
  GetItemText(dialog, item, text, 255);
  // An empty field counts as 0, the value FormatSegmentValue shows as blank in an editable dialog,
  // so clearing a field removes the number.
  if (!text[0]) {
    *value = 0;
    return true;
  }
  errno = 0;
  char* end = nullptr;
  // Base 10 is fixed because ZIP codes are shown with leading zeros: "01234" must read back as
  // 1234 and not as an octal number.
  long v = std::strtol(text, &end, 10);
  // Anything left after the digits, as in "12a", refuses the text. The upper bound matters where
  // long is wider than i32, since the value is narrowed below.
  if (errno || *end || v < 0 || v > 0x7FFFFFFFL) return false;
  if (item >= kSegmentSettingsZip1 && v > kMaxZip) return false;
  *value = (i32)v;
  return true;
}

void MoveFocusTo(WPoint p) {
  SetFocusPoint(p);
  SetMessageText(nullptr);
}

// Previous or Next: the dialog shows the other segment, or stays as it
// was when that one cannot be read.
void StepSegment(HWND dialog, i32 step, SegmentDialogState* state) {
  // The current segment is written before leaving it; if that fails, the dialog stays there with
  // the edits still in place.
  if (CommitSegmentAttributes(&state->fresh) != noErr) return;
  // A full copy is needed because the search for the other segment works on the shared target,
  // which has to come back whole if the search fails.
  SegmentEditTarget kept = SegmentTarget;
  RequestSegment(kept.foundSegment + step);
  if (FindFocusSegment(0, 1) != noErr) {
    RestoreSegmentTarget(kept);
    return;
  }
  FillItems(dialog);
  MoveFocusTo(SegmentTarget.midpoint);
}

i16 SegmentHit(HWND dialog, i32 itemWord, i32, void* data) {
  SegmentDialogState* state = (SegmentDialogState*)data;
  i16 item = (i16)LOWORD(itemWord);
  WORD code = HIWORD(itemWord);
  if (item >= kSegmentSettingsFrom1 && item <= kSegmentSettingsZip2) {
    if (!SegmentTarget.editable || code != EN_CHANGE) return 0;
    i32 value = 0;
    // This runs on each change of the text. A text that is no number beeps and leaves the
    // attribute at the last value that could be read.
    if (ReadWholeNumber(dialog, item, &value))
      SetSegmentAttribute(ItemAttribute(item), value);
    else
      SysBeep(1);
    return 0;
  }
  switch (item) {
    case kSegmentSettingsSetClass: {
      if (!SegmentTarget.editable) return 0;
      char code[8];
      ClassCode(code);
      if (SetClassDialog(code) != kSetClassCancel) {
        u8 b[3] = {(u8)code[0], (u8)code[1], (u8)code[2]};
        // Packs the three characters in the byte order ClassCode unpacks, with a zero low byte: A,
        // 4, 1 becomes 0x41343100. Like the typed numbers, it stays in the target until the next
        // commit.
        SetSegmentAttribute(kAttrCFCC, (i32)(((u32)b[0] << 24) | ((u32)b[1] << 16) | ((u32)b[2] << 8)));
      }
      ShowClass(dialog);
      return 0;
    }
    case kSegmentSettingsPrevious: StepSegment(dialog, -1, state); return 0;
    case kSegmentSettingsNext: StepSegment(dialog, 1, state); return 0;
    case kSegmentSettingsOK:
      // A failed commit returns 0, which keeps the dialog open and the edits available.
      if (CommitSegmentAttributes(&state->fresh) != noErr) return 0;
      if (!WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView)) CenterViewOnFocus();
      return kSegmentSettingsOK;
    case kSegmentSettingsCancel: return kSegmentSettingsCancel;
    default: return 0;
  }
}

// Cancel, Esc or the close box: what Previous and Next committed goes back.
void TakeBackDialog(const SegmentDialogState& state) {
  // A cleared flag means at least one commit went through and there is an attribute list to
  // restore. Edits that were typed but not committed never reached the object and need no undoing.
  if (!state.fresh) {
    RestoreUndoAttributeList();
    // The commits are taken back: there is nothing left to undo.
    SetUndoNothing();
  }
  if (!EqualWPoints(FocusPoint.x, FocusPoint.y, SegmentTarget.startFocus.x, SegmentTarget.startFocus.y))
    MoveFocusTo(SegmentTarget.startFocus);
}

}  // namespace

void FormatSegmentValue(i32 value, i32 zip, i32 editable, char* text) {
  // A ZIP code is padded to five digits, so 1234 shows as "01234", while other numbers stay plain.
  // Zero shows as blank or dashes depending on whether it can be typed over. The caller's buffer
  // must hold at least 16 bytes.
  if (value == 0)
    std::snprintf(text, 8, "%s", editable ? "" : "-----");
  else
    std::snprintf(text, 16, zip ? "%05ld" : "%ld", (long)value);
}

void FormatSegmentVersion(i32 version, char* text) {
  if (version < 0) {
    std::snprintf(text, 8, "----");
    return;
  }
  i32 y = version % 100, m = version / 100;
  // The last two digits are tested first, whatever the leading ones are: 1305 shows as "0005".
  // Otherwise leading digits up to 12 keep the number whole, so 1295 shows as "1295", and larger
  // ones are hidden, so 2590 shows as "--90".
  if (y == 5 || y == 21 || y == 24)
    std::snprintf(text, 16, "%04ld", (long)y);
  else if (m <= 12)
    std::snprintf(text, 16, "%04ld", (long)version);
  else
    std::snprintf(text, 16, "--%02ld", (long)y);
}

i32 CommitSegmentAttributes(i32* fresh) {
  const SegmentEditTarget& t = SegmentTarget;
  if (!t.editable) return noErr;
  // Unchanged values end here, so stepping through segments without editing writes nothing and
  // leaves the undo record alone.
  if (std::memcmp(t.attrs.values, t.loaded.values, 15 * sizeof(i32)) == 0) return noErr;
  EditSettings().Undo.ref = t.ref;
  EditSettings().Undo.previousRef = t.ref;
  // The old attributes are recorded for Undo before the object is changed. The flag is cleared
  // only after this succeeds, so a failed first attempt still leaves the next one to begin the
  // series.
  i32 err = UpdateUndoAttributeList(t.foundIndex, *fresh);
  if (err) return err;
  *fresh = 0;
  ObjectRef r = t.ref;
  AttributeRecord previous;
  err = SetObjectSegAttributes(&r, t.foundIndex, t.attrs, &previous);
  if (err) return err;
  // A copy into full form moves the object: everything that names it follows.
  if (!EqualObjectRefs(r, t.ref)) {
    RenumberSelectedObject(t.ref.mapID, t.ref.layerID, t.ref.position, r.mapID, r.layerID, r.position);
    // t refers to the shared target itself, so it names the object's new place from here on. The
    // copy below is taken after that and carries the new reference along with the edits.
    MoveSegmentTarget(r);
    SegmentEditTarget kept = t;
    kept.requestedSegment = t.foundSegment;
    // The segment is looked up again in the moved object by its midpoint, and the edits are then
    // put back over what was loaded. If it is not found, the copy with the new reference is
    // restored instead.
    if (FindSegmentAt(t.midpoint, 0, 1) == noErr)
      KeepSegmentEdits(kept);
    else
      RestoreSegmentTarget(kept);
  }
  // Set a second time because the object may have moved since the first, and Undo must name its
  // present place.
  EditSettings().Undo.ref = t.ref;
  EditSettings().UndoKind = kUndoSegmentAttributes;
  NoteSegmentAttributesSaved();
  return noErr;
}

i32 SegmentSettingsDialog(i32 mapID, i32 layerID, i32 position) {
  i32 err = SetSegmentTarget(mapID, layerID, position);
  if (err) return err;
  const SegmentEditTarget& t = SegmentTarget;
  SetSegmentEditable(CanEditLayer(t.ref.mapID, t.ref.layerID, 0));
  RequestSegment(0);
  SegmentDialogState state = {1};
  err = FindFocusSegment(0, 1);
  if (err) return err;
  // Noted before the dialog runs, since Previous and Next move the focus and Cancel returns to
  // this point.
  NoteSegmentStartFocus(FocusPoint);
  i16 ended = RunModalDialog(t.dialogNumber, MainWindow, &state, InitSegmentDialog, SegmentHit);
  if (ended == kSegmentSettingsCancel) TakeBackDialog(state);
  RequestSegment(0);
  if (ended < 0) return kFailed;
  // The reference is read from the target and not from the parameters, because a commit may have
  // moved the object. An object that was not selected beforehand becomes selected, even after
  // Cancel.
  if (!IsObjectSelected(t.ref.mapID, t.ref.layerID, t.ref.position) &&
      !AddSelectedObject(t.ref.mapID, t.ref.layerID, t.ref.position))
    return kFailed;
  return noErr;
}

i32 EditSegmentSettings() {
  if (CountSelectedObjects() == 0) return kFailed;
  // The first reference is copied out of the selection handle, as the dialog can renumber or
  // extend the selection while it runs.
  const ObjectRef first = *(const ObjectRef*)*SelectionList;
  return SegmentSettingsDialog(first.mapID, first.layerID, first.position);
}
