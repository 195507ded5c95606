// A technical error report of a failed file call keeps its own text first
// and then names the file, as the user knows its path, and the reason.
#include <string>

#include "support/alert_script.h"
#include "support/file_change_faults.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/tech_error.h"

namespace {

const char kReport[] = "Sorry.  A technical error occurred:\n\n";
const char kReadOnly[] = "The file or its folder is read-only, or you may not write there.";
const char kDiskFull[] = "The disk is full.";
const char kCutShort[] = "The file ends before its data does: it is cut short or damaged.";

// Failures of file calls stay noted program-wide until a report uses them, so a test starts by
// forgetting them; one left by an earlier test could end up in this test's alert text.
class FailedFileReport : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ForgetFailedFiles();
  }
  void TearDown() override {
    // Windows will not delete a read-only file, so the attribute has to go before the base class
    // tears the folder down. Where a test made no f, the call fails and its result is ignored.
    SetFileAttributesA(In("f").c_str(), FILE_ATTRIBUTE_NORMAL);
    TempFolderTest::TearDown();
  }
  // The alert must match to the last character: for -1 from ReadFileContents() in LoadLayers() the
  // heading is followed by "ReadFileContents() returned -1 in LoadLayers().", "File:", the full
  // path and the reason, each on its own line.
  std::string Expected(const char* callee, i32 code, const char* caller, const std::string& file,
                       const char* reason) const {
    return std::string(kReport) + callee + " returned " + std::to_string(code) + " in " + caller + ".\r\nFile:\r\n" +
           In(file) + "\r\n" + reason;
  }
};

// Each failure the way a caller meets it, and the callee the caller names.
struct FailedCall {
  const char* what;
  const char* callee;  // as the caller names it in its report
  const char* file;
  const char* reason;
  i32 (*run)(DirRef dir);
};

// The first two rows make the same failing write and differ only in the callee reported: the file
// must be named under either.
const FailedCall kFailedCalls[] = {
    {"a whole-file write over a read-only file", "WriteFileContents()", "f", kReadOnly,
     [](DirRef dir) { return WriteFileContents(TextContents(dir, "f", "new")); }},
    {"a buffered save named by its close, written whole", "FSCloseBuf()", "f", kReadOnly,
     [](DirRef dir) { return WriteFileContents(TextContents(dir, "f", "new")); }},
    {"a delete in a folder that is gone", "hdelete()", "gone\\f", "The folder does not exist.",
     [](DirRef dir) { return hdelete(0, dir, "gone\\f"); }},
    {"a whole-file read of a cut-short file", "ReadFileContents()", "short", kCutShort,
     [](DirRef dir) {
       char buffer[64];
       return ReadFileContents(0, dir, "short", buffer, sizeof buffer, nullptr);
     }},
    {"a buffered read past the end", "FSReadBuf()", "short", kCutShort,
     [](DirRef dir) {
       BufferedFile bf;
       i32 status = FSOpenBuf(0, dir, "short", &bf, 64, 0);
       char buffer[32];
       // Asks for 32 bytes of a file that holds 3. The read's status is returned; the close after
       // it must neither replace it nor lose the noted failure.
       i32 count = 32;
       if (status == 0) status = FSReadBuf(&bf, &count, buffer);
       FSCloseBuf(&bf);
       return status;
     }},
};

TEST_F(FailedFileReport, NamesTheFileAndTheReasonAfterTheReportText) {
  for (const FailedCall& c : kFailedCalls) {
    SCOPED_TRACE(c.what);
    WriteRaw("f", "old");
    SetFileAttributesA(In("f").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteRaw("short", "abc");
    AlertScript alerts;
    i32 status = c.run(Dir());
    ASSERT_NE(status, 0);
    ReportTechError("Caller()", c.callee, status);
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].text, Expected(c.callee, status, "Caller()", c.file, c.reason));
  }
}

// The write is repeated with a different one of its file changes failing each time. Whichever it
// is, the report must name f itself, and f must still hold its old bytes.
TEST_F(FailedFileReport, EachFailingChangeOfAWriteNamesTheFileTheUserKnows) {
  WriteRaw("f", "old");
  int runs = RunWithEachFileChangeFailing(
      [&] { return (int)WriteFileContents(TextContents(Dir(), "f", "new bytes")); },
      [&](const FaultRun& run) {
        AlertScript alerts;
        ReportTechError("SaveMaps()", "WriteFileContents()", run.status);
        ASSERT_EQ(alerts.boxes.size(), 1u);
        EXPECT_EQ(alerts.boxes[0].text, Expected("WriteFileContents()", run.status, "SaveMaps()", "f", kDiskFull))
            << "change " << run.n;
        EXPECT_EQ(ReadRaw("f"), "old") << "change " << run.n;
      });
  // The checks above sit in a callback, so without a minimum number of runs the test could pass
  // with no change made to fail.
  EXPECT_GE(runs, 3);
}

TEST_F(FailedFileReport, AReportWithoutAFileFailureOrAfterOneShowsNoFile) {
  WriteRaw("f", "old");
  SetFileAttributesA(In("f").c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(WriteFileContents(TextContents(Dir(), "f", "new")), 0);
  const struct {
    const char* caller;
    const char* callee;
  } kReports[] = {
      // A store function's own failure is not taken for the file's...
      {"DeleteObjects()", "LoadObjectCounts()"},
      // ...and the file is told once: a later report does not show it again.
      {"SaveMaps()", "WriteFileContents()"},
  };
  // The order counts: the first report names an unrelated callee and shows no file, yet it uses up
  // the noted failure, so the second shows none either although its callee matches.
  for (const auto& r : kReports) {
    AlertScript alerts;
    ReportTechError(r.caller, r.callee, -1);
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].text, std::string(kReport) + r.callee + " returned -1 in " + r.caller + ".");
  }
}

TEST_F(FailedFileReport, AFileReportAddsTheReasonAfterThePath) {
  AlertScript alerts;
  ASSERT_NE(ReadFileContents(0, Dir(), "missing", nullptr, 0, nullptr), 0);
  ReportReadFileContentsError("LoadLayers()", -1, 0, Dir(), "missing");
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, Expected("ReadFileContents()", -1, "LoadLayers()", "missing",
                                           "The file does not exist."));
}

}  // namespace
