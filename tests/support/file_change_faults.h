// Runs a writer once for every change it makes to the disk, the Nth change
// failing in run N, until a run goes through without a fault: after each
// failed run the files must be as they were, byte for byte, and the
// failure must have been reported. The file layer's seam counts every
// write, cut, flush, create, rename, replacement and delete.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "toolbox/files/write_faults.h"

// Every file under the folder (ending in a backslash), by its path below it.
typedef std::map<std::string, std::string> FolderImage;

inline void AddFolderImage(const std::string& root, const std::string& sub, FolderImage* image) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((root + sub + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*image)[sub + name + "\\"] = "";
      AddFolderImage(root, sub + name + "\\", image);
      continue;
    }
    std::string bytes;
    HANDLE f = CreateFileA((root + sub + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      char buffer[65536];
      DWORD got = 0;
      while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
      CloseHandle(f);
    }
    (*image)[sub + name] = bytes;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

inline FolderImage TakeFolderImage(const std::string& root) {
  FolderImage image;
  AddFolderImage(root, "", &image);
  return image;
}

// Puts the folder back as the image shows it: files not in it go, the
// others get their bytes again.
inline void RestoreFolderImage(const std::string& root, const FolderImage& image) {
  FolderImage now = TakeFolderImage(root);
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (image.count(it->first)) continue;
    std::string path = root + it->first;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
  }
  for (const auto& f : image) {
    std::string path = root + f.first;
    if (!f.first.empty() && f.first.back() == '\\') {
      CreateDirectoryA(path.c_str(), nullptr);
      continue;
    }
    auto it = now.find(f.first);
    if (it != now.end() && it->second == f.second) continue;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD put = 0;
    if (h != INVALID_HANDLE_VALUE) {
      WriteFile(h, f.second.data(), (DWORD)f.second.size(), &put, nullptr);
      CloseHandle(h);
    }
  }
}

// The names whose bytes differ, are missing or are new, for a failure message.
inline std::string DescribeImageChanges(const FolderImage& before, const FolderImage& after) {
  std::string out;
  for (const auto& f : before) {
    auto it = after.find(f.first);
    if (it == after.end())
      out += " lost " + f.first;
    else if (it->second != f.second)
      out += " changed " + f.first;
  }
  for (const auto& f : after)
    if (!before.count(f.first)) out += " new " + f.first;
  return out;
}

// What one run of the writer gave: its status and whether the armed fault
// was reached.
struct FaultRun {
  int n;
  int status;
  bool faultHit;
};

// Runs the writer with change 1, 2, ... failing until a run reaches no
// fault; afterFailure is called after every run that reached its fault.
// Returns the number of such runs (the changes the writer makes).
inline int RunWithEachFileChangeFailing(const std::function<int()>& writer,
                                        const std::function<void(const FaultRun&)>& afterFailure, int limit = 5000) {
  for (int n = 1; n <= limit; ++n) {
    FailNthFileChange(n);
    int status = writer();
    bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) return n - 1;
    afterFailure({n, status, hit});
    if (::testing::Test::HasFatalFailure()) return n;
  }
  ADD_FAILURE() << "the writer still reached a fault after " << limit << " runs";
  return limit;
}
