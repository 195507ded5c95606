/*
 * Runs the two modal dialogs that set up an export and then starts it. The init procedures copy
 * the shared export settings into the buttons, and the hit procedures write the buttons back when
 * the user accepts. ExportDialog then reads the stored format to choose the arguments for Export,
 * so the settings must be stored before the dialog ends.
 */
#include "exchange/export/export_dialogs.h"

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Walks every number from first to last, so the buttons of a group need consecutive item numbers.
void CheckOne(HWND dialog, i32 first, i32 last, i32 on) {
  for (i32 item = first; item <= last; ++item) CheckDlgButton(dialog, item, item == on ? BST_CHECKED : BST_UNCHECKED);
}

// An empty list has its button disabled and the choice moved to the other list; this changes the
// stored setting at once, even if the user then cancels.
i16 ExportInit(HWND dialog, void*) {
  if (CountSelectedObjects() == 0) {
    EnableWindow(GetDlgItem(dialog, kExportSelection), FALSE);
    SetExportWhat(kExportCollection);
  }
  if (CountCollectedObjects() == 0) {
    EnableWindow(GetDlgItem(dialog, kExportCollection), FALSE);
    SetExportWhat(kExportSelection);
  }
  CheckOne(dialog, kExportSelection, kExportCollection, ExportWhat);
  // A stored format outside this button range shows as QIE, but ExportFormat itself changes only
  // on Export.
  CheckOne(dialog, kExportQIE, kExportGenerate,
           ExportFormat >= kExportQIE && ExportFormat <= kExportGenerate ? (i32)ExportFormat : (i32)kExportQIE);
  return 0;
}

i16 ExportHit(HWND dialog, i32 itemWord, i32, void*) {
  i32 item = itemWord & 0xFFFF;
  if (item == kExportSelection || item == kExportCollection)
    CheckOne(dialog, kExportSelection, kExportCollection, item);
  if (item >= kExportQIE && item <= kExportGenerate) CheckOne(dialog, kExportQIE, kExportGenerate, item);
  if (item == kExportFields) {
    // Fields belong to the simple formats: Simple Point unless GENERATE is on.
    if (IsDlgButtonChecked(dialog, kExportGenerate) != BST_CHECKED)
      CheckOne(dialog, kExportQIE, kExportGenerate, kExportSimplePoint);
    // OK in there stores the column flags immediately, so cancelling this dialog afterwards does
    // not undo them.
    ExportFieldsDialog(dialog);
  }
  if (item == kExportExport) {
    SetExportWhat(IsDlgButtonChecked(dialog, kExportSelection) == BST_CHECKED ? kExportSelection : kExportCollection);
    // Button numbers double as the format values, so the checked button's number is stored
    // directly.
    for (i16 f = kExportQIE; f <= kExportGenerate; ++f)
      if (IsDlgButtonChecked(dialog, f) == BST_CHECKED) SetExportFormat(f);
    return kExportExport;
  }
  if (item == kExportCancel) return kExportCancel;
  return 0;
}

i16 FieldsInit(HWND dialog, void*) {
  // Flag k belongs to check box kExportFieldsObjectName + k, so flag 2 is the third box; both
  // orders must match.
  for (i32 k = 0; k < kExportFieldCount; ++k)
    CheckDlgButton(dialog, kExportFieldsObjectName + k, ExportFieldFlags[k] ? BST_CHECKED : BST_UNCHECKED);
  return 0;
}

i16 FieldsHit(HWND dialog, i32 itemWord, i32, void*) {
  i32 item = itemWord & 0xFFFF;
  if (item == kExportFieldsOK) {
    for (i32 k = 0; k < kExportFieldCount; ++k)
      SetExportFieldFlag(k, IsDlgButtonChecked(dialog, kExportFieldsObjectName + k) == BST_CHECKED ? 1 : 0);
    return kExportFieldsOK;
  }
  if (item == kExportFieldsCancel) return kExportFieldsCancel;
  return 0;
}

}  // namespace

i32 ExportFieldsDialog(HWND parent) {
  i16 end = RunModalDialog(kExportFieldsDialog, parent, nullptr, &FieldsInit, &FieldsHit);
  return end == kExportFieldsOK || end == kExportFieldsCancel ? 0 : kFailed;
}

i32 ExportDialog() {
  i16 end = RunModalDialog(kExportDialog, GetMainWindow(), nullptr, &ExportInit, &ExportHit);
  if (end != kExportExport) return kFailed;
  switch (ExportFormat) {
    case kExportQIE: return Export("EIQ.", "export.QIE", GetMessageString(kMsgFile, nullptr));
    case kExportSimplePoint: return Export("TXET", "export.TXT", GetMessageString(kMsgFile, nullptr));
    // With kExportGenerate, Export uses none of these arguments: it writes a numbered file set
    // without asking for a name.
    default: return Export("", "", GetMessageString(kMsgFolder, nullptr));
  }
}
