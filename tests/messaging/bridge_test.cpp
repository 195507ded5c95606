// The bridge to the 16-bit counterpart, played here by a stand-in window of
// class OSKE_16 in the test process.
#include <set>

#include "messaging_fixture.h"

namespace {

// Both directions use this one message, and wParam selects the request: 2 asks whether a signature
// is running, 3 announces a text in the transfer file.
constexpr UINT kBridge = WM_USER + 1;

// The object outlives a single test, so tests that read it assign a fresh StandIn first.
struct StandIn {
  std::set<std::string> running;
  std::vector<std::string> texts;  // OSKE_16.PAS as it was at each request
  int asks = 0;
} sStandIn;

// Unpacks a signature with its first character in the lowest byte. A zero byte ends it, so short
// signatures come back without padding.
std::string SignatureOf(LPARAM value) {
  std::string text;
  for (int i = 0; i < 4 && ((value >> (8 * i)) & 0xFF); ++i) text.push_back((char)((value >> (8 * i)) & 0xFF));
  return text;
}

// The reverse of SignatureOf: "AB" gives 0x4241, and characters after the fourth are dropped.
// Going through unsigned char keeps a character above 127 from spreading its sign into the higher
// bytes.
LPARAM NumberOf(const char* signature) {
  LPARAM value = 0;
  for (int i = 0; i < 4 && signature[i]; ++i) value |= (LPARAM)(unsigned char)signature[i] << (8 * i);
  return value;
}

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kBridge && wParam == 2) {
    ++sStandIn.asks;
    return sStandIn.running.count(SignatureOf(lParam)) ? 1 : 0;
  }
  if (message == kBridge && wParam == 3) {
    sStandIn.texts.push_back(ReadWholeFile(WindowsFolder() + "OSKE_16.PAS"));
    // The tests expect 777 as the result of the partner's send, which shows that the counterpart's
    // own answer is handed back to the sender.
    return 777;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterStandInClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = StandInProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OSKE_16";
  RegisterClassA(&windowClass);
}

HWND MakeStandIn() {
  RegisterStandInClass();
  return CreateWindowExA(0, "OSKE_16", "OSKE_16", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

// A counterpart that can be found but does not answer: the thread that owns the window sits in a
// wait that handles no messages, so senders run into their time limit.
struct HungStandIn {
  HANDLE created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  HungStandIn() {
    // The event members are initialised before this body runs, so the thread can use them at once.
    // Waiting for created means that tests normally begin with the window in place.
    thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    WaitForSingleObject(created, 5000);
  }
  ~HungStandIn() {
    // The thread has to end before the events are closed, since it waits on one of them and must
    // still destroy its window.
    SetEvent(release);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(created);
    CloseHandle(release);
  }
  // Makes the window, then stops answering until released.
  static DWORD WINAPI Run(LPVOID self) {
    HungStandIn* hung = static_cast<HungStandIn*>(self);
    HWND window = MakeStandIn();
    SetEvent(hung->created);
    WaitForSingleObject(hung->release, 30000);
    // Windows lets only the thread that created a window destroy it, so this cannot move to the
    // destructor.
    DestroyWindow(window);
    return 0;
  }
};

struct FindWindowOf {
  DWORD pid;
  const char* className;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  FindWindowOf* wanted = reinterpret_cast<FindWindowOf*>(param);
  DWORD pid = 0;
  char className[32];
  GetWindowThreadProcessId(window, &pid);
  GetClassNameA(window, className, sizeof className);
  if (pid == wanted->pid && strcmp(className, wanted->className) == 0) {
    wanted->found = window;
    return FALSE;
  }
  return TRUE;
}

// The process id is matched along with the class, because this process can have an OSKE_32 window
// too. Without a match the result is null.
HWND HiddenWindowOf(DWORD pid) {
  FindWindowOf wanted = {pid, "OSKE_32", nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

// Sends a request as the 16-bit side would. -999 means that no answer came within 5 seconds; the
// cast to LONG restores the sign, so a 32-bit -1 compares equal to -1.
LRESULT Ask(HWND window, WPARAM wParam, const char* signature) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(window, kBridge, wParam, NumberOf(signature), SMTO_NORMAL, 5000, &answer)) return -999;
  return (LRESULT)(LONG)answer;
}

}  // namespace

using Bridge16 = MessagingTest;

TEST_F(Bridge16, MessagesForThe16BitSideGoThroughItsTransferFile) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PBA1"), "0");
  HWND standIn = MakeStandIn();
  sStandIn = StandIn();
  sStandIn.running = {"S16A"};
  EXPECT_EQ(partner.Call("running S16A"), "1");
  EXPECT_EQ(partner.Call("running S16B"), "0");
  EXPECT_EQ(partner.Call("send S16A 0 60 4 PBA1"), "777");
  ASSERT_EQ(sStandIn.texts.size(), 1u);
  EXPECT_EQ(sStandIn.texts[0], MakeTestMessage("PBA1", 4, 60));
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);

  // When the transfer file cannot be written the counterpart is not asked.
  const std::string transfer = WindowsFolder() + "OSKE_16.PAS";
  DeleteFileA(transfer.c_str());
  ASSERT_TRUE(CreateDirectoryA(transfer.c_str(), nullptr));
  EXPECT_EQ(partner.Call("send S16A 0 60 5 PBA1"), "1002");
  RemoveDirectoryA(transfer.c_str());
  EXPECT_EQ(sStandIn.texts.size(), 1u);

  // Without the counterpart nothing is written.
  DestroyWindow(standIn);
  EXPECT_EQ(partner.Call("send S16A 0 60 6 PBA1"), "1003");
  EXPECT_EQ(partner.Call("running S16A"), "0");
  EXPECT_FALSE(FileExists(transfer));
}

