// Killed at any moment: a writer run in a process of its own, the disk
// frozen from its Nth change on (nothing after it lands), the process ended
// at once without clean-up or shutdown, as a crash or a power cut ends it;
// then the start-up's loading of the maps in another new process. The test
// executable runs itself again for both, running one DISABLED_ test of its
// own with the variable kCrashChildVariable telling it what to do, and
// compares the folder's images: the checks below say what a start must
// find after any crash.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/file_change_faults.h"

constexpr const char* kCrashChildVariable = "VELDRAN_CRASH_CHILD";

// The value the parent gave this process ("" in an ordinary run).
inline std::string CrashChildValue() {
  char value[2048];
  DWORD n = GetEnvironmentVariableA(kCrashChildVariable, value, sizeof value);
  return n && n < sizeof value ? std::string(value, n) : std::string();
}

// Runs this executable again with only the named test (a DISABLED_ one),
// the variable set to value. Its exit code; -1 when it did not start, -2
// when it did not end within the time.
inline int RunTestChild(const std::string& test, const std::string& value, DWORD timeoutMs = 120000) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  SetEnvironmentVariableA(kCrashChildVariable, value.c_str());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  // The child's own report goes nowhere: the parent reads its files.
  si.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION pi = {};
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kCrashChildVariable, nullptr);
  if (!started) return -1;
  DWORD code = (DWORD)-2;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 9);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return (int)code;
}

// Starts this executable again as RunTestChild does, without waiting: the
// caller ends it (KillTestChild) as a kill from outside would.
inline PROCESS_INFORMATION StartTestChild(const std::string& test, const std::string& value) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  SetEnvironmentVariableA(kCrashChildVariable, value.c_str());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) pi = {};
  SetEnvironmentVariableA(kCrashChildVariable, nullptr);
  return pi;
}

// Ends the child at once (if it still runs) and waits for it to be gone.
inline void KillTestChild(PROCESS_INFORMATION* pi) {
  if (!pi->hProcess) return;
  TerminateProcess(pi->hProcess, 9);
  WaitForSingleObject(pi->hProcess, 60000);
  CloseHandle(pi->hThread);
  CloseHandle(pi->hProcess);
  *pi = {};
}

// Ends this process now, as a crash does: no destructor, no buffered file
// written back, no shutdown step.
[[noreturn]] inline void EndLikeACrash(int code) {
  TerminateProcess(GetCurrentProcess(), (UINT)code);
  for (;;) Sleep(1000);
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD put = 0;
  if (h == INVALID_HANDLE_VALUE) return;
  WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr);
  FlushFileBuffers(h);
  CloseHandle(h);
}

inline std::string ReadTextFile(const std::string& path) {
  std::string text;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
  CloseHandle(h);
  return text;
}

// The layer files of an image by base ("MAPA\\ROADS"), those with a .SUM.
inline std::vector<std::string> LayerFileBases(const FolderImage& image) {
  std::vector<std::string> bases;
  for (const auto& f : image) {
    const std::string& name = f.first;
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".SUM") == 0)
      bases.push_back(name.substr(0, name.size() - 4));
  }
  return bases;
}

// Each live summary record whose rectangle or ID is not the object's own
// (the object's ID at byte 26 of its record, its rectangle at 34; the
// record's rectangle at 4, its ID at 20).
inline std::string DescribeRecordMismatches(const FolderImage& image) {
  std::string out;
  for (const std::string& base : LayerFileBases(image)) {
    auto obj = image.find(base + ".OBJ");
    if (obj == image.end()) continue;
    const std::string& sum = image.at(base + ".SUM");
    for (size_t at = 0; at + 32 <= sum.size(); at += 32) {
      int32_t position = (int32_t)ImageBE32(sum, at);
      if (position < 0) continue;
      if ((size_t)position + 50 > obj->second.size()) {
        out += " " + base + " record " + std::to_string(at / 32) + " points past the .OBJ";
        continue;
      }
      if (sum.compare(at + 4, 16, obj->second, (size_t)position + 34, 16) != 0)
        out += " " + base + " record " + std::to_string(at / 32) + " has another rectangle than its object";
      if (sum.compare(at + 20, 8, obj->second, (size_t)position + 26, 8) != 0)
        out += " " + base + " record " + std::to_string(at / 32) + " has another ID than its object";
    }
  }
  return out;
}

