#include "toolbox/system_glue.h"

#include <windows.h>

i16 GetWindowsVersionClass() {
  // GetVersion keeps answering on every system; the high bit marks the
  // non-NT platforms, which with a major version below 4 is Win32s.
  DWORD version = GetVersion();
  if ((version & 0x80000000u) == 0) return 4;
  return (LOBYTE(LOWORD(version)) < 4) ? 3 : 9;
}

i32 IsNotWin32s() { return GetWindowsVersionClass() != 3 ? 1 : 0; }

void SysBeep(i16 duration) { MessageBeep(MB_OK); }
