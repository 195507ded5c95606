/*
 * Checks how a failed call is turned into text and how that text reaches the user. FormatTechError
 * is tested alone through Format, while the report tests let AlertScript record the boxes and bar
 * texts. A memory failure replaces the technical wording with the out-of-memory message and gives
 * up the emergency reserve; other failures leave the reserve in place. The list of failed files is
 * shared state, so tests that compare a complete box text clear it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/alert_script.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"

namespace {

const char kOutOfMemoryText[] =
    "Not enough memory to complete this operation.  You may want to quit other running programs.";

// The arguments run caller, callee, code, but the sentence names the callee first. The text is
// copied into the returned string before the local buffer goes away.
std::string Format(const char* caller, const char* callee, i32 code) {
  char text[kTechErrorTextSize];
  FormatTechError(caller, callee, code, text, sizeof text);
  return text;
}

TEST(TechError, ReportNamesCalleeCodeAndCaller) {
  EXPECT_EQ(Format("WinMain()", "InitWindowsHandles()", -1),
            "Sorry.  A technical error occurred:\n\nInitWindowsHandles() returned -1 in WinMain().");
  EXPECT_EQ(Format("FSGetObjectName()", "FSReadBuf()", -39),
            "Sorry.  A technical error occurred:\n\nFSReadBuf() returned -39 in FSGetObjectName().");
}

TEST(TechError, MemoryFailuresShowTheOutOfMemoryMessage) {
  struct Case {
    const char* callee;
    i32 code;
    bool memory;
  };
  // A memory failure is recognised either by the code memFullErr, whatever the callee, or by the
  // callee's name. The name must match exactly: a change of case, missing parentheses or a
  // trailing blank each give the ordinary report.
  const Case cases[] = {
      {"MyNewHandle()", -1, true},       {"MyNewHandleClear()", -1, true}, {"MySetHandleSize()", -1, true},
      {"MyNewPtr()", -1, true},          {"MyNewPtrClear()", -1, true},    {"SetPtrSize()", -1, true},
      {"FSReadBuf()", memFullErr, true},       {"mysethandlesize()", -1, false}, {"MyNewHandle", -1, false},
      {"MySetHandleSize() ", -1, false},
  };
  for (const Case& c : cases) {
    std::string text = Format("Caller()", c.callee, c.code);
    if (c.memory)
      EXPECT_EQ(text, kOutOfMemoryText) << c.callee;
    else
      EXPECT_EQ(text, std::string("Sorry.  A technical error occurred:\n\n") + c.callee + " returned -1 in Caller().");
  }
}

TEST(TechError, FirstMemoryReportReleasesTheReserveOnce) {
  ASSERT_EQ(AllocateEmergencyReserve(), 0);
  Handle reserve = GetEmergencyReserve();
  ASSERT_NE(reserve, nullptr);
  EXPECT_EQ(GetHandleSize(reserve), 35000);
  AlertScript alerts;
  ReportTechError("AddToCHARH()", "MySetHandleSize()", memFullErr);
  EXPECT_EQ(GetEmergencyReserve(), nullptr);
  // The reserve is already gone here, so a further memory report must cope with a null reserve.
  // Together the two reports leave one box and one bar text.
  ReportTechError("Other()", "MyNewPtr()", -1);
  EXPECT_EQ(GetEmergencyReserve(), nullptr);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].kind, kStopAlert);
  EXPECT_EQ(alerts.boxes[0].text, kOutOfMemoryText);
  ASSERT_EQ(alerts.barTexts.size(), 1u);
  EXPECT_EQ(alerts.barTexts[0], kOutOfMemoryText);
}

TEST(TechError, OtherFailuresKeepTheReserve) {
  ASSERT_EQ(AllocateEmergencyReserve(), 0);
  ForgetFailedFiles();  // no file failed: the report names none
  AlertScript alerts;
  ReportTechError("LoadSettings()", "FSRead()", -39);
  EXPECT_NE(GetEmergencyReserve(), nullptr);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Sorry.  A technical error occurred:\n\nFSRead() returned -39 in LoadSettings().");
  EXPECT_EQ(alerts.boxes[0].buttons, (u32)MB_OK);
}

TEST(TechError, FileReportEndsWithThePathOnItsOwnLine) {
  ForgetFailedFiles();
  AlertScript alerts;
  ReportTechErrorForFile("LoadLayers()", "ReadFileContents()", -43, "C:\\VELDRAN\\LAYERS2.VDN");
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text,
            "Sorry.  A technical error occurred:\n\nReadFileContents() returned -43 in LoadLayers()."
            "\r\nFile:\r\nC:\\VELDRAN\\LAYERS2.VDN");
}

TEST(TechError, ShortOutputIsCutNotOverrun) {
  char text[16];
  text[15] = 'x';
  // A size of 12 leaves 11 characters and the terminator. The marker in text[15] lies beyond that
  // size and must survive.
  FormatTechError("A()", "B()", -1, text, 12);
  EXPECT_EQ(std::string(text), "Sorry.  A t");
  EXPECT_EQ(text[15], 'x');
}

}  // namespace
