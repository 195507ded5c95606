// Cursors, modifier keys, the Windows version class, the program's file name
// and the small system services that the rest of the program names in the
// words of the Toolbox.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/memory/status.h"

// The shell's "another application is active" flag, which IsInBackground reads.
void SetInBackgroundSource(const i32* inBackground);
// 1 while another application is active (0 before the shell sets a source).
i32 IsInBackground();

// Shows the system wait cursor, unless the program is in the background;
// while it is already up it is put up again at most every tenth of a second.
void SetWatchCursor();
// Makes the next SetWatchCursor put the watch up at once: for code that shows
// a cursor with SetCursor itself.
void ForgetShownCursor();
// The SetCursor calls made by the three calls here since the program began.
i32 CountCursorCalls();
// Shows the system arrow cursor.
void SetArrowCursor();
// Shows the program's cursor resource of that number; nothing when missing.
void SetResourceCursor(i16 cursorNumber);
// 1 while Ctrl (the command modifier) is held.
i32 CmdKeyDown();
// 1 while Ctrl is held; the same test under the name other callers use.
i32 ControlKeyDown();
// 1 while Shift is held.
i32 ShiftKeyDown();

// The system version reduced to a class: 4 NT family, 9 Windows 95 family, 3 Win32s.
i16 VersionClassFromVersion(DWORD version);
// The class of the running system.
i16 GetWindowsVersionClass();
// 1 unless the system is Win32s.
i32 IsNotWin32s();
// 1 on the Windows 95 family.
i32 IsWindows95();
// 1 when the system's major version is below 4 (old shell: no EMF filter).
i32 IsOldWindowsShell();
// 1 when the program runs under Wine. There an X window manager frames the
// windows and keeps the keyboard where it put it: making a window the
// foreground window raises it but leaves the keys with the window before.
i32 IsRunningUnderWine();
// The program's file name: the module path after its last backslash,
// without leading spaces or trailing blanks; empty without a backslash.
void GetProgramFileName(char* out, size_t outSize);
// The full path of the program's file as a user names it (out, outSize
// bytes): from a server's folder "\\server\share\...", whichever long
// form the system gives it in ("\\?\UNC\...", or "UNC\..." under Wine).
// 0, or -1 with out empty when the path does not fit.
i32 GetProgramModulePath(char* out, size_t outSize);
// The same path form made of one the system gave, in place.
void NameModulePathAsUserDoes(char* path);
// Trims a module path to its file name as GetProgramFileName does.
void ProgramFileNameFromPath(const char* path, char* out, size_t outSize);
// Sounds the standard system beep; the duration is not used.
void SysBeep(i16 duration);
// Returns the procedure itself; callers wrap file-dialog hooks with it.
template <typename Proc>
Proc NewCallbackProc(Proc proc, i32 /*number*/) {
  return proc;
}

// Dialog glue kept for its callers: does nothing.
void EmptyDialogCall(i16 number, HWND dialog);
// Always 0: the caller therefore always selects the item's text.
i32 IsItemInactive(HWND dialog, i16 item);
