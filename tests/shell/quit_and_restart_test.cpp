// Whole runs that end by File > Exit, and a second start over what the
// first one saved: the Legend left shown and a partner's first request.
#include <gtest/gtest.h>

#include <string>

#include "partners/fake_library.h"
#include "partners/friend_list.h"
#include "partners/incoming_queue.h"
#include "program_run_fixture.h"
#include "resources/resource.h"
#include "shell/shell_state.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/sample_folder.h"
#include "support/temp_folder.h"

namespace {

// The boxes of a run but the symbol-font notice, which depends on the
// fonts of the machine the test runs on.
std::string BoxesButFontNotice(const AlertScript& script) {
  std::string all;
  for (const ShownAlert& b : script.boxes) {
    if (b.text.find("VELDRAN font is not installed") != std::string::npos) continue;
    all += (all.empty() ? "" : "|") + b.text;
  }
  return all;
}

struct ExitSeen {
  bool aliveAfterUserMessage = false;
  bool quittingAfterUserMessage = true;
  bool forcedEnd = false;
} gExitSeen;

// A WM_USER from anyone is no quit request; File > Exit is.
void CALLBACK SendOutsideQuit(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageA(MainWindow, WM_USER, 0, 0);
}
void CALLBACK ChooseExit(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  gExitSeen.aliveAfterUserMessage = IsWindow(MainWindow) != 0;
  gExitSeen.quittingAfterUserMessage = IsQuitting() != 0;
  PostMessageA(MainWindow, WM_COMMAND, kCmdExit, 0);
}
// Should Exit do nothing, the run is ended without its shutdown steps.
void CALLBACK EndAfterAll(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (MainWindow && IsWindow(MainWindow)) {
    gExitSeen.forcedEnd = true;
    DestroyWindow(MainWindow);
  }
}

TEST_F(StartUp, ExitQuitsWithoutTheQuestionAndAnOutsideUserMessageDoesNot) {
  partners_.closeAfterHola = false;
  gExitSeen = ExitSeen();
  AlertScript script;  // an exit question would fail the test: none is scripted
  SetTimer(nullptr, 0, 200, SendOutsideQuit);
  SetTimer(nullptr, 0, 600, ChooseExit);
  UINT_PTR closer = SetTimer(nullptr, 0, 4000, EndAfterAll);
  EXPECT_EQ(Run(""), 0);
  KillTimer(nullptr, closer);
  EXPECT_TRUE(gExitSeen.aliveAfterUserMessage);
  EXPECT_FALSE(gExitSeen.quittingAfterUserMessage);
  EXPECT_FALSE(gExitSeen.forcedEnd) << "Exit did nothing";
  EXPECT_TRUE(script.dialogs.empty()) << "Exit asks nothing: " << script.dialogs[0].title;
  EXPECT_EQ(Calls(), "InitIAC VLD1,HOLA,BYE ,EndIAC");
  EXPECT_NE(std::string(GetStartupSteps()).find("MessageLoop,CommonShutdown,BYE ,EndIAC"), std::string::npos)
      << GetStartupSteps();
  EXPECT_TRUE(Exists("SETTING2.VDN"));
  EXPECT_EQ(BoxesButFontNotice(script), "");
}

struct RestartSeen {
  bool legendVisible = false;
  i32 legendShown = 0;
  std::string reply;
  i32 userCollection = -1;
} gRestartSeen;

void CALLBACK ShowLegendAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SendMessageA(MainWindow, WM_COMMAND, kCmdLegendShow, 0);  // View > Legend > Show
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

// A partner's first request of the run, answered through a stand-in library.
void CALLBACK LookAskAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND legend = ChildWindows[kLegendBoxId];
  gRestartSeen.legendVisible = legend && IsWindowVisible(legend);
  gRestartSeen.legendShown = gSettings.LegendShown;
  // The stand-in partner calls read no FRIENDS folder; the real ones make the list.
  bool madeList = !FriendList && CreateFriendList() == 0;
  {
    FakeLibrary library;
    library.running.insert("PART");
    std::string text = Request("SRCH", "PART", "",
                               {{"FUNC", "NAMESTARTS"}, {"NAME", "Kansas"}, {"LYRS", ""}, {"MAPS", "SEARCHALLMAPS"}});
    Handle message = MyNewHandle((i32)text.size() + 1);
    memcpy(*message, text.c_str(), text.size() + 1);
    EnqueueIACMessage(message);
    ProcessIACQueue();
    for (const SentMessage& m : library.sent)
      if (m.target == "PART") gRestartSeen.reply = Shown(m.text);
  }
  if (madeList) DisposeFriendList();
  gRestartSeen.userCollection = CountCollectedObjects();
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

TEST_F(StartUp, RestartWithTheLegendShownAsksNothingAndAnswersAPartnersFirstSearch) {
  std::string sample = BuiltSampleFolder();
  if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map at " << sample;
  CopyTree(sample, folder_);
  partners_.closeAfterHola = false;
  {
    AlertScript script;
    script.Dialog(kExitAlert).Click(kExitAlertOK);
    SetTimer(nullptr, 0, 300, ShowLegendAndClose);
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(BoxesButFontNotice(script), "");
  }
  std::string settings = ReadFile("SETTING2.VDN");
  ASSERT_GT(settings.size(), 53u);
  InitWindowsHandles();
  InitDirectoryTable();
  ClearStartupSteps();
  ResetShellState();
  gRestartSeen = RestartSeen();
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  SetTimer(nullptr, 0, 300, LookAskAndClose);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(BoxesButFontNotice(script), "");
  EXPECT_EQ(gRestartSeen.legendShown, 1);
  EXPECT_TRUE(gRestartSeen.legendVisible);
  EXPECT_EQ(gRestartSeen.reply.rfind("MSSG|YROD|", 0), 0u) << gRestartSeen.reply;
  EXPECT_NE(gRestartSeen.reply.find("NUM |1|"), std::string::npos) << gRestartSeen.reply;
  EXPECT_NE(gRestartSeen.reply.find("\tStates\tUnited States"), std::string::npos) << gRestartSeen.reply;
  EXPECT_EQ(gRestartSeen.userCollection, 0) << "the user's collection stays as it was";
}

}  // namespace
