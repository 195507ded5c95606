// Round trips with the real OSKE_32 and the test partner program in other
// processes. Everything this process loads comes from one folder with a
// blank in its name, which holds the library and the partner program, so
// both sides share the library's one shared block.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "partner_host.h"
#include "partner_program.h"
#include "partners/friend_files.h"
#include "partners/friend_list.h"
#include "partners/greetings.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "partners/message_text.h"
#include "partners/sharing_menu.h"
#include "store/tables/current_user.h"
#include "support/alert_script.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

TEST(Binding, TheFirstStartCopiesTheLibraryInAndLoadsItByItsPath) {
  std::string windowsCopy = LibraryFolder() + "OSKE_32.DLL";
  // A loaded library cannot be deleted or copied in afresh, so the test has meaning only before
  // anything else in the process has loaded it.
  if (GetModuleHandleA(windowsCopy.c_str())) GTEST_SKIP() << "already loaded by an earlier test";
  // Removes a copy left by an earlier run, so that the file found below must have come from
  // InitIAC.
  DeleteFileA(windowsCopy.c_str());
  HWND window = CreateWindowA("STATIC", "host", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetMainWindow(window);
  // The first folder is where the library is loaded from, the second where it is copied from. Both
  // are set before InitIAC, which uses them.
  SetIACLibraryFolders(LibraryFolder().c_str(), MessagingBuild().c_str());
  EXPECT_EQ(InitIAC(), 0);
  EXPECT_NE(GetFileAttributesA(windowsCopy.c_str()), INVALID_FILE_ATTRIBUTES);
  // Asked with the full path, Windows matches only the module loaded from that file, not another
  // of the same name.
  EXPECT_NE(GetModuleHandleA(windowsCopy.c_str()), nullptr);
  EXPECT_EQ(IACAppIsRunning("VLD1"), 1) << "registered";
  EndIAC();
  EXPECT_EQ(IsIACBound(), 0);
  SetIACLibraryFolders(nullptr, nullptr);
  SetMainWindow(nullptr);
  DestroyWindow(window);
}

class RoundTrip : public PartnerHostTest {};

// InitIAC on a thread of its own, so that the library's box about the held
// signature (its own MessageBox, not one of the program's alerts) can be
// answered from here; every wait is bounded. The boxes' texts, "|"-joined.
struct BindingAttempt {
  // A value that is neither success (0) nor the refusal (-1), so an InitIAC that never returned
  // cannot be mistaken for either.
  i32 result = 12345;
  bool finished = false;
  std::string boxes;
};

// Called for each top-level window of the InitIAC thread. It passes over everything but visible
// dialogs (class #32770), adds the box's text to the string behind data and presses OK. TRUE keeps
// the enumeration going.
BOOL CALLBACK AnswerLibraryBox(HWND window, LPARAM data) {
  char className[32] = "", text[512] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  HWND label = nullptr;
  // A message box can have a static control for its icon as well as one for its text, so all of
  // them are walked and the longest text is kept. Both buffers hold 512 characters, so the copy
  // fits.
  while ((label = FindWindowExA(window, label, "Static", nullptr)) != nullptr) {
    char part[512];
    GetWindowTextA(label, part, sizeof part);
    if (strlen(part) > strlen(text)) strcpy(text, part);
  }
  std::string* boxes = (std::string*)data;
  *boxes += (boxes->empty() ? "" : "|") + std::string(text);
  // Posted, not sent, so the enumeration does not wait for the box to close.
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

BindingAttempt InitIACAnsweringBoxes(DWORD timeoutMs) {
  // Static because the thread's lambda captures nothing. Its initial value would be set only once,
  // so each call sets it anew.
  static i32 result;
  result = 12345;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        result = InitIAC();
        return 0;
      },
      nullptr, 0, nullptr);
  BindingAttempt attempt;
  if (!thread) return attempt;
  DWORD threadID = GetThreadId(thread);
  DWORD start = GetTickCount();
  // Each pass waits up to 20 ms for the thread to end and then looks for boxes. The unsigned
  // subtraction stays right when the tick count wraps round to 0.
  while (WaitForSingleObject(thread, 20) == WAIT_TIMEOUT && GetTickCount() - start < timeoutMs) {
    std::string seen;
    EnumThreadWindows(threadID, AnswerLibraryBox, (LPARAM)&seen);
    // A box that is still closing on the next pass may be noted twice, so callers should search
    // the joined text and not compare it whole.
    if (!seen.empty()) attempt.boxes += (attempt.boxes.empty() ? "" : "|") + seen;
    // Lets this thread's windows take their messages while InitIAC runs on the other thread.
    PumpMessagesFor(1);
  }
  attempt.finished = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
  if (!attempt.finished) TerminateThread(thread, 1);
  CloseHandle(thread);
  attempt.result = result;
  return attempt;
}

