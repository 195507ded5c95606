/*
 * Checks the text format of the messages exchanged with partner programs, and how sending one
 * succeeds, waits or fails. The format tests build a text with Built, Request or Fields and read
 * it back by key, comparing it through Shown, which prints each field separator as a bar. The
 * reply signature and XTRA are global and outlive a test, so a test whose expected text holds XTRA
 * sets it first. The SendingMessages tests run against FakeLibrary, whose running set and scripted
 * answers decide each outcome, while AlertScript records the boxes that would be shown.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "fake_library.h"
#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "support/alert_script.h"

namespace {

// Copies the text before its block is disposed, because the caller owns what BuildIACMessageText
// returns. The copy ends at the first NUL, so the result holds the fields without the terminator.
std::string Built(const char* code, const IACParam* params, const char* sign = "VLD1", const char* psig = "DRAN") {
  Ptr text = BuildIACMessageText(code, params, sign, psig);
  std::string result = text;
  DisposePtrBlock(text);
  return result;
}

TEST(MessageText, GreetingIsWrittenFieldByField) {
  SetReplyXTRA("");
  // No count is passed with the list: the entry with the empty key ends it and must stay last. An
  // empty value ends nothing, so "DOC " is still written, as a key followed directly by the next
  // separator.
  IACParam params[] = {{"NAME", kIACTextKind, "VELDRAN"},
                       {"PATH", kIACTextKind, "C:\\V\\VELDRAN.EXE"},
                       {"DOC ", kIACTextKind, ""},
                       {"VERS", kIACTextKind, "2"},
                       {"", 0, nullptr}};
  EXPECT_EQ(Shown(Built("OKHI", params)),
            "MSSG|OKHI|SIGN|VLD1|PSIG|DRAN|XTRA||NAME|VELDRAN|PATH|C:\\V\\VELDRAN.EXE|DOC ||VERS|2");
}

TEST(MessageText, HeaderFieldsAreAlwaysFourCharactersAndValuesCannotAddFields) {
  SetReplyXTRA("7");
  EXPECT_EQ(Shown(Built("BYE", nullptr)), "MSSG|BYE |SIGN|VLD1|PSIG|DRAN|XTRA|7") << "padded; no parameters";
  SetReplyXTRA("");
  EXPECT_EQ(Shown(Built("BYE ", nullptr)), "MSSG|BYE |SIGN|VLD1|PSIG|DRAN|XTRA|") << "ends with XTRA, 0x0B, NUL";
  // Codes and signatures are cut or padded with spaces to four characters: TOOLONG becomes TOOL,
  // SIGNATURE becomes SIGN, and P gets three spaces.
  EXPECT_EQ(Shown(Built("TOOLONG", nullptr, "SIGNATURE", "P")), "MSSG|TOOL|SIGN|SIGN|PSIG|P   |XTRA|");
  // A separator inside a value would start a new field for the reader, here a second SIGN. The
  // builder turns each one into a space, so the whole value stays in TEXT.
  std::string sneaky = std::string("A") + (char)kIACFieldSeparator + "SIGN" + (char)kIACFieldSeparator + "EVIL";
  IACParam params[] = {{"TEXT", kIACTextKind, sneaky.c_str()}, {"ID", kIACTextKind, "1"}, {"", 0, nullptr}};
  std::string text = Built("YROD", params);
  EXPECT_EQ(Shown(text), "MSSG|YROD|SIGN|VLD1|PSIG|DRAN|XTRA||TEXT|A SIGN EVIL|ID  |1");
  char sign[5] = "";
  ASSERT_EQ(GetIACParam(text.c_str(), "SIGN", sign, 4, 0), 0);
  EXPECT_STREQ(sign, "VLD1");
}

TEST(MessageText, KeysAreFoundOnlyAtTheStartOfAField) {
  // The TEXT value contains both NAME and "here" as plain words, so a search that ignored field
  // starts would return the wrong text for NAME and find a field called "here".
  std::string message = Request("SRCH", "PART", "x", {{"TEXT", "about NAME here"}, {"NAME", "Real"}, {"EMPT", ""}});
  struct Case {
    const char* key;
    // Greatest number of characters to copy, not counting the NUL: 4 turns "about NAME here" into
    // "abou", and the buffer needs 5 bytes.
    int n;
    int status;
    const char* value;
  } cases[] = {
      {"NAME", 31, 0, "Real"},    {"TEXT", 4, 0, "abou"},     // cut to n
      {"EMPT", 9, 0, ""},         {"MSSG", 4, 0, "SRCH"},     // header keys read alike
      {"name", 31, -1, "preset"}, {"here", 9, -1, "preset"},  // case counts; never inside a value
      {"XTRA", 99, 0, "x"},
  };
  for (const Case& c : cases) {
    // Refilled for each key, so that a failed lookup can be seen to leave the buffer as it was.
    char out[100] = "preset";
    EXPECT_EQ(GetIACParam(message.c_str(), c.key, out, c.n, 0), c.status) << c.key;
    EXPECT_STREQ(out, c.value) << c.key;
  }
}

TEST(MessageText, BrokenTextsHaveNoFieldWhereTheyBreak) {
  struct Case {
    std::string text;
    const char* key;
  } cases[] = {
      {"MSSG", "MSSG"},  // a key without its separator
      {"MSS", "MSS "},   // ends inside a key
      {Fields({{"MSSG", "VER?"}}) + (char)kIACFieldSeparator + "SI", "SI  "},
      {"MSSGxVER?", "MSSG"},  // no separator after the key
  };
  for (const Case& c : cases) {
    char out[16] = "preset";
    EXPECT_EQ(GetIACParam(c.text.c_str(), c.key, out, 9, 0), -1) << Shown(c.text);
    EXPECT_STREQ(out, "preset");
  }
}

TEST(MessageText, ATextEndingMidKeyIsNotReadPastItsEnd) {
  // Two pages are taken and the second is made inaccessible. The text ends exactly at the
  // boundary, so reading a single byte past its NUL faults instead of passing unnoticed.
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  char* pages = (char*)VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(pages, nullptr);
  // VirtualProtect fails without a place to store the old protection, even though the value isn't
  // used here.
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
  std::string text = Fields({{"MSSG", "VER?"}}) + (char)kIACFieldSeparator + "SI";
  char* at = pages + info.dwPageSize - (text.size() + 1);  // the NUL is the page's last byte
  memcpy(at, text.c_str(), text.size() + 1);
  char out[8] = "";
  EXPECT_EQ(GetIACParam(at, "SIGN", out, 4, 0), -1);
  // The end of a field is an offset into the text, and 0 means that the key was not found.
  EXPECT_EQ(FindIACParamEnd(at, "SIGN"), 0);
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(MessageText, AMissingKeyIsReportedOnlyWhenAsked) {
  AlertScript script;
  std::string message = Request("SRCH");
  char out[8] = "preset";
  // A last argument of 1 asks for the report. The output is then emptied as well, whereas with 0
  // it keeps what it held.
  EXPECT_EQ(GetIACParam(message.c_str(), "FUNC", out, 7, 1), -1);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "VELDRAN: couldn't retrieve IAC parameter: FUNC");
  EXPECT_EQ(script.boxes[0].kind, kStopAlert);
}

TEST(MessageText, RepliesGoToTheLastSenderWithTheLastXTRA) {
  AlertScript script;
  // Longer than the 99 characters that are kept of an XTRA, so the cut can be seen.
  std::string longXTRA(150, 'x');
  std::string noXTRA = Fields({{"MSSG", "VER "}, {"SIGN", "NEXT"}});
  std::string noSign = Fields({{"MSSG", "VER "}, {"XTRA", "lost"}});
  struct Case {
    std::string message;
    i32 status;
    const char* signature;
    std::string xtra;
    size_t boxes;
  } cases[] = {
      {Request("VER ", "PART", "first"), 0, "PART", "first", 0},
      {noXTRA, 0, "NEXT", "first", 0},  // a message without one keeps the last XTRA
      {Request("VER ", "LONGSIGN", longXTRA), 0, "LONG", std::string(99, 'x'), 0},
      {noSign, -1, "", std::string(99, 'x'), 1},  // reported; nobody to answer, XTRA untouched
  };
  // Gives the first case a known state to replace. The cases after it depend on their order, since
  // each starts from the signature and XTRA the one before it left: the second expects "first"
  // only because the first case stored it.
  SetReplySignature("OLD");
  SetReplyXTRA("");
  for (const Case& c : cases) {
    EXPECT_EQ(TakeReplyAddress(c.message.c_str()), c.status) << Shown(c.message);
    EXPECT_STREQ(ReplySignature, c.signature) << Shown(c.message);
    EXPECT_EQ(ReplyXTRA, c.xtra) << Shown(c.message);
    EXPECT_EQ(script.boxes.size(), c.boxes) << Shown(c.message);
  }
  SetReplySignature("TOOLONG");
  SetReplyXTRA(longXTRA.c_str());
  EXPECT_STREQ(ReplySignature, "TOOL") << "set outright, cut to its size";
  EXPECT_EQ(std::string(ReplyXTRA), std::string(99, 'x'));
  // The long XTRA would otherwise go into the next message built by a later test.
  SetReplyXTRA("");
}

TEST(MessageText, WholeValuesComeInBlocksOfTheirOwn) {
  std::string message = Request("IMPT", "PART", "", {{"TEXT", "line 1\r\nline 2"}, {"LAST", "z"}});
  // LAST is the final field, so its end is the end of the whole message.
  EXPECT_EQ(FindIACParamEnd(message.c_str(), "LAST"), (i32)message.size());
  Ptr value = nullptr;
  ASSERT_EQ(myAEGetParamInNewPtrExtra(message.c_str(), "TEXT", &value, 0, 5), 0);
  EXPECT_STREQ(value, "line 1\r\nline 2");
  // Room for the value, its NUL and the 5 extra bytes asked for: 14 + 1 + 5, so at least 20.
  EXPECT_GE(GetPtrSize(value), (i32)strlen(value) + 1 + 5);
  DisposePtrBlock(value);
  // The pointer still holds the block just disposed; a missing key must set it to null so that
  // nobody uses it or disposes it twice.
  EXPECT_EQ(myAEGetParamInNewPtr(message.c_str(), "NONE", &value, 0), -1);
  EXPECT_EQ(value, nullptr);
  // A negative extra size has its own status, -3, even though the key exists.
  EXPECT_EQ(myAEGetParamInNewPtrExtra(message.c_str(), "TEXT", &value, 0, -1), -3);
}

class SendingMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateFriendList(), 0);
    SetReplyXTRA("");
  }
  void TearDown() override { DisposeFriendList(); }
  // Fills in the record that AddFriend has just put at the end of the list. The strings are copied
  // without a length check, so they must fit their fields.
  void AddPartner(const char* sign, const char* name) {
    ASSERT_EQ(AddFriend(), 0);
    FriendRecord* f = GetFriend(CountFriends() - 1);
    strcpy(f->SIGN, sign);
    strcpy(f->PSIG, "PRTC");
    strcpy(f->NAME, name);
  }
  FakeLibrary library_;
};

TEST_F(SendingMessages, ReportsNameTheTargetAsTheUserKnowsIt) {
  AlertScript script;
  AddPartner("ROUT", "Route Planner");
  struct Case {
    const char* target;
    bool running;
    i32 report;
    LONG answer;
    i32 result;
    const char* shown;  // "" none
  } cases[] = {
      {"ROUT", true, 1, 0, 0, ""},
      {"ROUT", false, 1, 0, -1,
       "The application \"Route Planner\" seems to have quit unexpectedly.  Please restart it."},
      {"ROUT", false, 0, 0, -1, ""},
      {"NONE", false, 1, 0, -1, "Unable to send message to application \"???\" (message = \"VER!\")."},
      {"NONE", false, 0, 0, -1, ""},
      {"ZNTR", true, 0, 1003, 1003, "Unable to send message to application \"ZNTR\" (message = \"VER!\")."},
      {"ROUT", true, 0, -1, -1, "Unable to send message to application \"Route Planner\" (message = \"VER!\")."},
  };
  for (const Case& c : cases) {
    library_.running.clear();
    if (c.running) library_.running.insert(c.target);
    library_.sendAnswer = c.answer;
    script.boxes.clear();
    library_.sent.clear();
    EXPECT_EQ(SendIACMessage("VER!", nullptr, c.target, c.report, "VLD1", "DRAN"), c.result) << c.target;
    EXPECT_EQ(script.boxes.empty() ? "" : script.boxes[0].text, c.shown) << c.target;
    // A full table (-1) is offered again while the target runs.
    if (c.running && c.answer == -1)
      EXPECT_GT(library_.sent.size(), 1u) << c.target;
    else
      EXPECT_EQ(library_.sent.size(), c.running ? 1u : 0u) << c.target;
  }
}

TEST_F(SendingMessages, AFullTableIsWaitedForBrieflyAndAGoneTargetNot) {
  AlertScript script;
  AddPartner("ROUT", "Route Planner");
  library_.running = {"ROUT"};
  // The table frees after two refusals: no box, one message.
  library_.sendAnswers = {-1, -1};
  EXPECT_EQ(SendIACMessage("VER!", nullptr, "ROUT", 1, "VLD1", "DRAN"), 0);
  EXPECT_TRUE(script.boxes.empty());
  // Refused attempts are recorded too: two refusals and the accepted send make three.
  ASSERT_EQ(library_.sent.size(), 3u);
  EXPECT_EQ(library_.sent[2].text, library_.sent[0].text) << "the same text each time";

  // A table that stays full is reported after the while.
  library_.sent.clear();
  library_.sendAnswer = -1;
  DWORD start = GetTickCount();
  EXPECT_EQ(SendIACMessage("VER!", nullptr, "ROUT", 1, "VLD1", "DRAN"), -1);
  DWORD waited = GetTickCount() - start;
  // The tick count advances in steps of 10 to 16 ms, so a full wait can measure slightly short.
  // The upper limit leaves a second for a busy machine.
  EXPECT_GE(waited, (DWORD)kFullTableRetryMs - 20);
  EXPECT_LE(waited, (DWORD)kFullTableRetryMs + 1000);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to send message to application \"Route Planner\" (message = \"VER!\").");

  // Other refusals are not waited for, nor is a target that has gone.
  script.boxes.clear();
  library_.sent.clear();
  library_.sendAnswer = 1003;
  EXPECT_EQ(SendIACMessage("VER!", nullptr, "ROUT", 1, "VLD1", "DRAN"), 1003);
  EXPECT_EQ(library_.sent.size(), 1u);
  script.boxes.clear();
  library_.sent.clear();
  library_.sendAnswer = -1;
  // The target leaves during the first send. The retry has to notice this and give up at once, so
  // there is one attempt, well under 500 ms, and the box for a failed send.
  library_.stopsOnSend = "ROUT";
  start = GetTickCount();
  EXPECT_EQ(SendIACMessage("VER!", nullptr, "ROUT", 1, "VLD1", "DRAN"), -1);
  EXPECT_LT(GetTickCount() - start, 500u);
  EXPECT_EQ(library_.sent.size(), 1u);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to send message to application \"Route Planner\" (message = \"VER!\").");
}

TEST_F(SendingMessages, WithoutTheLibraryNothingIsSent) {
  AlertScript script;
  // With neither function to be found, sending has to fail with -1 before any call is made.
  library_.missing = {"OEAppIsRunning", "OESendMessage"};
  EXPECT_EQ(SendIACMessage("VER!", nullptr, "ZNTR", 0, "VLD1", "DRAN"), -1);
  EXPECT_TRUE(library_.sent.empty());
}

}  // namespace
