// The library's helpers, linked into this process (their own copy of the
// shared block, apart from the loaded library's).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "messaging/diagnostics.h"
#include "messaging/message_files.h"
#include "messaging/message_values.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"

TEST(MessageText, ParamIsFoundOnlyBehindASeparator) {
  const std::string text = "SIGN\vAAAA\vPATH\vC:\\P\\P.EXE\vNAME\vNo";
  char out[64] = "x";
  EXPECT_EQ(GetMessageParam("PATH", text.c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "C:\\P\\P.EXE");
  // The first key has no separator in front.
  EXPECT_EQ(GetMessageParam("SIGN", text.c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  // Five bytes hold four characters and the terminator; the value is cut to fit and still counts
  // as found.
  EXPECT_EQ(GetMessageParam("PATH", text.c_str(), out, 5), 1);
  EXPECT_STREQ(out, "C:\\P");
  // NAM is only the beginning of the key NAME; a key has to match up to its separator.
  EXPECT_EQ(GetMessageParam("NAM", text.c_str(), out, sizeof out), 0);
}

TEST(MessageText, SenderIsReadFieldByFieldAsReceiversDo) {
  struct Case {
    const char* text;
    int found;
    const char* sender;
  } cases[] = {
      {"MSSG\vSHOW\vSIGN\vABCD\vPSIG\vX", 1, "ABCD"},
      // A value "SIGN" is not the key SIGN.
      {"MSSG\vSIGN\vSIGN\vVLD1\vXTRA\v", 1, "VLD1"},
      {"MSSG\vSHOW\vTEXT\vSIGN\vPSIG\vX", 0, ""},
      {"MSSG\vSHOW\vSIGN\v", 1, ""},
      {"0123456789", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    // The buffer starts filled, so the cases without a sender show that it gets emptied. A SIGN
    // key with nothing behind it still counts as found, with an empty sender.
    char out[64] = "x";
    EXPECT_EQ(GetSenderSignature(c.text, out, sizeof out), c.found) << c.text;
    EXPECT_STREQ(out, c.sender) << c.text;
  }
}

TEST(MessageText, GreetingsAreHolaOkhiAndMenu) {
  EXPECT_EQ(IsGreetingMessage("MSSG\vHOLA\vSIGN\vX"), 1);
  // The text may end right after the four letters or go on behind a separator; HOL is one letter
  // short.
  EXPECT_EQ(IsGreetingMessage("MSSG\vOKHI"), 1);
  EXPECT_EQ(IsGreetingMessage("MSSG\vMENU\v"), 1);
  EXPECT_EQ(IsGreetingMessage("MSSG\vSHOW\vSIGN\vX"), 0);
  EXPECT_EQ(IsGreetingMessage("MSSG\vHOL"), 0);
}

TEST(Registry, SignatureTravelsAsANumberFirstCharacterLowest) {
  // Read from the lowest byte up, 0x31444C56 is 56 'V', 4C 'L', 44 'D', 31 '1'.
  EXPECT_EQ(SignatureToLong("VLD1"), 0x31444C56u);
  char out[8];
  LongToSignature(SignatureToLong("TLM5"), out);
  EXPECT_STREQ(out, "TLM5");
  LongToSignature(0, out);
  EXPECT_STREQ(out, "");
}

TEST(MessageFiles, FoldersAndNamesComeFromTheRegisteredPath) {
  char out[300];
  FolderOfPath("D:\\PROG\\PROG.EXE", out);
  EXPECT_STREQ(out, "D:\\PROG\\");
  // Without a backslash there is nothing to cut off, and the name comes back unchanged.
  FolderOfPath("PROG.EXE", out);
  EXPECT_STREQ(out, "PROG.EXE");
  struct Case {
    const char* signature;
    const char* expected;
  } cases[] = {{"VLD1", "D:\\PROG\\FRIENDS"},
               {"TLM5", "D:\\PROG\\TULMALIB"},
               {"ABCD", "D:\\PROG\\SYSTEM"},
               {"VLD12", "D:\\PROG\\SYSTEM"}};
  // VLD1 and TLM5 have subfolders of their own and the others share SYSTEM. The whole signature is
  // compared, so VLD12 does not count as VLD1.
  for (const Case& c : cases) {
    GetAppSubfolder(c.signature, "D:\\PROG\\PROG.EXE", out);
    EXPECT_STREQ(out, c.expected) << c.signature;
  }
  // An empty path gives an empty result, not a subfolder name without its folder.
  GetAppSubfolder("VLD1", "", out);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(MakeMessageFileName("C:\\M", 7, out), 0);
  EXPECT_STREQ(out, "C:\\M\\OSKE7.MSG");
  // The folder already ends in a backslash here, so no second one may be added.
  EXPECT_EQ(MakeMessageFileName("C:\\M\\", 19, out), 0);
  EXPECT_STREQ(out, "C:\\M\\OSKE19.MSG");
  // 250 characters and the ten of "\OSKE1.MSG" make 260, which with the terminator exceeds the 260
  // of MAX_PATH.
  EXPECT_EQ(MakeMessageFileName(std::string(250, 'a').c_str(), 1, out), -1);
}

TEST(DiagnosticText, NumbersAreSignedDecimal) {
  char out[16];
  const struct {
    long value;
    const char* text;
  } cases[] = {{0, "0"}, {-42, "-42"}, {2147483647L, "2147483647"}};
  for (const auto& c : cases) {
    NumToDecimalText(c.value, out);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(BusyCounter, RaisesOfAnEndedProcessAreTakenBack) {
  ASSERT_EQ(AttachLibraryToProcess(GetModuleHandleA(nullptr)), 0);
  // The counter need not be 0 at this point, so the test compares with its value on entry.
  LONG before = gShared.inMyRoutines;
  // A process that raised the counter three times and then ended.
  BusyLedgerEntry* dead = nullptr;
  // A process id of 0 marks a free ledger entry; using a free one leaves the records of running
  // processes alone.
  for (BusyLedgerEntry& entry : gShared.busyLedger)
    if (entry.processId == 0) {
      dead = &entry;
      break;
    }
  ASSERT_NE(dead, nullptr);
  // The id must belong to no running process. The three raises go into the entry and the counter
  // alike, since the repair takes from the counter what the entry holds.
  dead->processId = 0x7FFFFFF0;
  dead->count = 3;
  gShared.inMyRoutines += 3;
  RaiseBusy();  // this process is inside a routine: that raise stays
  RepairBusyOfEndedProcesses();
  // The counter stood at before + 3 + 1; the repair takes back the three and keeps this process's
  // own raise, and the entry becomes free again.
  EXPECT_EQ(gShared.inMyRoutines, before + 1);
  EXPECT_EQ(dead->processId, 0u);
  LowerBusy();
  EXPECT_EQ(gShared.inMyRoutines, before);
}

TEST(TableLock, ALockLeftByAHolderThatEndedIsTakenOver) {
  ASSERT_EQ(AttachLibraryToProcess(GetModuleHandleA(nullptr)), 0);
  // A holder that ends inside a routine never unlocks.
  HANDLE holder = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return LockTables(1000) ? 0 : 1; }, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(holder, 5000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeThread(holder, &code);
  CloseHandle(holder);
  // The thread returns 0 only when it got the lock; without that, the takeover below would prove
  // nothing.
  ASSERT_EQ(code, 0u);
  // This is another thread than the one that locked, so success cannot come from the same owner
  // entering twice. The lock taken over is then a normal one and has to be released.
  EXPECT_TRUE(LockTables(1000));
  UnlockTables();
}