TEST_F(RoundTrip, ARefusedRegistrationStaysUnboundAndSendsNothing) {
  AlertScript script;
  // A friend file has one value per line: signature, message class, name, program path and an
  // empty last line.
  WriteRaw("FRIENDS\\part.VWR", "PART\r\nPRTC\r\nTest Partner\r\n" + PartnerExe() + "\r\n\r\n");
  auto holder = StartPartner();
  auto partner = StartPartner();
  ASSERT_TRUE(holder && partner);
  // The holder must register before InitIAC runs; that is what makes our own registration fail.
  ASSERT_EQ(holder->Call("reg VLD1"), "0") << "another program holds the signature";
  ASSERT_EQ(partner->Call("reg PART"), "0");

  BindingAttempt attempt = InitIACAnsweringBoxes(15000);
  ASSERT_TRUE(attempt.finished) << "InitIAC did not return; boxes: " << attempt.boxes;
  EXPECT_EQ(attempt.result, -1);
  EXPECT_NE(attempt.boxes.find("Another application has already registered with the signature: VLD1"),
            std::string::npos)
      << attempt.boxes;
  char text[64];
  EXPECT_EQ(InitIACResultText(attempt.result, text, sizeof text), 0) << "start-up goes on without partners";
  EXPECT_STREQ(text, "InitIAC returned error -1");
  EXPECT_EQ(IsIACBound(), 0);
  EXPECT_EQ(LookupIACProc("OESendMessage"), nullptr);

  // Nothing goes out as VLD1: not the greeting to a known partner, not a
  // reply to one.
  DirRef friends = -1;
  ASSERT_EQ(GetIDFromDirectory(&friends, In("FRIENDS\\").c_str(), 1), 1);
  ASSERT_EQ(AddFriends(GetPathVolume(Folder().c_str()), friends), 0);
  // The greeting returns 0 although nothing goes out, while the direct SendIACMessage below
  // reports an error. The wait for "none" covers both.
  EXPECT_EQ(SendGreeting("HOLA", nullptr), 0);
  script.Answer(IDOK);
  EXPECT_NE(SendIACMessage("VER!", nullptr, "PART", 1, kVeldranSignature, kVeldranMessageClass), 0);
  EXPECT_EQ(partner->WaitForMessage("PART", 1000), "none");
  EXPECT_EQ(holder->Call("running VLD1"), "1") << "the holder keeps its registration";
  EndIAC();
  EXPECT_EQ(holder->Call("running VLD1"), "1") << "and keeps it after the refused program ends";
}

TEST_F(RoundTrip, VersionQueriesAreAnsweredWithTheirXTRA) {
  ASSERT_EQ(InitIAC(), 0);
  auto partner = StartPartner();
  ASSERT_TRUE(partner);
  ASSERT_EQ(partner->Call("reg PART"), "0");
  ASSERT_EQ(Send(*partner, "MSSG=VER?|SIGN=PART|PSIG=PRTC|XTRA=42"), "0");
  EXPECT_EQ(partner->WaitForMessage("PART"), "MSSG|VER!|SIGN|VLD1|PSIG|DRAN|XTRA|42|VNUM|3.3.2");
  // Depends on the request before it: the 42 expected here is left over from there.
  ASSERT_EQ(Send(*partner, "MSSG=VER?|SIGN=PART|PSIG=PRTC"), "0");
  EXPECT_EQ(partner->WaitForMessage("PART"), "MSSG|VER!|SIGN|VLD1|PSIG|DRAN|XTRA|42|VNUM|3.3.2")
      << "a request without XTRA is answered with the last one";
}

TEST_F(RoundTrip, AHolaGetsOkhiAndAViewerFileAnOutdatedOneNothing) {
  AlertScript script;
  ASSERT_EQ(InitIAC(), 0);
  auto partner = StartPartner();
  ASSERT_TRUE(partner);
  ASSERT_EQ(partner->Call("reg PART"), "0");
  // Version 2.1 is accepted and answered with our own VERS of 2. The greeting with VERS=3 further
  // down gets no OKHI, only a box on our side.
  ASSERT_EQ(Send(*partner, "MSSG=HOLA|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Test Partner|PATH=" + PartnerExe() + "|VERS=2.1"),
            "0");
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  EXPECT_EQ(partner->WaitForMessage("PART"),
            std::string("MSSG|OKHI|SIGN|VLD1|PSIG|DRAN|XTRA||NAME|VELDRAN|PATH|") + exe + "|DOC ||VERS|2");
  // The file name is the first eight characters of the partner's name with the blank replaced:
  // "Test Partner" gives "Test Par" and then "Test_Par".
  EXPECT_EQ(ReadRaw("FRIENDS\\Test_Par.VWR"), "PART\r\nPRTC\r\nTest Partner\r\n" + PartnerExe() + "\r\n\r\n");

  ASSERT_EQ(Send(*partner, "MSSG=HOLA|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Test Partner|PATH=" + PartnerExe() + "|VERS=3"),
            "0");
  EXPECT_EQ(partner->WaitForMessage("PART", 1000), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text,
            "You must update your version of Test Partner before using it with this version of VELDRAN.");
}

