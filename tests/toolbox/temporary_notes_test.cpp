// A replacement's temporary in a folder the start never looks into is
// noted in the program folder before it is made and struck after; the
// start removes the noted ones still there, and only those.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/temp_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/temporary_notes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/files/write_faults.h"

namespace {

class TemporaryNotes : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The program folder and, beside it, a folder of the user's choosing.
    ASSERT_TRUE(CreateDirectoryA(In("PROG").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("PROG\\SUB").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("OUT").c_str(), nullptr));
    ASSERT_EQ(GetIDFromDirectory(&out_, In("OUT\\").c_str(), 1), 1);
    ASSERT_EQ(GetIDFromDirectory(&sub_, In("PROG\\SUB\\").c_str(), 1), 1);
    SetTemporaryRecordFolder(In("PROG\\").c_str());
  }
  void TearDown() override {
    FailNthFileChange(0);
    SetTemporaryRecordFolder("");
    TempFolderTest::TearDown();
  }
  std::vector<std::string> Temporaries(const std::string& sub) {
    std::vector<std::string> found;
    for (const std::string& name : Listing(sub))
      if (IsOwnTemporaryName(name.c_str())) found.push_back(In(sub + name));
    return found;
  }
  std::string Record() { return Exists("PROG\\TEMPS.JNL") ? ReadRaw("PROG\\TEMPS.JNL") : std::string(); }

  DirRef out_ = kNoDirRef, sub_ = kNoDirRef;
};

// Stopped at any change, a write to the outside folder leaves no temporary
// there that the record does not name; the start's removal then leaves the
// folder with the old file or the new one and nothing else, and no record.
TEST_F(TemporaryNotes, AWriteOutsideStoppedAtAnyChangeLeavesOnlyNotedTemporariesForTheStart) {
  int points = 0;
  for (int n = 1; n < 100; ++n) {
    WriteRaw("OUT\\OUT.TXT", "old");
    FailFileChangesFrom(n);
    WriteFileContents(TextContents(out_, "OUT.TXT", "new contents"));
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) break;
    ++points;
    SCOPED_TRACE("change " + std::to_string(n));
    const std::vector<std::string> left = Temporaries("OUT\\");
    for (const std::string& t : left) EXPECT_NE(Record().find(t + "\r\n"), std::string::npos) << t << " is not noted";
    std::vector<std::string> removed = RemoveNotedTemporaries(In("PROG\\").c_str());
    EXPECT_EQ(removed, left);
    EXPECT_EQ(Listing("OUT\\"), std::vector<std::string>{"OUT.TXT"});
    const std::string now = ReadRaw("OUT\\OUT.TXT");
    EXPECT_TRUE(now == "old" || now == "new contents") << now;
    EXPECT_FALSE(Exists("PROG\\TEMPS.JNL"));
    for (const std::string& t : Temporaries("PROG\\")) DeleteFileA(t.c_str());  // the start sweeps these
  }
  EXPECT_GE(points, 5);
  // Whole, it leaves neither a temporary nor a note.
  ASSERT_EQ(WriteFileContents(TextContents(out_, "OUT.TXT", "new contents")), 0);
  EXPECT_EQ(Listing("OUT\\"), std::vector<std::string>{"OUT.TXT"});
  EXPECT_EQ(Listing("PROG\\"), std::vector<std::string>{"SUB"});
}

// A temporary below the program folder, or in a folder this run swept for
// left-overs, is the start's already: no record is written for it, and the
// write makes no more changes than it did before notes were kept.
TEST_F(TemporaryNotes, AWriteWhereTheStartSweepsWritesNoNote) {
  auto changesOf = [&](DirRef folder) {
    FailNthFileChange(100000);
    EXPECT_EQ(WriteFileContents(TextContents(folder, "F.TXT", "data")), 0);
    const int count = CountFileChanges();
    FailNthFileChange(0);
    EXPECT_FALSE(Exists("PROG\\TEMPS.JNL"));
    return count;
  };
  SetTemporaryRecordFolder("");
  const int unnoted = changesOf(out_);
  SetTemporaryRecordFolder(In("PROG\\").c_str());
  EXPECT_EQ(changesOf(sub_), unnoted) << "below the program folder";
  RemoveLeftoverTemporaries(0, out_);
  EXPECT_EQ(changesOf(out_), unnoted) << "a folder swept this run";
}

// The start removes a noted file only when it is there, is named as the
// program names its temporaries, is a file and is not held open: a stale
// note never deletes a file of the user's.
TEST_F(TemporaryNotes, TheStartRemovesOnlyNotedTemporariesOfItsOwnName) {
  WriteRaw("OUT\\vw1A2B.tmp", "");
  WriteRaw("OUT\\notes.txt", "the user's");
  WriteRaw("OUT\\vwZZ.tmp", "the user's");
  ASSERT_TRUE(CreateDirectoryA(In("OUT\\vw0C1.tmp").c_str(), nullptr));
  WriteRaw("OUT\\vw0D.tmp", "");
  WriteRaw("OUT\\vw0F.tmp", "");
  HANDLE held = CreateFileA(In("OUT\\vw0D.tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string record = In("OUT\\vw1A2B.tmp") + "\r\n" + In("OUT\\notes.txt") + "\r\n" + In("OUT\\vwZZ.tmp") +
                             "\r\n" + In("OUT\\vw0C1.tmp") + "\r\n" + In("OUT\\vw0D.tmp") + "\r\n" +
                             In("OUT\\vw0E.tmp") + "\r\nvw0F.tmp\r\n" + In("OUT\\vw0F.tmp");  // cut short
  WriteRaw("PROG\\TEMPS.JNL", record);
  const std::vector<std::string> removed = RemoveNotedTemporaries(In("PROG\\").c_str());
  CloseHandle(held);
  EXPECT_EQ(removed, std::vector<std::string>{In("OUT\\vw1A2B.tmp")});
  EXPECT_EQ(Listing("OUT\\"), (std::vector<std::string>{"notes.txt", "vw0C1.tmp", "vw0D.tmp", "vw0F.tmp", "vwZZ.tmp"}));
  EXPECT_EQ(ReadRaw("OUT\\notes.txt"), "the user's");
  // The one another run holds open stays noted for a later start.
  EXPECT_EQ(Record(), In("OUT\\vw0D.tmp") + "\r\n");
}

}  // namespace