// Every live object by its ID (16 hex digits), with the layer files that
// hold a live record of it: an object lost, doubled or in two maps shows.
inline std::map<std::string, std::multiset<std::string>> LiveObjectPlaces(const FolderImage& image) {
  std::map<std::string, std::multiset<std::string>> places;
  for (const std::string& base : LayerFileBases(image)) {
    const std::string& sum = image.at(base + ".SUM");
    for (size_t at = 0; at + 32 <= sum.size(); at += 32) {
      if ((int32_t)ImageBE32(sum, at) < 0) continue;
      char id[20];
      snprintf(id, sizeof id, "%08X%08X", ImageBE32(sum, at + 20), ImageBE32(sum, at + 24));
      places[id].insert(base);
    }
  }
  return places;
}

inline std::string DescribePlaces(const std::map<std::string, std::multiset<std::string>>& places) {
  std::string out;
  for (const auto& p : places) {
    out += " " + p.first + ":";
    for (const std::string& base : p.second) out += " " + base;
  }
  return out;
}

// The files of image that neither of the two others holds: what a stopped
// writer or the start left behind.
inline std::string DescribeLeftovers(const FolderImage& image, const FolderImage& one, const FolderImage& other) {
  std::string out;
  for (const auto& f : image)
    if (!one.count(f.first) && !other.count(f.first)) out += " " + f.first;
  return out;
}

// The program's own leftovers a start removes without a word, since
// nothing depends on them: a replacement's temporary ("vw", hex digits,
// ".tmp") and a batch log that holds nothing ("ED....VLG").
inline bool IsQuietLeftover(const std::string& name, const std::string& bytes) {
  std::string base = name.substr(name.rfind('\\') == std::string::npos ? 0 : name.rfind('\\') + 1);
  if (base.size() > 6 && _strnicmp(base.c_str(), "vw", 2) == 0 && _stricmp(base.c_str() + base.size() - 4, ".tmp") == 0)
    return true;
  return base.size() > 6 && _strnicmp(base.c_str(), "ED", 2) == 0 &&
         _stricmp(base.c_str() + base.size() - 4, ".VLG") == 0 && bytes.find("\r\n", bytes.find("\r\n") + 1) == std::string::npos;
}

// The image without the quiet leftovers.
inline FolderImage WithoutQuietLeftovers(const FolderImage& image) {
  FolderImage out;
  for (const auto& f : image)
    if (!IsQuietLeftover(f.first, f.second)) out.insert(f);
  return out;
}

// Each .LYR of image whose bounds leave out an object its .SUM places (a
// drawing would pass over it), and each .LYR the start rewrote (its bytes
// other than in crashed) whose bounds are not the union of its live placed
// records' rectangles (the record's at byte 4; an alias's rectangle is all
// zero and places nothing). Bounds at byte 32 of the .LYR.
inline std::string DescribeLayerFileBounds(const FolderImage& image, const FolderImage& crashed) {
  std::string out;
  for (const auto& f : image) {
    const std::string& name = f.first;
    if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".LYR") != 0 || f.second.size() < 52) continue;
    auto sum = image.find(name.substr(0, name.size() - 4) + ".SUM");
    if (sum == image.end()) continue;
    const int32_t kEmpty[4] = {360000000, 180000000, 0, 0};
    int32_t u[4] = {kEmpty[0], kEmpty[1], kEmpty[2], kEmpty[3]};
    for (size_t at = 0; at + 32 <= sum->second.size(); at += 32) {
      if ((int32_t)ImageBE32(sum->second, at) < 0) continue;
      int32_t r[4];
      for (int i = 0; i < 4; ++i) r[i] = (int32_t)ImageBE32(sum->second, at + 4 + 4 * i);
      if (!r[0] && !r[1] && !r[2] && !r[3]) continue;
      for (int i = 0; i < 2; ++i) u[i] = r[i] < u[i] ? r[i] : u[i];
      for (int i = 2; i < 4; ++i) u[i] = r[i] > u[i] ? r[i] : u[i];
    }
    int32_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = (int32_t)ImageBE32(f.second, 32 + 4 * i);
    auto text = [](const int32_t* r) {
      char t[80];
      snprintf(t, sizeof t, "(%ld %ld %ld %ld)", (long)r[0], (long)r[1], (long)r[2], (long)r[3]);
      return std::string(t);
    };
    const bool placesSome = u[0] <= u[2];
    if (placesSome && (u[0] < b[0] || u[1] < b[1] || u[2] > b[2] || u[3] > b[3]))
      out += " " + name + " bounds " + text(b) + " leave out objects in " + text(u);
    auto was = crashed.find(name);
    const bool rewritten = was == crashed.end() || was->second != f.second;
    if (rewritten && memcmp(b, u, sizeof b) != 0)
      out += " " + name + " rewritten with bounds " + text(b) + " where its objects span " + text(u);
  }
  return out;
}