TEST_F(RoundTrip, StartUpGreetsPartnersAndWellKnownProgramsShutdownOnlyPartners) {
  WriteRaw("FRIENDS\\part.VWR", "PART\r\nPRTC\r\nTest Partner\r\n" + PartnerExe() + "\r\n\r\n");
  ASSERT_EQ(InitIAC(), 0);
  DirRef friends = -1;
  ASSERT_EQ(GetIDFromDirectory(&friends, In("FRIENDS\\").c_str(), 1), 1);
  ASSERT_EQ(AddFriends(GetPathVolume(Folder().c_str()), friends), 0);
  // Only PART is in the friend list. ZNTR gets its HOLA below without being there, but no BYE.
  ASSERT_EQ(CountFriends(), 1);
  auto partner = StartPartner();
  auto zntr = StartPartner();
  ASSERT_TRUE(partner && zntr);
  ASSERT_EQ(partner->Call("reg PART"), "0");
  ASSERT_EQ(zntr->Call("reg ZNTR"), "0");
  EXPECT_EQ(SendGreeting("HOLA", nullptr), 0);
  // Nine characters cover "MSSG|HOLA", enough to know the message without its path and version.
  EXPECT_EQ(partner->WaitForMessage("PART").substr(0, 9), "MSSG|HOLA");
  EXPECT_EQ(zntr->WaitForMessage("ZNTR").substr(0, 9), "MSSG|HOLA");
  // Codes have four characters, so BYE is padded with a blank.
  EXPECT_EQ(SendGreeting("BYE ", nullptr), 0);
  EXPECT_EQ(partner->WaitForMessage("PART"), "MSSG|BYE |SIGN|VLD1|PSIG|DRAN|XTRA|");
  EXPECT_EQ(zntr->WaitForMessage("ZNTR", 500), "none");
}

TEST_F(RoundTrip, AMenuBuildsASubmenuAndAChoiceStartsAStoppedPartner) {
  AlertScript script;
  ASSERT_EQ(InitIAC(), 0);
  {
    auto partner = StartPartner();
    ASSERT_TRUE(partner);
    ASSERT_EQ(partner->Call("reg PART"), "0");
    // ITMS holds two items parted by ^r; "/R" after the first gives its shortcut key and is not
    // part of the name.
    ASSERT_EQ(Send(*partner, "MSSG=MENU|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Test Partner|PATH=" + PartnerExe() +
                                 "|VERS=2|ITMS=Show Route/R^rClear"),
              "0");
    // The partner signs off, and the end of this block then drops its program, so the menu choice
    // below finds nobody running.
    ASSERT_EQ(partner->Call("bye PART"), "0");
  }
  // Two items of the menu itself and the partner's submenu, which therefore stands at position 2.
  ASSERT_EQ(GetMenuItemCount(sharing_), 3);
  char title[64] = "";
  GetMenuStringA(sharing_, 2, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, "&Test Partner");
  i32 first = GetFriend(FindFriendBySign("PART"))->firstCommandID;
  EXPECT_EQ(CommandForKey('R'), first);

  // The partner has gone: the choice starts its program, whose greeting
  // brings the choice.
  static std::unique_ptr<PartnerProgram> launched;
  // Static, like launched, because the starter lambda captures nothing. The starter runs inside
  // DoFriendMenuItem, and the program it starts must outlive that call.
  static std::string startedWith;
  launched.reset();
  PartnerStarter previous = InstallPartnerStarter([](const char* application, char* commandLine, const char* folder) {
    startedWith = std::string(commandLine) + " in " + folder;
    launched = std::make_unique<PartnerProgram>();
    return launched->Start(application, commandLine, folder) ? 0 : -1;
  });
  // The answer has to be in place before the choice is made, as DoFriendMenuItem asks before it
  // starts the program.
  script.Answer(IDYES);
  // first + 1 is the second item, "Clear". The MHIT message counts from 1 and so reports it as
  // ITEM 2.
  EXPECT_EQ(DoFriendMenuItem(first + 1), 0);
  InstallPartnerStarter(previous);
  ASSERT_TRUE(launched);
  // The path is in quotes because the folder has a blank in its name; without them the command
  // line would split there.
  EXPECT_EQ(startedWith, "\"" + PartnerExe() + "\" in " + LibraryFolder());
  ASSERT_EQ(launched->Call("reg PART"), "0");
  ASSERT_EQ(Send(*launched, "MSSG=HOLA|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Test Partner|PATH=" + PartnerExe() + "|VERS=2"),
            "0");
  EXPECT_EQ(launched->WaitForMessage("PART").substr(0, 9), "MSSG|OKHI");
  EXPECT_EQ(launched->WaitForMessage("PART"), "MSSG|MHIT|SIGN|VLD1|PSIG|DRAN|XTRA||YRPS|PRTC|ITEM|2|TEXT|Clear");
  // The choice waits in the friend's record until the greeting arrives; 0 shows that it was
  // delivered and will not be sent again.
  EXPECT_EQ(GetFriend(FindFriendBySign("PART"))->pendingChoice, 0);
  // Ends the started program here; being static, it would otherwise last until the process exits.
  launched.reset();
}


