// The sample program folder the build converts from us-atlas (beside the
// tests folder: BUILD/sample/), and a copy of a folder tree, so that a test
// works on its own copy of the sample map.
#pragma once
#include <windows.h>

#include <string>

// The build's sample folder, with a trailing backslash.
inline std::string BuiltSampleFolder() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  path = path.substr(0, path.rfind('\\'));  // tests
  path = path.substr(0, path.rfind('\\'));  // the build folder
  return path + "\\sample\\";
}

// True when the build has written the sample map.
inline bool HaveBuiltSample() {
  return GetFileAttributesA((BuiltSampleFolder() + "USA\\NAME.MAP").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Copies every file and folder below from into to (both end in a backslash).
inline void CopyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((from + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      CopyTree(from + name + "\\", to + name + "\\");
    } else {
      CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    }
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}
