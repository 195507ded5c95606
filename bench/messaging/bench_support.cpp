#include <stdlib.h>

#include "bench_roles.h"

std::string ProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.resize(folder.rfind('\\') + 1);
  return folder;
}

bool LoadOske(OskeApi* api) { return api->Load((ProgramFolder() + "OSKE_32.dll").c_str()); }

HWND MakeBenchWindow(const char* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OskeBenchWindow";
    RegisterClassA(&windowClass);
    registered = true;
  }
  return CreateWindowExA(0, "OskeBenchWindow", title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

int MessageSequence(const std::string& text) {
  size_t at = text.find("\vXTRA\v");
  if (at == std::string::npos) return -1;
  return atoi(text.c_str() + at + 6);
}

std::string FetchWholeMessage(const OskeApi& oske, const char* signature) {
  LONG length = oske.GetNextMessageLength(signature);
  if (length <= 0) return "";
  std::string text(length + 1, '\0');
  if (!oske.GetNextMessage(signature, &text[0], length)) return "";
  text.resize(length);
  return text;
}
