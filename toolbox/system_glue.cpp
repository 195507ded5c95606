#include "toolbox/system_glue.h"

#include <cstring>

namespace {
const int32_t* gInBackground = nullptr;
}  // namespace

void SetInBackgroundSource(const int32_t* inBackground) { gInBackground = inBackground; }

void SetWatchCursor() {
  if (gInBackground && *gInBackground) return;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void SetResourceCursor(int16_t cursorNumber) {
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(cursorNumber));
  if (cursor) SetCursor(cursor);
}

int32_t CmdKeyDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

int32_t ControlKeyDown() { return CmdKeyDown(); }

int32_t ShiftKeyDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

int16_t VersionClassFromVersion(DWORD version) {
  if ((version & 0x80000000u) == 0) return 4;
  return LOBYTE(LOWORD(version)) > 3 ? 9 : 3;
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
int16_t GetWindowsVersionClass() { return VersionClassFromVersion(GetVersion()); }

int32_t IsOldWindowsShell() { return LOBYTE(LOWORD(GetVersion())) < 4; }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

int32_t IsNotWin32s() { return GetWindowsVersionClass() != 3; }

int32_t IsWindows95() { return GetWindowsVersionClass() == 9; }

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

void GetProgramFileName(char* out, size_t outSize) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  path[n < MAX_PATH ? n : MAX_PATH] = 0;
  ProgramFileNameFromPath(path, out, outSize);
}

void SysBeep(int16_t /*duration*/) { MessageBeep(MB_OK); }

void EmptyDialogCall(int16_t /*number*/, HWND /*dialog*/) {}

int32_t IsItemInactive(HWND /*dialog*/, int16_t /*item*/) { return 0; }