TEST_F(Bridge16, AHungCounterpartIsGivenUpOn) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PBB1"), "0");
  HungStandIn hung;
  DWORD start = GetTickCount();
  EXPECT_EQ(partner.Call("send S16A 0 60 1 PBB1"), "1003");
  EXPECT_EQ(partner.Call("running S16A"), "0");
  // The limit covers both calls together, since the send and the query each meet the hung window.
  EXPECT_LT(GetTickCount() - start, 12000u);
}

TEST_F(Bridge16, The16BitSideDeliversThroughTheHiddenWindow) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PBC1"), "0");
  HWND hidden = HiddenWindowOf(partner.processId());
  ASSERT_NE(hidden, nullptr);
  char title[64];
  GetWindowTextA(hidden, title, sizeof title);
  EXPECT_EQ(std::string(title).rfind("OSKE_32 ", 0), 0u) << title;

  EXPECT_EQ(Ask(hidden, 2, "PBC1"), 1);
  EXPECT_EQ(Ask(hidden, 2, "NONE"), 0);
  EXPECT_EQ(Ask(hidden, 1, "PBC1"), -1);

  const std::string transfer = WindowsFolder() + "OSKE_32.PAS";
  DeleteFileA(transfer.c_str());
  // A missing file and an empty one give the same 1001; the difference is that the empty one is
  // not removed.
  EXPECT_EQ(Ask(hidden, 3, "PBC1"), 1001);
  WriteWholeFile(transfer, "");
  EXPECT_EQ(Ask(hidden, 3, "PBC1"), 1001);
  EXPECT_TRUE(FileExists(transfer));  // an empty file stays

  const std::string text = MakeTestMessage("S16Z", 8, 2500);
  WriteWholeFile(transfer, text);
  // Delivery uses up the file, so its absence afterwards shows that the text has been taken over.
  EXPECT_EQ(Ask(hidden, 3, "PBC1"), 0);
  EXPECT_FALSE(FileExists(transfer));
  EXPECT_EQ(partner.Call("fetch PBC1 -1"), "1 2500 " + Hex(text + "X"));

  // A text that is too short is refused with -1, and nothing may be left waiting from it.
  WriteWholeFile(transfer, "too short");
  EXPECT_EQ(Ask(hidden, 3, "PBC1"), -1);
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
}

TEST_F(Bridge16, ACounterpartThatStartsAgainIsReachedAtItsNewWindow) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PBD1"), "0");
  sStandIn = StandIn();
  sStandIn.running = {"S16A"};
  const std::string transfer = WindowsFolder() + "OSKE_16.PAS";
  HWND first = MakeStandIn();
  EXPECT_EQ(partner.Call("running S16A"), "1");
  DestroyWindow(first);
  HWND second = MakeStandIn();
  ASSERT_NE(second, nullptr);
  // The answer has to come from the second window; a handle remembered from the first call belongs
  // to a window that no longer exists.
  EXPECT_EQ(partner.Call("running S16A"), "1");
  EXPECT_EQ(partner.Call("send S16A 0 60 7 PBD1"), "777");
  ASSERT_EQ(sStandIn.texts.size(), 1u);
  EXPECT_EQ(sStandIn.texts[0], MakeTestMessage("PBD1", 7, 60));
  DeleteFileA(transfer.c_str());
  // Gone for good: the window it was last reached at is not taken for it.
  DestroyWindow(second);
  EXPECT_EQ(partner.Call("send S16A 0 60 8 PBD1"), "1003");
  EXPECT_EQ(partner.Call("running S16A"), "0");
  EXPECT_FALSE(FileExists(transfer));
  EXPECT_EQ(sStandIn.texts.size(), 1u);
}

TEST_F(Bridge16, TheTablesStayFreeWhileACounterpartIsWaitedFor) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PBE1"), "0");
  ASSERT_EQ(Register("TBE1"), 0);
  HungStandIn hung;
  // The partner waits up to its time limit for the counterpart to answer.
  partner.Post("send S16A 0 60 1 PBE1");
  // Gives the partner time to reach its wait, so that the calls below really overlap with it.
  Sleep(400);
  const std::string text = MakeTestMessage("TBE1", 2, 40);
  DWORD start = GetTickCount();
  EXPECT_EQ(Oske().Send("PBE1", text.c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(Oske().Peek(0, "PBE1", nullptr, 0, 0), 40);
  // Send and Peek together finish within a second while the partner is still waiting, so it cannot
  // be holding the tables during that wait. Its own result, 1003, is collected afterwards.
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_EQ(partner.Answer(), "1003");
  EXPECT_EQ(partner.Call("fetch PBE1 -1"), "1 40 " + Hex(text + "X"));
}
