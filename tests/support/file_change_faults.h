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

// The files of after (under root) that differ from before, are new or are
// gone, and that none of the boxes' texts names by its full path: what a
// failed writer left behind without telling the user.
inline std::string DescribeUntoldChanges(const std::string& root, const FolderImage& before, const FolderImage& after,
                                         const std::string& boxes) {
  std::string out;
  auto untold = [&](const std::string& name) {
    if (boxes.find(root + name) == std::string::npos) out += " " + name;
  };
  for (const auto& f : after) {
    auto it = before.find(f.first);
    if (it == before.end() || it->second != f.second) untold(f.first);
  }
  for (const auto& f : before)
    if (!after.count(f.first)) untold(f.first);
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
// Returns the number of such runs (the changes the writer makes). prepare
// makes the state a writer starts from before each run, with no fault
// armed, so only the writer's own changes are counted.
inline int RunWithFileChangesFailing(void (*arm)(i32), const std::function<void()>& prepare,
                                     const std::function<int()>& writer,
                                     const std::function<void(const FaultRun&)>& afterFailure, int limit) {
  for (int n = 1; n <= limit; ++n) {
    prepare();
    if (::testing::Test::HasFatalFailure()) return n;
    arm(n);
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

inline int RunWithEachFileChangeFailing(const std::function<void()>& prepare, const std::function<int()>& writer,
                                        const std::function<void(const FaultRun&)>& afterFailure, int limit = 5000) {
  return RunWithFileChangesFailing(&FailNthFileChange, prepare, writer, afterFailure, limit);
}

// As above, but in run N change N and every later one fail, as on a disk
// that has filled up: the writer's clean-up fails too, and what it cannot
// take back must at least be told.
inline int RunWithFileChangesFailingFrom(const std::function<void()>& prepare, const std::function<int()>& writer,
                                         const std::function<void(const FaultRun&)>& afterFailure,
                                         int limit = 5000) {
  return RunWithFileChangesFailing(&FailFileChangesFrom, prepare, writer, afterFailure, limit);
}

inline int RunWithEachFileChangeFailing(const std::function<int()>& writer,
                                        const std::function<void(const FaultRun&)>& afterFailure, int limit = 5000) {
  return RunWithEachFileChangeFailing([] {}, writer, afterFailure, limit);
}

inline uint32_t ImageBE32(const std::string& bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  const unsigned char* p = (const unsigned char*)bytes.data() + at;
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// What is wrong with the layer files of a folder image, "" when nothing:
// each .LYR's object count equals its .SUM's live records, and every live
// record points at a whole object of the .OBJ.
inline std::string DescribeLayerFileFaults(const FolderImage& image) {
  std::string out;
  for (const auto& f : image) {
    const std::string& name = f.first;
    if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".LYR") != 0) continue;
    const std::string base = name.substr(0, name.size() - 4);
    auto sum = image.find(base + ".SUM"), obj = image.find(base + ".OBJ");
    if (sum == image.end() || obj == image.end()) {
      out += " " + name + " without its .SUM or .OBJ";
      continue;
    }
    if (sum->second.size() % 32) out += " " + base + ".SUM cut short";
    uint32_t live = 0;
    for (size_t at = 0; at + 32 <= sum->second.size(); at += 32) {
      int32_t position = (int32_t)ImageBE32(sum->second, at);
      if (position < 0) continue;
      ++live;
      int64_t length = (int32_t)ImageBE32(obj->second, (size_t)position);
      if ((size_t)position + 4 > obj->second.size() || length < 0 ||
          (int64_t)position + 4 + length > (int64_t)obj->second.size())
        out += " " + base + ".SUM record " + std::to_string(at / 32) + " points past the .OBJ";
    }
    uint32_t counted = ImageBE32(f.second, 48);
    if (counted != live)
      out += " " + name + " counts " + std::to_string(counted) + " against " + std::to_string(live) + " live";
  }
  return out;
}
