#include "shell/objects/edit_text_dialog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "shell/objects/object_edit.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"

namespace {

constexpr i32 kMaxText = kObjectEditTextSize - 1;  // 254 characters

// One run's state, carried as the dialog's data.
struct EditTextState {
  ObjectEdit* edit;
  char accepted[kObjectEditTextSize];  // the last text of at most 254 characters
  bool alerting;                       // the alert is up: its own events change nothing
};

i16 EditTextInit(HWND dialog, void* data) {
  EditTextState& run = *static_cast<EditTextState*>(data);
  snprintf(run.accepted, sizeof run.accepted, "%s", run.edit->text);
  run.alerting = false;
  SetDialogItemCString(dialog, kEditTextText, run.edit->text);
  if (run.edit->editable) SelIText(dialog, kEditTextText, 0, 32767);
  return 0;
}

// The item's text when it holds at most 254 characters; false when longer.
bool ReadShortText(HWND dialog, char* out) {
  HWND edit = GetDlgItem(dialog, kEditTextText);
  i32 length = edit ? GetWindowTextLengthA(edit) : 0;
  if (length > kMaxText) return false;
  GetWindowTextA(edit, out, kObjectEditTextSize);
  return true;
}

i16 EditTextHit(HWND dialog, i32 itemWord, i32, void* data) {
  EditTextState& run = *static_cast<EditTextState*>(data);
  i16 item = (i16)LOWORD(itemWord);
  if (run.alerting) return 0;
  if (item == kEditTextCancel) return kEditTextCancel;
  char text[kObjectEditTextSize];
  if (!ReadShortText(dialog, text)) {
    // Too long: say so and put the last accepted text back.
    run.alerting = true;
    ShowAlert(kTextTooLongAlert, nullptr);
    SetDialogItemCString(dialog, kEditTextText, run.accepted);
    run.alerting = false;
    return 0;
  }
  snprintf(run.accepted, sizeof run.accepted, "%s", text);
  if (item == kEditTextOK) {
    if (run.edit->editable) snprintf(run.edit->text, sizeof run.edit->text, "%s", text);
    return kEditTextOK;
  }
  return 0;
}

}  // namespace

i32 EditTextDialog(ObjectEdit* edit) {
  EditTextState run = {edit, "", false};
  i16 templateNumber = edit->editable ? kEditTextDialog : kViewTextDialog;
  HWND owner = GetActiveWindow();
  i16 result = RunModalDialog(templateNumber, owner, &run, EditTextInit, EditTextHit);
  return result == -1 ? -1 : 0;
}
