// The test process takes part in the scenarios as one program: it loads
// OSKE_32.dll itself, owns windows, registers and sends; partner processes
// are the others.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "oske_binding.h"
#include "partner_process.h"
#include "test_messages.h"

// The library as loaded by the test process.
const OskeApi& Oske();

// A top-level window of the test process that counts its wake-ups.
class TestWindow {
 public:
  TestWindow();
  ~TestWindow();
  HWND handle() const { return window_; }
  // Wake-ups received since the last call.
  int TakeWakes();
  // The WM_COMMAND ids received, oldest first.
  std::vector<int> TakeCommands();

 private:
  HWND window_ = nullptr;
};

class MessagingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the signature with the test window; OEBye follows at the end.
  LONG Register(const char* signature, const char* folder = nullptr);
  // Takes the signature's next message whole ("" when none).
  std::string FetchWhole(const char* signature);
  std::string Hex(const std::string& text) { return ToHex(text.data(), text.size()); }

  TestWindow window_;
  std::vector<std::string> signatures_;
};

std::string MessageFilesFolder();
std::string MessageFilePath(int slot);
bool FileExists(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
std::string WindowsFolder();
// The number of OSKE*.MSG files in the message-files folder.
int CountMessageFiles();
// Moves the message-files folder aside for its life, so that long messages
// fall back to the registered folders; moved() tells whether it worked.
class MessageFilesFolderAside {
 public:
  MessageFilesFolderAside();
  ~MessageFilesFolderAside();
  bool moved() const { return moved_; }

 private:
  std::string folder_, aside_;
  bool moved_ = false;
};
// Splits a partner's answer at blanks.
std::vector<std::string> Words(const std::string& line);
