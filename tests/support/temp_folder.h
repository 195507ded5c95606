// A fresh folder under the Wine temp path for each test, registered in the
// directory table and removed with everything in it afterwards.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"

// Empties the folder depth first, because RemoveDirectoryA takes only an empty one. The path must
// end in a backslash, since the pattern and the names are joined straight to it. For a folder that
// does not exist the search fails, the removal fails unnoticed, and nothing else happens.
inline void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = dir + name;
      // A read-only file would refuse DeleteFileA. The folder test below uses the attributes the
      // search returned, so this change does not affect it.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &fd));
    // The search is closed first, since an open one can keep the folder from going away.
    FindClose(h);
  }
  RemoveDirectoryA(dir.c_str());
}

// Copies every file and folder of from (ending in a backslash) into to.
inline void CopyTree(const std::string& from, const std::string& to) {
  // Makes one level only, so the parent of the target must exist. An existing target is kept and
  // merged into.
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
      // FALSE lets the copy replace a file of the same name.
      CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    }
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

// The sample map folder the build wrote beside the tests folder.
inline std::string BuiltSampleFolder() {
  // For D:\out\tests\all.exe the two cuts leave D:\out\tests and then D:\out, and the result is
  // D:\out\sample\.
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  path = path.substr(0, path.rfind('\\'));  // tests
  path = path.substr(0, path.rfind('\\'));  // the build folder
  return path + "\\sample\\";
}

// A derived fixture that overrides SetUp or TearDown must call these too, or it has no folder, no
// directory ID and no check for files left open.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the table is set up once per process and the result is remembered: one failure
    // fails the later tests as well.
    static bool tableReady = InitDirectoryTable() == 0;
    ASSERT_TRUE(tableReady);
    static int serial = 0;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process ID keeps runs side by side apart, the serial the tests of one run: the second
    // test of process 1234 gets vtest1234_2.
    path_ = std::string(temp) + "vtest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
    // A process ID can come round again, and CreateDirectoryA would fail on a folder left behind
    // by an earlier run.
    RemoveTree(path_);
    ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
    ASSERT_EQ(GetIDFromDirectory(&dir_, path_.c_str(), 1), 1);
    // A baseline rather than zero, so that files already open are not blamed on this test.
    openAtStart_ = CountOpenFiles();
  }
  void TearDown() override {
    // EXPECT rather than ASSERT, so the folder is removed even when the count is wrong.
    EXPECT_EQ(CountOpenFiles(), openAtStart_) << "a file was left open";
    RemoveTree(path_);
  }

  // The folder's path with its trailing backslash, and a path inside it.
  const std::string& Folder() const { return path_; }
  std::string In(const std::string& name) const { return path_ + name; }
  DirRef Dir() const { return dir_; }

  // A failed ASSERT here leaves only this helper; the calling test runs on.
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    HANDLE h = CreateFileA(In(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    DWORD put = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
    CloseHandle(h);
  }
  // Sharing for reading and writing lets a test read a file that is still open elsewhere. Any
  // failure to open gives the marker text, while an empty file gives an empty string.
  std::string ReadRaw(const std::string& name) const {
    HANDLE h = CreateFileA(In(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(h);
    return out;
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteRaw(name, std::string(bytes.begin(), bytes.end()));
  }
  // The file's bytes; none when it cannot be read.
  std::vector<uint8_t> ReadBytes(const std::string& name) const {
    // Without the Exists check the marker text of ReadRaw would come back as if it were the file's
    // bytes.
    std::string raw = Exists(name) ? ReadRaw(name) : std::string();
    return std::vector<uint8_t>(raw.begin(), raw.end());
  }
  // True for a folder as well as a file.
  bool Exists(const std::string& name) const { return GetFileAttributesA(In(name).c_str()) != INVALID_FILE_ATTRIBUTES; }
  // The names in the folder, sorted, without "." and "..".
  std::vector<std::string> Listing(const std::string& sub = "") const {
    // A sub folder must be given with its trailing backslash, since the asterisk follows it
    // directly.
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path_ + sub + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      std::string n = fd.cFileName;
      if (n != "." && n != "..") names.push_back(n);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
  DirRef dir_ = -1;
  int openAtStart_ = 0;
};
