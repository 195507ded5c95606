// Test helpers of the store: hand-built record bytes, a temporary folder,
// and a file opened as a buffered file the way the cache would open it.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/files/buffered_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/memory/memory.h"

// Big-endian writers over a byte vector, so that fixtures spell out the
// stored layout field by field.
struct Bytes {
  std::vector<uint8_t> b;
  explicit Bytes(size_t n = 0) : b(n, 0) {}
  void Grow(size_t end) {
    if (b.size() < end) b.resize(end, 0);
  }
  Bytes& Put32(size_t at, uint32_t v) {
    Grow(at + 4);
    b[at] = (uint8_t)(v >> 24);
    b[at + 1] = (uint8_t)(v >> 16);
    b[at + 2] = (uint8_t)(v >> 8);
    b[at + 3] = (uint8_t)v;
    return *this;
  }
  Bytes& Put16(size_t at, uint16_t v) {
    Grow(at + 2);
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
    return *this;
  }
  Bytes& Put8(size_t at, uint8_t v) {
    Grow(at + 1);
    b[at] = v;
    return *this;
  }
  Bytes& PutText(size_t at, const std::string& s) {
    Grow(at + s.size());
    for (size_t i = 0; i < s.size(); ++i) b[at + i] = (uint8_t)s[i];
    return *this;
  }
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    path_ =
        std::string(base) + "vldstore" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TempFolder() {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path_ + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((path_ + fd.cFileName).c_str());
      } while (FindNextFileA(h, &fd));
      FindClose(h);
    }
    RemoveDirectoryA(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

  void Write(const std::string& name, const std::vector<uint8_t>& data) const {
    HANDLE h = CreateFileA(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    if (!data.empty()) WriteFile(h, data.data(), (DWORD)data.size(), &done, nullptr);
    CloseHandle(h);
  }
  std::vector<uint8_t> Read(const std::string& name) const {
    std::vector<uint8_t> data;
    HANDLE h = CreateFileA(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    DWORD size = GetFileSize(h, nullptr), done = 0;
    data.resize(size);
    if (size) ReadFile(h, data.data(), size, &done, nullptr);
    CloseHandle(h);
    return data;
  }

 private:
  std::string path_;
};

// Memory and folder services set up once per test; a file of given bytes
// opened as a buffered file (1024-byte window, as the object accessors'
// callers open theirs).
class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = false;
    if (!ready) {
      ASSERT_EQ(InitWindowsHandles(), 0);
      ASSERT_EQ(InitDirectoryTable(), 0);
      ready = true;
    }
  }
  void TearDown() override { Close(); }

  void Open(const std::vector<uint8_t>& data, i32 bufferSize = 1024) {
    Close();
    folder_.Write(name_, data);
    ASSERT_EQ(FSOpenBuf(0, 0, folder_.File(name_).c_str(), &file_, bufferSize, 0), 0);
    open_ = true;
  }
  void Close() {
    if (open_) FSCloseBuf(&file_);
    open_ = false;
  }
  // Closes the file (writing back) and returns its bytes.
  std::vector<uint8_t> Contents() {
    Close();
    return folder_.Read(name_);
  }

  BufferedFile* file() { return &file_; }
  TempFolder folder_;
  std::string name_ = "LAYER.OBJ";
  BufferedFile file_ = {};
  bool open_ = false;
};
