// A long message's file is the whole text or nothing: with each change of
// the disk failing in turn, the sender is refused with a status and the
// receiver finds no file, nor a half-written sibling.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "messaging/file_faults.h"
#include "messaging/message_files.h"

namespace {

std::string ReadWhole(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
  CloseHandle(h);
  return out;
}

TEST(MessageFileFaults, AFailedWriteRefusesTheMessageAndLeavesNoFile) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string path = std::string(temp) + "OSKE_FAULT" + std::to_string(GetCurrentProcessId()) + ".MSG";
  // Three slices of the library's chunked write, so each write can fail.
  std::string text(2 * kWriteSlice + 17, 'x');
  for (size_t i = 0; i < text.size(); i += 97) text[i] = (char)('a' + i % 26);
  int failures = 0;
  for (int n = 1; n < 20; ++n) {
    DeleteFileA(path.c_str());
    FailNthMessageFileChange(n);
    int status = WriteTextFile(text.c_str(), (DWORD)text.size(), path.c_str());
    bool hit = MessageFileFaultHit() != 0;
    FailNthMessageFileChange(0);
    if (!hit) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ReadWhole(path), text);
      break;
    }
    ++failures;
    EXPECT_NE(status, 0) << "change " << n;
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "change " << n;
    EXPECT_EQ(GetFileAttributesA((path + "~").c_str()), INVALID_FILE_ATTRIBUTES) << "change " << n;
  }
  // The create and the three slices.
  EXPECT_EQ(failures, 4);
  DeleteFileA(path.c_str());
}

}  // namespace
