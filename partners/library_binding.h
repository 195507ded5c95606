// Binding the messaging library OSKE_32 at run time. The program never links
// against it: InitIAC copies a newer library from the program's folder into
// the Windows folder when that is safe, loads the Windows copy by its full
// path and registers the program; every later call looks its export up by
// name. Without the library the program runs alone and partner features
// fail with a beep.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The program's identity among its partners.
extern const char kVeldranSignature[];     // "VLD1"
extern const char kVeldranMessageClass[];  // "DRAN"
extern const char kVeldranName[];          // "VELDRAN"

enum : i32 {
  kIACNoMemory = 554,         // the partner list could not be made; start-up ends
  kIACLibraryMissing = 555,   // no usable library in the Windows folder
  kIACRegisterMissing = 556,  // the library has no OERegister
  kIACWakeupMessage = WM_USER + 1
};

// Creates the empty partner list, empties the incoming queue, brings the
// library into the Windows folder when needed, loads it and registers "VLD1"
// with the main window. 0; 554, 555, 556, or the library's own refusal
// (the program then stays unbound and sends nothing).
i32 InitIAC();
// Frees the partner list, drops the queued messages, says OEBye and forgets
// the library (it stays loaded).
void EndIAC();
// 1 when a program runs under the signature; 0, with a beep, when unbound.
i32 IACAppIsRunning(const char* signature);

// The text start-up shows for a non-zero InitIAC result, in an error box;
// 1 when start-up must end (no memory), 0 when it goes on without partners.
i32 InitIACResultText(i32 result, char* out, i32 outSize);

// 1 between a successful InitIAC and EndIAC.
i32 IsIACBound();
// The export of that name, or null when unbound or missing (callers beep).
FARPROC LookupIACProc(const char* name);

// The full path of the program's own executable.
void GetProgramPath(char* out, i32 outSize);

// Where the library comes from and goes: the folder of the executable and
// the Windows folder, each with or without a trailing backslash. Null puts
// back the system's folder. Tests give folders of their own.
void SetIACLibraryFolders(const char* windowsFolder, const char* programFolder);
// Tests answer the export lookups themselves while a source is installed
// (null removes it); returns the one replaced.
typedef FARPROC (*IACProcSource)(const char* name);
IACProcSource InstallIACProcSource(IACProcSource source);

// How InitIAC chose to treat the two copies, for the start-up and tests.
enum IACCopyDecision : i32 {
  kKeepWindowsCopy = 0,  // the Windows copy is newer, equal, in use, or nothing better exists
  kCopyIntoWindows = 1   // the program's copy replaces a missing or older Windows copy
};
// Decides from the two full paths; a copy is made only from a library of
// this program's architecture over a missing one or an older one of the
// same architecture that no running program has loaded.
IACCopyDecision DecideLibraryCopy(const char* programCopy, const char* windowsCopy);
// 1 when the file is a PE image for this program's architecture.
i32 IsLibraryForThisArchitecture(const char* path);
