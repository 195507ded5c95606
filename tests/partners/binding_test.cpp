// When InitIAC brings the program's copy of the library into the Windows
// folder, and when it leaves the copy there alone. Both folders are the
// test's own (the library's folder seam); the libraries are small PE
// headers that name their machine, so nothing here loads a real library.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "partners/library_binding.h"
#include "support/temp_folder.h"

namespace {

// Pointer size tells which architecture the test was built for, so the same cases hold in a 32-bit
// and a 64-bit build.
constexpr WORD kOurMachine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
constexpr WORD kOtherMachine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;

// An MZ header pointing at a PE signature and machine, then a marker that
// tells the copies apart.
std::string FakeLibrary(WORD machine, const std::string& marker) {
  // The DOS header is 64 bytes, and the field at offset 60 holds where the PE signature starts. 64
  // puts it right behind the header, so the machine word lands at offsets 68 and 69.
  std::string bytes(64, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[60] = 64;
  // The explicit length keeps both NUL bytes; without it the string would end after "PE".
  bytes += std::string("PE\0\0", 4);
  // Low byte first, as PE files store it: 0x8664 becomes 64 86.
  bytes += (char)(machine & 0xFF);
  bytes += (char)(machine >> 8);
  return bytes + marker;
}

void SetWriteTime(const std::string& path, LONGLONG hoursFromNow) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  // FILETIME counts units of 100 nanoseconds, 36000000000 to the hour, so -24 gives the same time
  // yesterday. The file must exist already, since the open below creates nothing.
  t.QuadPart += hoursFromNow * 36000000000LL;
  FILETIME when = {t.LowPart, t.HighPart};
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(file, nullptr, nullptr, &when);
  CloseHandle(file);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test an empty Windows folder and program folder inside its temporary folder, and
// points the binding at them. Both paths end in a backslash, so file names are appended directly.
class LibraryCopy : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    windows_ = In("Windows\\");
    program_ = In("Program Files\\");
    CreateDirectoryA(windows_.c_str(), nullptr);
    CreateDirectoryA(program_.c_str(), nullptr);
    SetIACLibraryFolders(windows_.c_str(), program_.c_str());
  }
  void TearDown() override {
    // The binding lets go of the test's folders before the base class tears down.
    SetIACLibraryFolders(nullptr, nullptr);
    TempFolderTest::TearDown();
  }
  // A file that cannot be opened reads as "<missing>", so one comparison checks both presence and
  // content. The fake libraries stay well below the 256-byte buffer.
  std::string Read(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buf[256];
    DWORD got = 0;
    ReadFile(h, buf, sizeof buf, &got, nullptr);
    CloseHandle(h);
    return std::string(buf, got);
  }
  void Put(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
    CloseHandle(h);
  }

  std::string windows_, program_;
};

TEST_F(LibraryCopy, TheProgramCopyGoesOnlyOverAMissingOrOlderUnusedCopyOfItsArchitecture) {
  // A window of this class marks the library as in use, so one from a real program would make the
  // cases that expect a copy fail.
  if (FindWindowA("OSKE_32", nullptr)) GTEST_SKIP() << "a program that has the library bound runs meanwhile";
  enum Windows { kNone, kOlder, kNewer };
  const struct Case {
    const char* name;
    Windows windowsCopy;
    WORD windowsMachine, programMachine;
    bool inUse, locked, copied;
  } cases[] = {
      {"none", kNone, kOurMachine, kOurMachine, false, false, true},
      {"older", kOlder, kOurMachine, kOurMachine, false, false, true},
      {"newer", kNewer, kOurMachine, kOurMachine, false, false, false},
      {"older of another architecture", kOlder, kOtherMachine, kOurMachine, false, false, false},
      {"the program's of another architecture", kNone, kOurMachine, kOtherMachine, false, false, false},
      {"older but in use", kOlder, kOurMachine, kOurMachine, true, false, false},
      {"older, copy fails", kOlder, kOurMachine, kOurMachine, false, true, false},
  };
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OSKE_32";
  RegisterClassA(&windowClass);
  const std::string windowsCopy = windows_ + "OSKE_32.DLL", programCopy = program_ + "OSKE_32.DLL";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that kNone really starts without a Windows copy.
    DeleteFileA(windowsCopy.c_str());
    const std::string programBytes = FakeLibrary(c.programMachine, "program's"),
                      windowsBytes = FakeLibrary(c.windowsMachine, "windows'");
    Put(programCopy, programBytes);
    // The program's copy is always a day old. A Windows copy of 48 hours is therefore older, and
    // one of 0 hours newer.
    SetWriteTime(programCopy, -24);
    if (c.windowsCopy != kNone) {
      Put(windowsCopy, windowsBytes);
      SetWriteTime(windowsCopy, c.windowsCopy == kOlder ? -48 : 0);
    }
    HWND running =
        c.inUse ? CreateWindowA("OSKE_32", "OSKE_32", 0, 0, 0, 10, 10, nullptr, nullptr, windowClass.hInstance, nullptr)
                : nullptr;
    // Another process reading the Windows copy, which keeps it from being replaced.
    HANDLE lock =
        c.locked ? CreateFileA(windowsCopy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                 : INVALID_HANDLE_VALUE;

    // A locked file does not change the decision, only its outcome: copying is still chosen, then
    // fails, and the old bytes must remain.
    EXPECT_EQ(DecideLibraryCopy(programCopy.c_str(), windowsCopy.c_str()),
              c.copied || c.locked ? kCopyIntoWindows : kKeepWindowsCopy);
    // None of these headers loads, so binding ends without the library.
    EXPECT_EQ(InitIAC(), kIACLibraryMissing);
    EXPECT_EQ(IsIACBound(), 0);
    EndIAC();

    // The lock and the window must go before the next round: an open handle without delete sharing
    // would block DeleteFileA, and a remaining window would make the next case count as in use.
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    if (running) DestroyWindow(running);
    std::string expected = c.copied ? programBytes : c.windowsCopy == kNone ? "<missing>" : windowsBytes;
    EXPECT_EQ(Read(windowsCopy), expected);
    // Checked in every case, so a failed copy must clean up after itself too.
    EXPECT_EQ(GetFileAttributesA((windowsCopy + ".new").c_str()), INVALID_FILE_ATTRIBUTES) << "no temporary left";
    EXPECT_EQ(Read(programCopy), programBytes);
  }
  UnregisterClassA("OSKE_32", windowClass.hInstance);
}

TEST_F(LibraryCopy, OnlyPEImagesOfThisArchitectureCount) {
  // In "no PE signature" the offset at 60 is zero and leads back to "MZ"; "cut short" ends before
  // that field; "text" lacks even the "MZ".
  const struct {
    const char* name;
    std::string bytes;
    i32 ours;
  } cases[] = {
      {"ours", FakeLibrary(kOurMachine, ""), 1},
      {"another machine", FakeLibrary(kOtherMachine, ""), 0},
      {"no PE signature", std::string("MZ") + std::string(70, '\0'), 0},
      {"cut short", "MZ", 0},
      {"text", std::string(80, 'x'), 0},
  };
  for (const auto& c : cases) {
    Put(In("lib.dll"), c.bytes);
    EXPECT_EQ(IsLibraryForThisArchitecture(In("lib.dll").c_str()), c.ours) << c.name;
  }
  EXPECT_EQ(IsLibraryForThisArchitecture(In("missing.dll").c_str()), 0);
  EXPECT_EQ(IsLibraryForThisArchitecture(windows_.c_str()), 0) << "a folder";
}

}  // namespace
