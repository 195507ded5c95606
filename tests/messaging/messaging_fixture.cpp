/*
 * Gives the messaging tests their shared ground: the library loaded once for the process, a window
 * that records what it receives, and helpers for the message files on disk. Each test starts by
 * checking that the library is loaded and the message table is empty, and ends by signing off the
 * signatures it registered. The window procedure writes to counters at file level, which the
 * window object hands out and resets. The file helpers look straight into the folder under the
 * Windows directory, so tests can compare the library's answers with what is really stored.
 */
#include "messaging_fixture.h"

#include "box_watcher.h"

namespace {

// A window procedure has no object to write to, so these belong to all test windows together; two
// windows alive at once would share their counts. A posted message is counted only when the
// thread's message loop dispatches it.
int sWakes = 0;
std::vector<int> sCommands;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTestWakeup) {
    ++sWakes;
    return 0;
  }
  if (message == WM_COMMAND) {
    sCommands.push_back((int)LOWORD(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

const OskeApi& Oske() {
  static OskeApi api;
  static bool loaded = false;
  if (!loaded) {
    // Set before the attempt, so a failed load is reported once and not tried again by later
    // calls.
    loaded = true;
    if (!api.Load((TestFolder() + "OSKE_32.dll").c_str())) ADD_FAILURE() << "OSKE_32.dll did not load";
    StartBoxWatcher();
  }
  return api;
}

TestWindow::TestWindow() {
  static bool registered = false;
  // A class name can be registered only once in a process, while each test creates a new window.
  if (!registered) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OskeTestWindow";
    RegisterClassA(&windowClass);
    registered = true;
  }
  window_ = CreateWindowExA(0, "OskeTestWindow", "OSKE test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  // The counters outlive the window of the test before, so each new window starts them afresh.
  sWakes = 0;
  sCommands.clear();
}

TestWindow::~TestWindow() { DestroyWindow(window_); }

int TestWindow::TakeWakes() {
  int wakes = sWakes;
  sWakes = 0;
  return wakes;
}

std::vector<int> TestWindow::TakeCommands() {
  std::vector<int> commands;
  commands.swap(sCommands);
  return commands;
}

void MessagingTest::SetUp() {
  // A failure here skips the test body. TearDown still runs, but no signature has been noted yet,
  // so it calls nothing through the null pointers.
  ASSERT_NE(Oske().module, nullptr);
  // Programs of earlier tests have ended: a prune takes them away.
  Oske().AppIsRunning("NONE");
  ASSERT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0) << "messages left by an earlier test";
  TakeAnsweredBoxes();
}

void MessagingTest::TearDown() {
  // The window is a member and is destroyed only after TearDown, so each signature signs off while
  // its window still exists.
  for (const std::string& signature : signatures_) Oske().Bye(signature.c_str());
}

LONG MessagingTest::Register(const char* signature, const char* folder) {
  // Noted before the result is known, so a refused registration is signed off too.
  signatures_.push_back(signature);
  return Oske().RegisterWindow(signature, window_.handle(), folder, kTestWakeup);
}

std::string MessagingTest::FetchWhole(const char* signature) {
  LONG length = Oske().GetNextMessageLength(signature);
  // One byte more than the length passed on: the library writes exactly that many characters and
  // adds no terminator. With nothing queued the length is 0 and the buffer still has a byte to
  // point at.
  std::string text(length + 1, '\0');
  if (!Oske().GetNextMessage(signature, &text[0], length)) return "";
  text.resize(length);
  return text;
}

std::string WindowsFolder() {
  char folder[MAX_PATH];
  GetWindowsDirectoryA(folder, MAX_PATH);
  std::string text(folder);
  // Windows ends the path with a backslash only when it is a drive's root.
  if (text.back() != '\\') text += "\\";
  return text;
}

std::string MessageFilesFolder() { return WindowsFolder() + "OSKE_32_MessageFiles\\"; }

std::string MessageFilePath(int slot) { return MessageFilesFolder() + "OSKE" + std::to_string(slot) + ".MSG"; }

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A missing file and an empty one both give ""; FileExists tells them apart.
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(file, &bytes[0], (DWORD)bytes.size(), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  // An existing file is cut to nothing first, so empty bytes leave a file of length zero.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
  CloseHandle(file);
}

int CountMessageFiles() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((MessageFilesFolder() + "OSKE*.MSG").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  // The search has already delivered its first match, so counting comes before asking for the
  // next.
  do ++count;
  while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

MessageFilesFolderAside::MessageFilesFolderAside()
    : folder_(MessageFilesFolder().substr(0, MessageFilesFolder().size() - 1)), aside_(folder_ + ".aside") {
  moved_ = MoveFileA(folder_.c_str(), aside_.c_str()) != 0;
}

MessageFilesFolderAside::~MessageFilesFolderAside() {
  if (moved_) MoveFileA(aside_.c_str(), folder_.c_str());
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    // The last word has no blank after it. Two blanks in a row give an empty word between them,
    // while one at the end adds none.
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}
