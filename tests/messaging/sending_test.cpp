// What a sender is told: status codes for targets that do not run, and
// the checks on who a message says it comes from.
#include "messaging_fixture.h"

using Sending = MessagingTest;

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
  struct FolderAside {
    std::string folder = MessageFilesFolder().substr(0, MessageFilesFolder().size() - 1);
    std::string aside = folder + ".aside";
    bool moved = MoveFileA(folder.c_str(), aside.c_str()) != 0;
    ~FolderAside() {
      if (moved) MoveFileA(aside.c_str(), folder.c_str());
    }
  } messageFolder;
  ASSERT_TRUE(messageFolder.moved);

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
