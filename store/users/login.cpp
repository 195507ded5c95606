/*
 * Runs the login as two nested modal dialogs. PickUser builds the user list and shows it; LoginHit
 * takes the chosen row to PasswordDialog and, once that succeeds, copies the record into the
 * current user. Both dialogs report through a state struct on their caller's stack, not through
 * the closing item. The count of wrong entries outlives both, so cancelling and reopening does not
 * shorten the wait.
 */
#include "store/users/login.h"

#include <cstdio>
#include <cstring>

#include "store/users/user_file.h"
#include "store/users/user_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr u32 kWaitStep = 1000;
constexpr u32 kLongestWait = 30000;

void SleepWait(u32 milliseconds) { Sleep(milliseconds); }

// What the login keeps over the whole run, across its openings; written
// only by the functions of this file.
struct LoginKept {
  LoginWaitProc wait;
  i32 failures;  // wrong entries in a row
};
LoginKept gKept = {SleepWait, 0};

// A wrong entry waits longer than the one before it.
void WaitAfterWrongEntry() {
  ++gKept.failures;
  gKept.wait(LoginWaitAfter(gKept.failures));
}

struct PasswordState {
  UserRecord* user;
  i32 given;
};

i16 PasswordInit(HWND dialog, void* data) {
  PasswordState* state = (PasswordState*)data;
  SetDialogItemCString(dialog, kPasswordUser, state->user->header.name);
  // 15 characters plus the terminator make the 16 that PasswordHit reads; change both together.
  SendMessageA(GetItemWindow(dialog, kPasswordEntry), EM_LIMITTEXT, 15, 0);
  SelIText(dialog, kPasswordEntry, 0, 32767);
  return 0;
}

i16 PasswordHit(HWND dialog, i32 itemWord, i32, void* data) {
  PasswordState* state = (PasswordState*)data;
  i16 item = (i16)LOWORD(itemWord);
  // Edit notifications such as EN_CHANGE carry a code in the high word and must not count as a
  // press.
  if (HIWORD(itemWord) != 0 && HIWORD(itemWord) != BN_CLICKED) return 0;
  if (item == kPasswordCancel) return kPasswordCancel;
  if (item != kPasswordOK) return 0;
  char typed[256] = "";
  GetWindowTextA(GetItemWindow(dialog, kPasswordEntry), typed, 16);  // blanks count in a password
  i32 wasClear = 0;
  i32 match = CheckUserPassword(*state->user, typed, &wasClear);
  if (match && wasClear) {
    // The older clear-text file is rewritten hashed now that the entry is known.
    UserRecord hashed = *state->user;
    // Works on a copy, so the list's record changes only after both hashing and writing succeed;
    // if either fails, the login still goes through.
    if (SetUserPassword(&hashed, typed) == 0 && UpdateUserHeader(hashed) == 0) *state->user = hashed;
  }
  // Wiped before either outcome goes on, so the typed text is gone while the alert is up.
  SecureZeroMemory(typed, sizeof typed);
  if (match) {
    ResetLoginFailures();
    state->given = 1;
    return kPasswordOK;
  }
  WaitAfterWrongEntry();
  char text[256];
  SetUseAlertBox(1);
  StopAlert(GetMessageString(kIncorrectPasswordMessage, text));
  SetUseAlertBox(1);
  SetDialogItemCString(dialog, kPasswordEntry, "");
  SelIText(dialog, kPasswordEntry, 0, 32767);
  return 0;
}

// One opening of the login; it travels on the dialog window.
struct LoginState {
  Handle users;
  i32 loggedIn;
};

LoginState* LoginOf(HWND dialog) { return static_cast<LoginState*>(GetListDialogData(dialog)); }

void UserRowText(HWND dialog, i32 row, char* text) {
  Handle users = LoginOf(dialog)->users;
  // A row outside the list gives an empty text.
  snprintf(text, 256, "%s", row >= 0 && row < UserListCount(users) ? UserListAt(users, row)->header.name : "");
}

void DrawUserRow(HWND dialog, const Rect* row, i32 rowNumber) {
  Handle users = LoginOf(dialog)->users;
  if (rowNumber < 0 || rowNumber >= UserListCount(users)) return;
  QDTextFont(3);
  QDTextSize(9);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(UserListAt(users, rowNumber)->header.name);
  QDTextFont(0);
  QDTextSize(12);
}

// Returning 1 ends the list dialog, 0 keeps it open, so a cancelled password leads back to the
// list.
i32 LoginHit(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kLoginCancel) return 1;
  if (item != kLoginLogin && !(item == kLoginList && doubleClick)) return 0;
  LoginState* state = LoginOf(dialog);
  if (*resultRow < 0 || *resultRow >= UserListCount(state->users)) return 0;
  UserRecord* user = UserListAt(state->users, *resultRow);
  if (!PasswordDialog(user, dialog)) return 0;
  // Copied after PasswordDialog, which may have replaced the password in this record with its
  // hashed form.
  EditCurrentUser() = *user;
  state->loggedIn = 1;
  return 1;
}

}  // namespace

LoginWaitProc InstallLoginWait(LoginWaitProc wait) {
  LoginWaitProc old = gKept.wait;
  // Null falls back to SleepWait, so the stored pointer can be called unchecked.
  gKept.wait = wait ? wait : SleepWait;
  return old;
}

// Grows by one second per failure up to the cap: 1 gives 1000, 29 gives 29000, 30 and above 30000.
u32 LoginWaitAfter(i32 failures) {
  if (failures < 1) return 0;
  u32 wait = kWaitStep * (u32)failures;
  return wait < kLongestWait ? wait : kLongestWait;
}

void ResetLoginFailures() { gKept.failures = 0; }

i32 PasswordDialog(UserRecord* user, HWND parent) {
  if (!UserHasPassword(*user)) return 1;
  PasswordState state = {user, 0};
  RunModalDialog(kPasswordDialog, parent, &state, PasswordInit, PasswordHit);
  return state.given;
}

i32 PickUser() {
  LoginState state = {MakeUserList("PickUser()"), 0};
  if (!state.users) return -1;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kLoginDialog;
  listDialog.listItem = kLoginList;
  listDialog.rowCount = UserListCount(state.users);
  listDialog.rowText = UserRowText;
  listDialog.drawRow = DrawUserRow;
  listDialog.hit = LoginHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &state;
  ListDialog(listDialog);
  // Freed only after the dialog has closed, since its row callbacks read the list through the
  // state.
  DisposeHandle(state.users);
  return state.loggedIn ? 0 : -1;
}
