#include "toolbox/glue/system_glue.h"

#include <cstring>
#include <initializer_list>

namespace {

const i32* gInBackground = nullptr;

// A cursor stays shown until a window's WM_SETCURSOR or another call puts
// up another. The watch is asked for once per object of an import, and in
// Wine every SetCursor and LoadCursor is a round trip to the server; so the
// watch shown here is shown again only after a while, in case a window put
// up its own cursor in between.
constexpr DWORD kWatchCursorRefreshTicks = 100;

struct ShownCursor {
  HCURSOR watch;  // loaded once
  HCURSOR shown;  // the cursor last put up through these calls
  DWORD since;    // GetTickCount() then
  i32 calls;      // SetCursor calls made here, for the tests
};
ShownCursor gCursor = {};

void PutUpCursor(HCURSOR cursor) {
  SetCursor(cursor);
  gCursor.shown = cursor;
  gCursor.since = GetTickCount();
  ++gCursor.calls;
}

}  // namespace

void SetInBackgroundSource(const i32* inBackground) { gInBackground = inBackground; }

i32 IsInBackground() { return gInBackground && *gInBackground ? 1 : 0; }

void SetArrowCursor() { PutUpCursor(LoadCursor(nullptr, IDC_ARROW)); }

void SetWatchCursor() {
  if (IsInBackground()) return;
  if (!gCursor.watch) gCursor.watch = LoadCursor(nullptr, IDC_WAIT);
  if (gCursor.shown == gCursor.watch && GetTickCount() - gCursor.since < kWatchCursorRefreshTicks) return;
  PutUpCursor(gCursor.watch);
}

void SetResourceCursor(i16 cursorNumber) {
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(cursorNumber));
  if (cursor) PutUpCursor(cursor);
}

void ForgetShownCursor() { gCursor.shown = nullptr; }

i32 CountCursorCalls() { return gCursor.calls; }

i32 CmdKeyDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

i32 ControlKeyDown() { return CmdKeyDown(); }

i32 ShiftKeyDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

i16 VersionClassFromVersion(DWORD version) {
  if ((version & 0x80000000u) == 0) return 4;
  return LOBYTE(LOWORD(version)) > 3 ? 9 : 3;
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
i16 GetWindowsVersionClass() { return VersionClassFromVersion(GetVersion()); }

i32 IsOldWindowsShell() { return LOBYTE(LOWORD(GetVersion())) < 4; }

i32 IsRunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") ? 1 : 0;
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

i32 IsNotWin32s() { return GetWindowsVersionClass() != 3; }

i32 IsWindows95() { return GetWindowsVersionClass() == 9; }

void ProgramFileNameFromPath(const char* path, char* out, size_t outSize) {
  if (outSize == 0) return;
  out[0] = 0;
  const char* slash = std::strrchr(path, '\\');
  if (!slash) return;
  const char* name = slash + 1;
  while (*name == ' ') ++name;
  size_t len = std::strlen(name);
  while (len > 0 && (name[len - 1] == ' ' || name[len - 1] == '\t')) --len;
  if (len >= outSize) len = outSize - 1;
  std::memcpy(out, name, len);
  out[len] = 0;
}

void NameModulePathAsUserDoes(char* path) {
  for (const char* form : {"\\\\?\\UNC\\", "UNC\\"}) {
    const size_t cut = std::strlen(form);
    if (_strnicmp(path, form, cut) == 0) {
      std::memmove(path + 2, path + cut, std::strlen(path + cut) + 1);
      path[0] = path[1] = '\\';
      return;
    }
  }
}

i32 GetProgramModulePath(char* out, size_t outSize) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (outSize > 0) out[0] = 0;
  if (n == 0 || n >= MAX_PATH) return -1;
  NameModulePathAsUserDoes(path);
  if (std::strlen(path) + 1 > outSize) return -1;
  std::memcpy(out, path, std::strlen(path) + 1);
  return 0;
}

void GetProgramFileName(char* out, size_t outSize) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  path[n < MAX_PATH ? n : MAX_PATH] = 0;
  ProgramFileNameFromPath(path, out, outSize);
}

void SysBeep(i16 /*duration*/) { MessageBeep(MB_OK); }

void EmptyDialogCall(i16 /*number*/, HWND /*dialog*/) {}

i32 IsItemInactive(HWND /*dialog*/, i16 /*item*/) { return 0; }
