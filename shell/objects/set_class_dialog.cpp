/*
 * Runs a modal list of class strings and copies the picked three-character code into the caller's
 * buffer. SetClassDialog hands ListDialog the callbacks and that buffer, which they fetch back
 * from the dialog window. Rows count from 0 while the string list counts from 1, so each crossing
 * between the two shifts by one.
 */
#include "shell/objects/set_class_dialog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "render/cfcc_names.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i32 kRowTextLimit = 149;

// The caller's class code buffer travels on the dialog window.
char* ClassCodeOf(HWND dialog) { return static_cast<char*>(GetListDialogData(dialog)); }

void ClassString(i32 row, char* out) { GetIndStringQuiet(out, kCFCCList, (i16)(row + 1)); }

// Selects the row of the buffer's present code. An index of 0 falls back to the one of X00; when
// that is 0 too, no row is selected here.
void ClassInit(HWND dialog, VListRec* list) {
  char description[256];
  i16 index = 0;
  GetCFCCDescriptionIndex(ClassCodeOf(dialog), description, &index);
  if (index == 0) GetCFCCDescriptionIndex("X00", description, &index);
  if (index > 0) {
    VLSetSelect(index - 1, list);
    VLAutoScroll(list);
  }
}

void ClassRowText(HWND, i32 row, char* text) {
  char entry[256];
  ClassString(row, entry);
  snprintf(text, kRowTextLimit + 1, "%s", entry);
}

// Cuts the string at fixed places: "A41 Road" gives "A41" in the code column and "Road", from
// offset 4, in the description column. A string of four characters or fewer gets an empty
// description, so nothing past its end is read.
void DrawClassRow(HWND dialog, const Rect* row, i32 rowNumber) {
  char entry[256];
  ClassString(rowNumber, entry);
  Rect code = GetItemRect(dialog, kSetClassCodeColumn), description = GetItemRect(dialog, kSetClassDescriptionColumn);
  QDTextFont(3);
  QDTextSize(9);
  char codeText[4];
  snprintf(codeText, sizeof codeText, "%.3s", entry);
  QDMoveTo(code.left, (i16)(row->bottom - 5));
  QDDrawString(codeText);
  QDMoveTo(description.left, (i16)(row->bottom - 5));
  QDDrawString(strlen(entry) > 4 ? entry + 4 : "");
  QDTextFont(0);
  QDTextSize(12);
}

i32 ClassClick(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kSetClassCancel) return 1;
  if (item != kSetClassSelect && !(item == kSetClassList && doubleClick)) return 0;
  if (*resultRow < 0) return 0;
  char entry[256];
  ClassString(*resultRow, entry);
  // A vector class is the program's own: it cannot be chosen.
  if (strncmp(entry, "V00", 3) == 0) {
    MessageBeep(0);
    return 0;
  }
  // Cancel and refused rows have returned by now, so the buffer changes only for an accepted
  // choice.
  char* code = ClassCodeOf(dialog);
  memcpy(code, entry, 3);
  code[3] = 0;
  return 1;
}

}  // namespace

i32 CountClassStrings() {
  // -1 means not counted yet. Counting stops at the first empty string: with three strings the
  // fourth read comes back empty and 3 is kept for later calls.
  static i32 count = -1;
  if (count >= 0) return count;
  char entry[256];
  count = 0;
  for (;;) {
    GetIndStringQuiet(entry, kCFCCList, (i16)(count + 1));
    if (!entry[0]) break;
    ++count;
  }
  return count;
}

i16 SetClassDialog(char* cfcc) {
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kSetClassDialog;
  listDialog.listItem = kSetClassList;
  listDialog.rowCount = CountClassStrings();
  listDialog.init = ClassInit;
  listDialog.rowText = ClassRowText;
  listDialog.drawRow = DrawClassRow;
  listDialog.hit = ClassClick;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = cfcc;
  ListDialog(listDialog);
  return out;
}
