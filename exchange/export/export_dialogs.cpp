#include "exchange/export/export_dialogs.h"

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

enum : i16 {
  kExportDialogTemplate = 5804,
  kFieldsDialogTemplate = 5806,
  kItemExport = 1,
  kItemCancel = 3,
  kItemSelection = 5,
  kItemCollection = 6,
  kItemQIE = 7,
  kItemSimplePoint = 8,
  kItemGenerate = 9,
  kItemFields = 10,
  kItemFirstField = 5,
};

void CheckOne(HWND dialog, i32 first, i32 last, i32 on) {
  for (i32 item = first; item <= last; ++item) CheckDlgButton(dialog, item, item == on ? BST_CHECKED : BST_UNCHECKED);
}

i16 ExportInit(HWND dialog, void*) {
  if (CountSelectedObjects() == 0) {
    EnableWindow(GetDlgItem(dialog, kItemSelection), FALSE);
    ExportWhat = kExportCollection;
  }
  if (CountCollectedObjects() == 0) {
    EnableWindow(GetDlgItem(dialog, kItemCollection), FALSE);
    ExportWhat = kExportSelection;
  }
  CheckOne(dialog, kItemSelection, kItemCollection, ExportWhat);
  CheckOne(dialog, kItemQIE, kItemGenerate,
           ExportFormat >= kItemQIE && ExportFormat <= kItemGenerate ? (i32)ExportFormat : (i32)kItemQIE);
  return 0;
}

i16 ExportHit(HWND dialog, i32 itemWord, i32, void*) {
  i32 item = itemWord & 0xFFFF;
  if (item == kItemSelection || item == kItemCollection) CheckOne(dialog, kItemSelection, kItemCollection, item);
  if (item >= kItemQIE && item <= kItemGenerate) CheckOne(dialog, kItemQIE, kItemGenerate, item);
  if (item == kItemFields) {
    // Fields belong to the simple formats: Simple Point unless GENERATE is on.
    if (IsDlgButtonChecked(dialog, kItemGenerate) != BST_CHECKED)
      CheckOne(dialog, kItemQIE, kItemGenerate, kItemSimplePoint);
    ExportFieldsDialog(dialog);
  }
  if (item == kItemExport) {
    ExportWhat = IsDlgButtonChecked(dialog, kItemSelection) == BST_CHECKED ? kExportSelection : kExportCollection;
    for (i16 f = kItemQIE; f <= kItemGenerate; ++f)
      if (IsDlgButtonChecked(dialog, f) == BST_CHECKED) ExportFormat = f;
    return kItemExport;
  }
  if (item == kItemCancel) return kItemCancel;
  return 0;
}

i16 FieldsInit(HWND dialog, void*) {
  for (i32 k = 0; k < kExportFieldCount; ++k)
    CheckDlgButton(dialog, kItemFirstField + k, ExportFieldFlags[k] ? BST_CHECKED : BST_UNCHECKED);
  return 0;
}

i16 FieldsHit(HWND dialog, i32 itemWord, i32, void*) {
  i32 item = itemWord & 0xFFFF;
  if (item == 1) {
    for (i32 k = 0; k < kExportFieldCount; ++k)
      ExportFieldFlags[k] = IsDlgButtonChecked(dialog, kItemFirstField + k) == BST_CHECKED ? 1 : 0;
    return 1;
  }
  if (item == kItemCancel) return kItemCancel;
  return 0;
}

}  // namespace

i32 ExportFieldsDialog(HWND parent) {
  i16 end = RunModalDialog(kFieldsDialogTemplate, parent, nullptr, &FieldsInit, &FieldsHit);
  return end == 1 || end == kItemCancel ? 0 : kFailed;
}

i32 ExportDialog() {
  i16 end = RunModalDialog(kExportDialogTemplate, GetMainWindow(), nullptr, &ExportInit, &ExportHit);
  if (end != kItemExport) return kFailed;
  switch (ExportFormat) {
    case kExportQIE: return Export("EIQ.", "export.QIE", GetMessageString(624, nullptr));
    case kExportSimplePoint: return Export("TXET", "export.TXT", GetMessageString(624, nullptr));
    default: return Export("", "", GetMessageString(625, nullptr));
  }
}
