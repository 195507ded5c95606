// Cursors, modifier keys, the Windows version class, the program's file name
// and the small system services that the rest of the program names in the
// words of the Toolbox.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/status.h"

// The shell's "another application is active" flag; read by SetWatchCursor.
void SetInBackgroundSource(const int32_t* inBackground);

// Shows the system wait cursor, unless the program is in the background.
void SetWatchCursor();
// Shows the program's cursor resource of that number; nothing when missing.
void SetResourceCursor(int16_t cursorNumber);
// 1 while Ctrl (the command modifier) is held.
int32_t CmdKeyDown();
// 1 while Ctrl is held; the same test under the name other callers use.
int32_t ControlKeyDown();
// 1 while Shift is held.
int32_t ShiftKeyDown();

// The system version reduced to a class: 4 NT family, 9 Windows 95 family, 3 Win32s.
int16_t VersionClassFromVersion(DWORD version);
// The class of the running system.
int16_t GetWindowsVersionClass();
// 1 unless the system is Win32s.
int32_t IsNotWin32s();
// 1 on the Windows 95 family.
int32_t IsWindows95();
// 1 when the system's major version is below 4 (old shell: no EMF filter).
int32_t IsOldWindowsShell();
// The program's file name: the module path after its last backslash,
// without leading spaces or trailing blanks; empty without a backslash.
void GetProgramFileName(char* out, size_t outSize);
// Trims a module path to its file name as GetProgramFileName does.
void ProgramFileNameFromPath(const char* path, char* out, size_t outSize);
// Sounds the standard system beep; the duration is not used.
void SysBeep(int16_t duration);
// Returns the procedure itself; callers wrap file-dialog hooks with it.
template <typename Proc>
Proc NewCallbackProc(Proc proc, int32_t /*number*/) {
  return proc;
}

// Dialog glue kept for its callers: does nothing.
void EmptyDialogCall(int16_t number, HWND dialog);
// Always 0: the caller therefore always selects the item's text.
int32_t IsItemInactive(HWND dialog, int16_t item);
