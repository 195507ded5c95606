// What the screenshot tests share with their scripts: pumping the test's
// messages so its windows draw, and the handshake by which a test says a
// picture is due (NAME.ready in the script's folder) and waits until the
// script has taken it (NAME.done).
#pragma once
#include <windows.h>

#include <string>

inline void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(15);
  }
}

// Tells the script a picture is due and waits (pumping) until it is taken, 30 seconds at most.
inline void Photograph(const std::string& folder, const std::string& name) {
  std::string ready = folder + name + ".ready", done = folder + name + ".done";
  HANDLE h = CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  DWORD end = GetTickCount() + 30000;
  while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() < end) PumpFor(100);
}
