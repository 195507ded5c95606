// The login of a multi-user installation: the list of users and the
// password dialog.
#pragma once
#include <windows.h>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/tables/current_user.h"

// The login: 0 when a user logged in (CurrentUser), -1 when cancelled or failed.
i32 PickUser();

// 1 when the user's password was given (or the user has none), else 0. A
// clear-text password of an older USER.VDN is rewritten hashed after it
// matched. Each wrong entry waits longer than the one before.
i32 PasswordDialog(UserRecord* user, HWND parent);

// The wait after a wrong password, in milliseconds: tests install their own
// so that nothing sleeps (null: the real Sleep).
typedef void (*LoginWaitProc)(u32 milliseconds);
LoginWaitProc InstallLoginWait(LoginWaitProc wait);
// The wait before the next answer after the n-th wrong entry in a row (n >= 1).
u32 LoginWaitAfter(i32 failures);
void ResetLoginFailures();  // a successful login clears the count
