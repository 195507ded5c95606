// VELDRAN.INI is written as every replaced file is: a full disk at any of
// the write's changes leaves the file as it was, every section kept, and
// the write says it failed.
#include <windows.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "toolbox/files/profile_text.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/files/write_faults.h"

namespace {

class ProfileText : public TempFolderTest {};

const char kIni[] =
    "[window]\r\nposition=1, 2, 300, 400\r\n\r\n[printer]\r\nname=Office\r\nmargins=10\r\n\r\n[recent]\r\nfile1=A.QIE\r\n";

TEST_F(ProfileText, SetsTheKeyAndKeepsEveryOtherSection) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"a key replaced, the section's name in another case", "WINDOW", "position",
       "[window]\r\nposition=5, 6, 700, 800\r\n\r\n[printer]\r\nname=Office\r\nmargins=10\r\n\r\n[recent]\r\n"
       "file1=A.QIE\r\n"},
      {"a key added at the end of its section", "printer", "copies",
       "[window]\r\nposition=1, 2, 300, 400\r\n\r\n[printer]\r\nname=Office\r\nmargins=10\r\ncopies=5, 6, 700, "
       "800\r\n\r\n[recent]\r\nfile1=A.QIE\r\n"},
      {"a new section at the end", "views", "last",
       "[window]\r\nposition=1, 2, 300, 400\r\n\r\n[printer]\r\nname=Office\r\nmargins=10\r\n\r\n[recent]\r\n"
       "file1=A.QIE\r\n\r\n[views]\r\nlast=5, 6, 700, 800\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw("VELDRAN.INI", kIni);
    EXPECT_EQ(WriteProfileText(c.section, c.key, "5, 6, 700, 800", In("VELDRAN.INI").c_str()), 0);
    EXPECT_EQ(ReadRaw("VELDRAN.INI"), c.expected);
  }
  // No file yet: the file is made with the one section.
  EXPECT_EQ(WriteProfileText("window", "position", "1, 1, 2, 2", In("NEW.INI").c_str()), 0);
  EXPECT_EQ(ReadRaw("NEW.INI"), "[window]\r\nposition=1, 1, 2, 2\r\n");
}

// The program names its INI by a bare name, as the system's profile calls
// take it: the file in the Windows folder, which those calls read back.
TEST_F(ProfileText, ABareNameIsTheFileTheSystemsProfileCallsRead) {
  const char* name = "VLDPROFILETEST.INI";
  char folder[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(folder, sizeof folder), 0u);
  const std::string path = std::string(folder) + "\\" + name;
  DeleteFileA(path.c_str());
  ASSERT_EQ(WriteProfileText("window", "position", "5, 6, 700, 800", name), 0);
  char value[100] = "";
  GetPrivateProfileStringA("window", "position", "", value, sizeof value, name);
  EXPECT_STREQ(value, "5, 6, 700, 800");
  EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  DeleteFileA(path.c_str());
}

TEST_F(ProfileText, AFullDiskAtAnyChangeLeavesTheFileWholeAndFails) {
  for (int from : {0, 1}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE((from ? "every change from " : "change ") + std::to_string(n));
      WriteRaw("VELDRAN.INI", kIni);
      if (from)
        FailFileChangesFrom(n);
      else
        FailNthFileChange(n);
      i32 status = WriteProfileText("window", "position", "5, 6, 700, 800", In("VELDRAN.INI").c_str());
      bool hit = FileChangeFaultHit() != 0;
      FailNthFileChange(0);
      if (!hit) {
        EXPECT_EQ(status, 0);
        EXPECT_GT(n, 2);
        break;
      }
      EXPECT_EQ(status, -1);
      EXPECT_EQ(ReadRaw("VELDRAN.INI"), kIni);
      // The temporary goes when the disk lets it; a frozen disk keeps it
      // for the next start to remove.
      if (!from) EXPECT_EQ(Listing(), std::vector<std::string>{"VELDRAN.INI"});
      RemoveLeftoverTemporaries(0, Dir());
      EXPECT_EQ(Listing(), std::vector<std::string>{"VELDRAN.INI"});
    }
  }
}

}  // namespace
