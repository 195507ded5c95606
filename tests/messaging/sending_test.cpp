// What a sender is told: status codes for targets that do not run, and
// the checks on who a message says it comes from.
#include <memory>

#include "messaging_fixture.h"

using Sending = MessagingTest;

namespace {

BOOL CALLBACK CountHiddenWindow(HWND window, LPARAM count) {
  DWORD pid = 0;
  char className[32] = "";
  GetWindowThreadProcessId(window, &pid);
  GetClassNameA(window, className, sizeof className);
  if (pid == GetCurrentProcessId() && strcmp(className, "OSKE_32") == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// The library's hidden windows that this process holds.
int HiddenWindowsOfThisProcess() {
  int count = 0;
  EnumWindows(CountHiddenWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace

TEST_F(Sending, TargetsThatDoNotRunGetTheirStatusCodes) {
  ASSERT_EQ(Register("TSA1"), 0);
  const std::string text = MakeTestMessage("TSA1", 1, 40);
  EXPECT_EQ(Oske().Send("NONE", text.c_str(), 0, "TEST", 0), 1003);
  // Queuing for an unregistered target is asked for, but nothing stays.
  EXPECT_EQ(Oske().Send("NONE", text.c_str(), 1, "TEST", 0), -1);
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(Oske().Send("NONE", "short", 1, "TEST", 0), -1);
  EXPECT_EQ(Oske().Send(nullptr, text.c_str(), 0, "TEST", 0), -5);
  EXPECT_EQ(Oske().Send("TSA1", nullptr, 0, "TEST", 0), -5);
  EXPECT_EQ(Oske().Send("TSA1", "123456789", 0, "TEST", 0), -1);
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(Oske().AppIsRunning("NONE"), 0);
  EXPECT_EQ(Oske().AppIsRunning(""), 0);
}

TEST_F(Sending, AMessageMayNameOnlyItsOwnProgramAsSender) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(Register("TSB1"), 0);
  ASSERT_EQ(partner.Call("reg PSB1"), "0");
  // The partner claims to be the test program: refused.
  EXPECT_EQ(partner.Call("send TSB1 0 60 1 TSB1"), "-1");
  EXPECT_EQ(partner.Call("send TSB1 0 60 2 NONE"), "-1");
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(partner.Call("send TSB1 0 60 3 PSB1"), "0");
  EXPECT_EQ(FetchWhole("TSB1"), MakeTestMessage("PSB1", 3, 60));
}

TEST_F(Sending, AGreetingRecordsTheSendersFolderOnlyOnce) {
  // Long messages fall back to the folders that programs registered when
  // the message-files folder is missing; here that shows the folder.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string base = std::string(temp) + "oske_greeting\\";
  CreateDirectoryA(base.c_str(), nullptr);
  CreateDirectoryA((base + "SYSTEM").c_str(), nullptr);
  MessageFilesFolderAside messageFolder;
  ASSERT_TRUE(messageFolder.moved());

  ASSERT_EQ(Register("TSC1"), 0);
  ASSERT_EQ(Register("TSC2"), 0);
  std::string hola = "MSSG\vHOLA\vSIGN\vTSC1\vPSIG\vTEST\vXTRA\v\vPATH\v" + base + "PROG.EXE";
  EXPECT_EQ(Oske().Send("TSC2", hola.c_str(), 0, "TEST", 0), 0);
  std::string later = "MSSG\vOKHI\vSIGN\vTSC1\vPSIG\vTEST\vXTRA\v\vPATH\vC:\\ELSEWHERE\\P.EXE";
  EXPECT_EQ(Oske().Send("TSC2", later.c_str(), 0, "TEST", 0), 0);
  const std::string longText = MakeTestMessage("TSC1", 9, 1700);
  EXPECT_EQ(Oske().Send("TSC2", longText.c_str(), 0, "TEST", 0), 0);
  const std::string file = base + "SYSTEM\\OSKE2.MSG";
  EXPECT_EQ(ReadWholeFile(file), longText);
  EXPECT_EQ(FetchWhole("TSC2"), hola);
  EXPECT_EQ(FetchWhole("TSC2"), later);
  EXPECT_EQ(FetchWhole("TSC2"), longText);
  EXPECT_FALSE(FileExists(file));

  RemoveDirectoryA((base + "SYSTEM").c_str());
  RemoveDirectoryA(base.c_str());
}

TEST_F(Sending, ATargetThatIsNotFourCharactersIsRefusedAndReachesNoOne) {
  // A slot keeps four characters of its target: FZZ1X must not reach FZZ1,
  // and a message for FZZ2X registered beside FZZ2 must not go to FZZ2.
  ASSERT_EQ(Register("FZZ1"), 0);
  ASSERT_EQ(Register("FZZ2"), 0);
  ASSERT_EQ(Register("FZZ2X"), -1) << "refused: it could never receive a message";
  const std::string text = MakeTestMessage("FZZ1", 1, 40);
  const std::string longText = MakeTestMessage("FZZ1", 2, 1800);
  const struct {
    const char* target;
    LONG queueIfUnregistered;
    const std::string* text;
  } cases[] = {
      {"FZZ1X", 1, &text},     {"FZZ1X", 1, &longText}, {"FZZ1X", 0, &text}, {"FZZ2X", 0, &text},
      {"FZZ2X", 1, &longText}, {"FZZ", 1, &text},       {"", 1, &text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.queueIfUnregistered));
    EXPECT_EQ(Oske().Send(c.target, c.text->c_str(), c.queueIfUnregistered, "TEST", 0), -1);
    EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(CountMessageFiles(), 0);
  }
  EXPECT_EQ(FetchWhole("FZZ1"), "");
  EXPECT_EQ(FetchWhole("FZZ2"), "");
  // Four characters still go through.
  EXPECT_EQ(Oske().Send("FZZ2", text.c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(FetchWhole("FZZ2"), text);
}

TEST_F(Sending, ATargetWhoseWindowIsGoneIsAnsweredAsOneThatDoesNotRun) {
  // A program that ended without saying goodbye: what was queued for it
  // goes, with its files, and the sender hears what it would hear for a
  // program that never ran, whether the target is woken or never woken,
  // and also when its long message has to look beyond the message-files
  // folder.
  const struct {
    UINT wakeup;
    int earlierLength;  // a message queued while it still ran
    int length;
    LONG queueIfUnregistered;
    bool folderAside;
    LONG expected;
  } cases[] = {
      {kTestWakeup, 2000, 40, 0, false, 1003}, {kTestWakeup, 40, 2000, 1, false, -1},
      {kTestWakeup, 40, 40, 1, false, -1},     {0, 2000, 40, 0, false, 1003},
      {0, 40, 2000, 1, false, -1},             {kTestWakeup, 40, 2000, 0, true, 1003},
  };
  // A live program whose folder takes long messages when the message-files
  // folder is missing.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string base = std::string(temp) + "oske_ended\\";
  CreateDirectoryA(base.c_str(), nullptr);
  CreateDirectoryA((base + "SYSTEM").c_str(), nullptr);
  DeleteFileA((base + "SYSTEM\\OSKE1.MSG").c_str());
  ASSERT_EQ(Register("TSE2", (base + "PROG.EXE").c_str()), 0);
  const int hiddenWindows = HiddenWindowsOfThisProcess();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wakeup) + " " + std::to_string(c.length) + " " +
                 std::to_string(c.queueIfUnregistered) + (c.folderAside ? " aside" : ""));
    HWND target = CreateWindowExA(0, "STATIC", "ended", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(Oske().Register("TSE1", target, "TEST", 0, "TEST", nullptr, nullptr, c.wakeup, 0, 0), 0);
    ASSERT_EQ(Oske().Send("TSE1", MakeTestMessage("-", 1, c.earlierLength).c_str(), 0, "TEST", 0), 0);
    DestroyWindow(target);
    {
      std::unique_ptr<MessageFilesFolderAside> aside;
      if (c.folderAside) {
        aside.reset(new MessageFilesFolderAside);
        ASSERT_TRUE(aside->moved());
      }
      EXPECT_EQ(Oske().Send("TSE1", MakeTestMessage("-", 2, c.length).c_str(), c.queueIfUnregistered, "TEST", 0),
                c.expected);
      EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
    }
    EXPECT_EQ(CountMessageFiles(), 0);
    EXPECT_FALSE(FileExists(base + "SYSTEM\\OSKE1.MSG"));
    EXPECT_EQ(Oske().AppIsRunning("TSE1"), 0);
    // Its program runs on: the library's hidden window for it is closed.
    EXPECT_EQ(HiddenWindowsOfThisProcess(), hiddenWindows);
    Oske().Bye("TSE1");
  }
  RemoveDirectoryA((base + "SYSTEM").c_str());
  RemoveDirectoryA(base.c_str());
}
