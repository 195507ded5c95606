/*
 * Locates and loads the library, makes the window that receives the wake-ups, and moves text
 * either through the library's queue or through plain files. The file pair is a handoff: the
 * writer closes its file before the ping is posted, and the reader's close deletes it.
 */
#include <stdlib.h>

#include "bench_roles.h"

std::string ProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Without a backslash, rfind gives npos, and adding 1 wraps to 0, so the folder becomes empty.
  folder.resize(folder.rfind('\\') + 1);
  return folder;
}

bool LoadOske(OskeApi* api) { return api->Load((ProgramFolder() + "OSKE_32.dll").c_str()); }

HWND MakeBenchWindow(const char* title) {
  // A class name can be registered only once per process, so later calls skip straight to creating
  // the window.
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
  // The tag is 6 characters long, and atoi stops at the first non-digit: "\vXTRA\v42\v" gives 42.
  return atoi(text.c_str() + at + 6);
}

std::string FetchWholeMessage(const OskeApi& oske, const char* signature) {
  LONG length = oske.GetNextMessageLength(signature);
  // The echo side's loop stops on "", so a failed fetch ends it just as an empty queue does.
  if (length <= 0) return "";
  std::string text(length + 1, '\0');
  if (!oske.GetNextMessage(signature, &text[0], length)) return "";
  text.resize(length);
  return text;
}

std::string FloorFilePath(bool toEcho) {
  char folder[MAX_PATH + 1] = "";
  GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder) + (toEcho ? "\\OSKE_32_MessageFiles\\OSKEfloor1.MSG" : "\\OSKE_32_MessageFiles\\OSKEfloor2.MSG");
}

bool WriteFloorFile(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  // WriteFile can succeed with fewer bytes, hence the count check.
  bool whole = WriteFile(file, text.data(), (DWORD)text.size(), &done, nullptr) && done == text.size();
  CloseHandle(file);
  return whole;
}

std::string TakeFloorFile(const std::string& path) {
  // Delete-on-close needs DELETE access, and removes the file even when the read fails.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  LARGE_INTEGER size = {};
  std::string text;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    text.resize((size_t)size.QuadPart);
    DWORD done = 0;
    if (!ReadFile(file, &text[0], (DWORD)text.size(), &done, nullptr)) done = 0;
    text.resize(done);
  }
  CloseHandle(file);
  return text;
}
