// Small system services in Toolbox words.
#pragma once
#include "toolbox/status.h"

i16 GetWindowsVersionClass();   // 4 the NT family, 9 the Windows 95 family, 3 Win32s
i32 IsNotWin32s();              // 1 unless the version class is 3
void SysBeep(i16 duration);     // the standard system beep; the duration is ignored