// The titles of the Sharing menu's partner submenus, in their order.
std::vector<std::string> SubmenuTitles(HMENU sharing) {
  std::vector<std::string> titles;
  // Starts at 2 to pass over the menu's own two items.
  for (int i = 2; i < GetMenuItemCount(sharing); ++i) {
    char title[64] = "";
    GetMenuStringA(sharing, i, title, sizeof title, MF_BYPOSITION);
    titles.push_back(title);
  }
  return titles;
}

TEST_F(RoundTrip, APartnerThatGreetsUnderANewNameRetitlesItsSubmenuInPlaceOfItsName) {
  ASSERT_EQ(InitIAC(), 0);
  auto zeta = StartPartner();
  auto mid = StartPartner();
  ASSERT_TRUE(zeta && mid);
  ASSERT_EQ(zeta->Call("reg PART"), "0");
  ASSERT_EQ(mid->Call("reg MIDP"), "0");
  const std::string path = "|PATH=" + PartnerExe() + "|VERS=2";
  ASSERT_EQ(Send(*zeta, "MSSG=MENU|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Zeta" + path + "|ITMS=Show Route/R^rClear"), "0");
  ASSERT_EQ(Send(*mid, "MSSG=MENU|SIGN=MIDP|PSIG=MIDC|XTRA=|NAME=Mid" + path + "|ITMS=Mark"), "0");
  EXPECT_EQ(SubmenuTitles(sharing_), (std::vector<std::string>{"&Mid", "&Zeta"}));
  // Sorted by title, Mid is at position 2 and Zeta at 3. The handle is kept to show later that the
  // submenu is moved and not made again.
  HMENU zetaMenu = GetSubMenu(sharing_, 3);
  i32 first = GetFriend(FindFriendBySign("PART"))->firstCommandID;

  // A greeting under a new name: the same submenu, its ids and key, under
  // the new title where that title sorts.
  ASSERT_EQ(Send(*zeta, "MSSG=HOLA|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Alpha" + path), "0");
  EXPECT_EQ(zeta->WaitForMessage("PART").substr(0, 9), "MSSG|OKHI");
  EXPECT_EQ(SubmenuTitles(sharing_), (std::vector<std::string>{"&Alpha", "&Mid"}));
  // Alpha sorts before Mid, so the submenu moves from position 3 to 2 with the same handle, and
  // its command IDs and shortcut key still work.
  EXPECT_EQ(GetSubMenu(sharing_, 2), zetaMenu);
  EXPECT_EQ(GetMenuItemID(zetaMenu, 1), (UINT)first + 1);
  EXPECT_EQ(CommandForKey('R'), first);

  // Its menu under yet another name rebuilds the same block under that title.
  ASSERT_EQ(Send(*zeta, "MSSG=MENU|SIGN=PART|PSIG=PRTC|XTRA=|NAME=Route Planner" + path + "|ITMS=Plan"), "0");
  EXPECT_EQ(SubmenuTitles(sharing_), (std::vector<std::string>{"&Mid", "&Route Planner"}));
  EXPECT_EQ(GetSubMenu(sharing_, 3), zetaMenu);
  // The new item takes the first ID of the old block, and the count of 1 below shows that both old
  // items are gone.
  EXPECT_EQ(GetMenuItemID(zetaMenu, 0), (UINT)first);
  EXPECT_EQ(GetMenuItemCount(zetaMenu), 1);
}

}  // namespace
