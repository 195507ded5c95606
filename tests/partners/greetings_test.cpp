/*
 * Drives greetings, message dispatch and the starting of partner programs, with replacements at
 * the edges: FakeLibrary holds sent messages, RecordingStarter takes the program starts,
 * ScriptedChooser plays the locate dialog and AlertScript answers the boxes. A message goes into
 * DispatchIACMessage and its replies are read back from the library through SentCodes. The
 * pendingChoice of a partner's record ties the parts together: a menu choice for a stopped partner
 * is stored there, sent as MHIT once the partner greets or the queue is drained, and cleared when
 * the partner says BYE.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "fake_library.h"
#include "partners/dispatcher.h"
#include "partners/friend_list.h"
#include "partners/greetings.h"
#include "partners/incoming_queue.h"
#include "partners/sharing_menu.h"
#include "store/tables/current_user.h"
#include "support/alert_script.h"
#include "support/temp_folder.h"
#include "toolbox/files/locate_file.h"
#include "toolbox/files/volumes.h"

namespace {

// Holds the arguments as strings of its own, so a test can compare them after the starter's caller
// has released its buffers.
struct StartCall {
  std::string application, commandLine, folder;
};
std::vector<StartCall> gStarts;
int gStartFailures = 0;  // the next starts that fail

// The call is recorded before the failure is decided, so gStarts counts attempts, including failed
// ones. A null folder is stored as an empty string.
i32 RecordingStarter(const char* application, char* commandLine, const char* folder) {
  gStarts.push_back({application, commandLine, folder ? folder : ""});
  if (gStartFailures > 0) {
    gStartFailures--;
    return -1;
  }
  return 0;
}

std::vector<std::string> gAsked;
std::string gChoice;
// Notes the question as "template:name". An empty gChoice plays a cancel and returns -1; otherwise
// the choice is copied to the caller's buffer and 0 returned.
i32 ScriptedChooser(const char* name, const char*, const char*, i16 dialogTemplate, i32, char* chosen) {
  gAsked.push_back(std::to_string(dialogTemplate) + ":" + name);
  if (gChoice.empty()) return -1;
  strcpy(chosen, gChoice.c_str());
  return 0;
}

// The starter and chooser are plain functions that work on globals, so SetUp empties those globals
// before it installs them. The members, FakeLibrary among them, are new for each test because
// GoogleTest builds a new fixture object every time.
class Greetings : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetProgramFolder(GetPathVolume(Folder().c_str()), Dir());
    CreateDirectoryA(In("FRIENDS").c_str(), nullptr);
    CreateDirectoryA(In("Partner Programs").c_str(), nullptr);
    // The spaces in the folder and file names make missing quotes in a command line visible. The
    // file only has to exist, since starts end in RecordingStarter.
    WriteRaw("Partner Programs\\route planner.exe", "MZ");
    ASSERT_EQ(CreateFriendList(), 0);
    ClearCommandKeys();
    SetReplyXTRA("");
    gStarts.clear();
    gStartFailures = 0;
    gAsked.clear();
    gChoice.clear();
    // Installing returns the hook that was active before; TearDown puts it back so that later
    // tests do not reach these replacements.
    previousStarter_ = InstallPartnerStarter(RecordingStarter);
    previousChooser_ = InstallLocateFileChooser(ScriptedChooser);
  }
  void TearDown() override {
    InstallPartnerStarter(previousStarter_);
    InstallLocateFileChooser(previousChooser_);
    DisposeFriendList();
    ClearCommandKeys();
    TempFolderTest::TearDown();
  }
  // Relies on AddFriend appending, so the new record is the last one. It fills the fields
  // directly, without a file or greeting, and returns the index. With the default empty path a
  // launch has no program and must ask for one.
  i32 AddPartner(const char* sign, const char* psig, const char* name, const std::string& path = "") {
    EXPECT_EQ(AddFriend(), 0);
    i32 index = CountFriends() - 1;
    FriendRecord* f = GetFriend(index);
    strcpy(f->SIGN, sign);
    strcpy(f->PSIG, psig);
    strcpy(f->NAME, name);
    strcpy(f->PATH, path.c_str());
    return index;
  }
  // Lists what was sent, in order, as "target:code". Codes are four bytes and keep their padding,
  // so a farewell reads "PART:BYE " with the space.
  std::vector<std::string> SentCodes() {
    std::vector<std::string> codes;
    for (const SentMessage& m : library_.sent) {
      char code[5] = "";
      GetIACParam(m.text.c_str(), "MSSG", code, 4, 0);
      codes.push_back(m.target + ":" + code);
    }
    return codes;
  }
  std::string Program() { return In("Partner Programs\\route planner.exe"); }

  FakeLibrary library_;
  PartnerStarter previousStarter_ = nullptr;
  LocateFileChooser previousChooser_ = nullptr;
};

// The check looks for a 2 anywhere in VERS, so "2.1" and "12" pass, while "3", an empty value and
// a missing key are refused.
TEST_F(Greetings, VersionsMustContainTwo) {
  AlertScript script;
  struct Case {
    const char* vers;  // null: no VERS key
    i32 result;
  } cases[] = {{"2", 0}, {"2.1", 0}, {"12", 0}, {"3", -1}, {"", -1}, {nullptr, -1}};
  for (const Case& c : cases) {
    std::string message = c.vers ? Request("HOLA", "PART", "", {{"NAME", "Planner"}, {"VERS", c.vers}})
                                 : Request("HOLA", "PART", "", {{"NAME", "Planner"}});
    EXPECT_EQ(CheckFriendVersion(message.c_str(), 0), c.result) << (c.vers ? c.vers : "none");
  }
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(CheckFriendVersion(Request("HOLA", "PART", "", {{"VERS", "3"}}).c_str(), 1), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "You must update your version of ??? before using it with this version of VELDRAN.");
}

TEST_F(Greetings, AHolaIsAnsweredAndReleasesThePendingChoice) {
  library_.running = {"PART"};
  i32 p = AddPartner("PART", "PRTC", "Planner");
  ASSERT_EQ(BuildSharingSubmenu("Planner", "One\rTwo", &GetFriend(p)->firstCommandID, "PART", "PRTC"), 0);
  // Sets the state a click on "Two" would leave while the partner was not running: its command ID
  // is the first one plus 1.
  GetFriend(p)->pendingChoice = (i16)(GetFriend(p)->firstCommandID + 1);
  std::string hola = Request("HOLA", "PART", "9", {{"NAME", "Planner"}, {"PATH", Program()}, {"VERS", "2"}});
  EXPECT_EQ(DispatchIACMessage(hola.c_str()), 0);
  // The order counts: the greeting is answered before the waiting choice is sent.
  EXPECT_EQ(SentCodes(), (std::vector<std::string>{"PART:OKHI", "PART:MHIT"}));
  char item[8] = "", xtra[8] = "x";
  GetIACParam(library_.sent[1].text.c_str(), "ITEM", item, 7, 0);
  // Items are numbered from 1 for the partner, so the offset of 1 from firstCommandID becomes item
  // 2.
  EXPECT_STREQ(item, "2");
  GetIACParam(library_.sent[0].text.c_str(), "XTRA", xtra, 7, 0);
  EXPECT_STREQ(xtra, "9") << "the answer carries the request's XTRA";
  EXPECT_EQ(GetFriend(p)->pendingChoice, 0);
  EXPECT_TRUE(Exists("FRIENDS\\Planner.VWR"));
}

TEST_F(Greetings, AnOutdatedHolaIsRefusedWithoutAnAnswer) {
  AlertScript script;
  library_.running = {"PART"};
  std::string hola = Request("HOLA", "PART", "", {{"NAME", "Planner"}, {"PATH", Program()}, {"VERS", "3"}});
  // The refusal is still a handled message, hence status 0. The version is judged before the
  // viewer file is written and before any answer goes out.
  EXPECT_EQ(DispatchIACMessage(hola.c_str()), 0);
  EXPECT_TRUE(library_.sent.empty());
  EXPECT_FALSE(Exists("FRIENDS\\Planner.VWR"));
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text,
            "You must update your version of Planner before using it with this version of VELDRAN.");
}

// GONE is in the list but not running, so nothing is sent to it. ZNTR and TLM5 are running but not
// in the list; the HOLA reaches them, the BYE does not.
TEST_F(Greetings, StartUpGreetsPartnersAndWellKnownProgramsAndShutdownOnlyPartners) {
  AlertScript script;
  AddPartner("GONE", "GONC", "Stopped");
  AddPartner("FAIL", "FAIC", "Failing");
  AddPartner("PART", "PRTC", "Planner");
  library_.running = {"FAIL", "PART", "ZNTR", "TLM5"};
  library_.sendAnswer = 0;
  EXPECT_EQ(SendGreeting("HOLA", nullptr), 0);
  EXPECT_EQ(SentCodes(), (std::vector<std::string>{"FAIL:HOLA", "PART:HOLA", "ZNTR:HOLA", "TLM5:HOLA"}));
  char path[MAX_PATH] = "", vers[4] = "";
  GetIACParam(library_.sent[0].text.c_str(), "PATH", path, MAX_PATH - 1, 0);
  GetIACParam(library_.sent[0].text.c_str(), "VERS", vers, 3, 0);
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  EXPECT_STREQ(path, exe) << "the executable's own path";
  EXPECT_STREQ(vers, "2");

  library_.sent.clear();
  library_.sendAnswer = -1;  // every partner refuses: each is still told
  // The result is -1, yet the loop goes on after the first refusal, as the codes below show.
  EXPECT_EQ(SendGreeting("BYE ", nullptr), -1);
  // Each refusal is offered again for a while (a full table frees soon).
  std::vector<std::string> codes = SentCodes();
  // std::unique removes only neighbouring repeats. Several tries to FAIL followed by several to
  // PART shrink to two entries, while tries that alternated between them would stay visible and
  // fail the comparison.
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"FAIL:BYE ", "PART:BYE "}));
  EXPECT_EQ(Shown(library_.sent[0].text), "MSSG|BYE |SIGN|VLD1|PSIG|DRAN|XTRA|");
  // One box for each refusing partner, however often the message was offered to it.
  EXPECT_EQ(script.boxes.size(), 2u) << "each refusal is named";
}

// The replyTo column shows the order of the checks. Without a code the old signature survives, so
// the code is read first; without a SIGN the remembered signature ends up empty. An unknown code
// passes both checks, so it is remembered and returns 0, but gets no reply.
TEST_F(Greetings, OnlyAMessageWithItsCodeAndSignatureIsHandled) {
  library_.running = {"PART"};
  const struct {
    const char* what;
    std::string message;
    i32 status;
    size_t replies;
    const char* replyTo;  // the signature remembered afterwards
  } cases[] = {
      {"code and signature", Fields({{"MSSG", "VER?"}, {"SIGN", "PART"}}), 0, 1, "PART"},
      {"no signature", Fields({{"MSSG", "VER?"}, {"PSIG", "PRTC"}}), -1, 0, ""},
      {"no code", Fields({{"SIGN", "PART"}, {"PSIG", "PRTC"}}), -1, 0, "OLD"},
      {"an unknown code", Fields({{"MSSG", "ZZZZ"}, {"SIGN", "PART"}}), 0, 0, "PART"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AlertScript script;
    library_.sent.clear();
    // A marker value, so that a signature left alone can be told from one that was cleared or
    // replaced.
    SetReplySignature("OLD");
    EXPECT_EQ(DispatchIACMessage(c.message.c_str()), c.status);
    ASSERT_EQ(library_.sent.size(), c.replies);
    if (c.replies) {
      EXPECT_EQ(SentCodes(), (std::vector<std::string>{"PART:VER!"}));
    }
    if (c.status != 0) {
      EXPECT_FALSE(script.boxes.empty() && script.barTexts.empty()) << "the missing key is reported";
    }
    EXPECT_STREQ(ReplySignature, c.replyTo);
  }
}

// Both partners share the PSIG, so only the SIGN can tell them apart. A pendingChoice of 0 means
// that nothing waits.
TEST_F(Greetings, AByeCountsOnlyFromItsOwnPartner) {
  i32 a = AddPartner("SIGA", "SAME", "A");
  i32 b = AddPartner("SIGB", "SAME", "B");
  GetFriend(a)->pendingChoice = 10000;
  GetFriend(b)->pendingChoice = 10100;
  EXPECT_EQ(DispatchIACMessage(Fields({{"MSSG", "BYE "}, {"SIGN", "SIGB"}, {"PSIG", "SAME"}}).c_str()), 0);
  EXPECT_EQ(GetFriend(a)->pendingChoice, 10000) << "another program's PSIG is not enough";
  EXPECT_EQ(GetFriend(b)->pendingChoice, 0);
}

TEST_F(Greetings, AStoppedPartnerIsStartedOnceTheUserAgrees) {
  AlertScript script;
  i32 p = AddPartner("PART", "PRTC", "Planner", Program());
  strcpy(GetFriend(p)->DOC, In("Partner Programs\\route planner.exe").c_str());
  script.Answer(IDYES);
  EXPECT_EQ(LaunchPartnerApp(*GetFriend(p)), 0);
  ASSERT_EQ(gStarts.size(), 1u);
  EXPECT_EQ(gStarts[0].application, Program());
  // Program and document are quoted separately because both paths contain spaces. With an empty
  // DOC, as further down, the second argument is left out altogether.
  EXPECT_EQ(gStarts[0].commandLine, "\"" + Program() + "\" \"" + Program() + "\"");
  // The starting folder is the program's own, with its trailing backslash.
  EXPECT_EQ(gStarts[0].folder, In("Partner Programs\\"));
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find(Program()), std::string::npos);

  strcpy(GetFriend(p)->DOC, "");
  EXPECT_EQ(LaunchPartnerApp(*GetFriend(p)), 0);
  EXPECT_EQ(script.boxes.size(), 1u) << "the same path is not asked about again";
  EXPECT_EQ(gStarts[1].commandLine, "\"" + Program() + "\"");

  WriteRaw("Partner Programs\\other.exe", "MZ");
  // The user's consent belongs to the path, not to the partner, so changing PATH brings the
  // question back.
  strcpy(GetFriend(p)->PATH, In("Partner Programs\\other.exe").c_str());
  script.Answer(IDNO);
  EXPECT_EQ(LaunchPartnerApp(*GetFriend(p)), 1) << "a new path is asked about; no is a cancel";
  EXPECT_EQ(gStarts.size(), 2u);
}

// LaunchPartnerApp returns 0 for a start, 1 when the user cancels and -1 for a failure. The first
// three paths lead to the locate dialog, which is cancelled here; the quote in the document fails
// without a start.
TEST_F(Greetings, UnsafeOrMissingProgramsAreNotStarted) {
  AlertScript script;
  struct Case {
    std::string path, doc;
    std::string choice;  // the locate dialog's answer, "" cancel
    i32 result;
    size_t starts;
  } cases[] = {
      {"", "", "", 1, 0},                                                               // no program: asked, cancelled
      {"cmd /c del x", "", "", 1, 0},                                                   // not a path
      {In("Partner Programs\\gone.exe"), "", "", 1, 0},                                 // missing
      {In("Partner Programs\\route planner.exe"), "a\"b", "", -1, 0},                   // quotes in the document
      {"\\\\host\\share\\x.exe", "", In("Partner Programs\\route planner.exe"), 0, 1},  // remote: the user chose
  };
  for (const Case& c : cases) {
    gStarts.clear();
    gAsked.clear();
    gChoice = c.choice;
    DisposeFriendList();
    ASSERT_EQ(CreateFriendList(), 0);
    i32 p = AddPartner("PART", "PRTC", "Planner", c.path);
    strcpy(GetFriend(p)->DOC, c.doc.c_str());
    if (c.path == Program()) script.Answer(IDYES);
    EXPECT_EQ(LaunchPartnerApp(*GetFriend(p)), c.result) << c.path;
    EXPECT_EQ(gStarts.size(), c.starts) << c.path;
  }
}

// Five failures are more than the code may use up. The first start fails, the dialog is shown, the
// chosen program fails too, and then it gives up with two attempts and one question.
TEST_F(Greetings, AFailedStartOffersTheLocateDialogOnce) {
  AlertScript script;
  i32 p = AddPartner("PART", "PRTC", "Planner", Program());
  script.Answer(IDYES);
  gStartFailures = 5;
  gChoice = Program();
  EXPECT_EQ(LaunchPartnerApp(*GetFriend(p)), -1);
  EXPECT_EQ(gStarts.size(), 2u);
  EXPECT_EQ(gAsked, (std::vector<std::string>{"10000:route planner.exe"}));
}

// Starting a program does not mean it can receive messages yet, so the choice is stored as its
// command ID and a message in the bar tells the user about the wait.
TEST_F(Greetings, AMenuChoiceForAStoppedPartnerWaitsForIt) {
  AlertScript script;
  i32 p = AddPartner("PART", "PRTC", "Planner", Program());
  ASSERT_EQ(BuildSharingSubmenu("Planner", "Go", &GetFriend(p)->firstCommandID, "PART", "PRTC"), 0);
  script.Answer(IDYES);
  EXPECT_EQ(DoFriendMenuItem(GetFriend(p)->firstCommandID), 0);
  EXPECT_EQ(GetFriend(p)->pendingChoice, GetFriend(p)->firstCommandID);
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_EQ(script.barTexts.back(), "Starting and waiting to contact application \"Planner\".");

  // Started but never registered: the choice waits; once it runs, a drain sends it.
  library_.running = {"PART"};
  EXPECT_EQ(ProcessIACQueue(), 0);
  EXPECT_EQ(SentCodes(), (std::vector<std::string>{"PART:MHIT"}));
  EXPECT_EQ(GetFriend(p)->pendingChoice, 0);
  // Sending the choice also clears the waiting text from the bar.
  EXPECT_EQ(script.barTexts.back(), "");

  library_.running.clear();
  gStartFailures = 5;
  script.Answer(IDYES);
  strcpy(GetFriend(p)->PATH, In("Partner Programs\\gone.exe").c_str());
  EXPECT_EQ(DoFriendMenuItem(GetFriend(p)->firstCommandID), 1) << "the locate dialog was cancelled";
  // A cancelled start must not leave the choice behind, or it would be sent when the partner next
  // runs.
  EXPECT_EQ(GetFriend(p)->pendingChoice, 0);
}

}  // namespace
