#include "shell/objects/edit_text_dialog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "shell/objects/object_edit.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"

namespace {

constexpr i32 kMaxText = kObjectEditTextSize - 1;  // 254 characters

struct EditTextState {
  char accepted[kObjectEditTextSize];  // the last text of at most 254 characters
  bool alerting;                       // the alert is up: its own events change nothing
};

EditTextState gEditText;

i16 EditTextInit(HWND dialog, void*) {
  snprintf(gEditText.accepted, sizeof gEditText.accepted, "%s", gObjectEdit.text);
  gEditText.alerting = false;
  SetDialogItemCString(dialog, kEditTextText, gObjectEdit.text);
  if (gObjectEdit.editable) SelIText(dialog, kEditTextText, 0, 32767);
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

i16 EditTextHit(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (gEditText.alerting) return 0;
  if (item == kEditTextCancel) return kEditTextCancel;
  char text[kObjectEditTextSize];
  if (!ReadShortText(dialog, text)) {
    // Too long: say so and put the last accepted text back.
    gEditText.alerting = true;
    ShowAlert(kTextTooLongAlert, nullptr);
    SetDialogItemCString(dialog, kEditTextText, gEditText.accepted);
    gEditText.alerting = false;
    return 0;
  }
  snprintf(gEditText.accepted, sizeof gEditText.accepted, "%s", text);
  if (item == kEditTextOK) {
    if (gObjectEdit.editable) snprintf(gObjectEdit.text, sizeof gObjectEdit.text, "%s", text);
    return kEditTextOK;
  }
  return 0;
}

}  // namespace

i32 EditTextDialog() {
  i16 templateNumber = gObjectEdit.editable ? kEditTextDialog : kViewTextDialog;
  HWND owner = GetActiveWindow();
  i16 result = RunModalDialog(templateNumber, owner, nullptr, EditTextInit, EditTextHit);
  return result == -1 ? -1 : 0;
}
