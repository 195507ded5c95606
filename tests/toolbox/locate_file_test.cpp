/*
 * Checks when a path is accepted as it stands and when the user is asked for the file instead. A
 * scripted chooser replaces the dialog: it records its arguments in one global and answers from
 * another. The fixture installs it and clears both globals before a test, then puts the earlier
 * chooser back.
 */
#include <string>

#include "toolbox/files/locate_file.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"

namespace {

// Owns copies of the strings, so the checks can read them after LocateFile has returned.
struct ChooserCall {
  std::string name, description, pattern;
  i16 dialogTemplate;
  i32 programsOnly;
};
std::vector<ChooserCall> gCalls;
std::string gAnswer;

i32 ScriptedChooser(const char* name, const char* description, const char* pattern, i16 dialogTemplate,
                    i32 programsOnly, char* chosen) {
  gCalls.push_back({name, description, pattern, dialogTemplate, programsOnly});
  // An empty answer plays the user who cancels. As SetUp clears the answer, this is what happens
  // unless a test sets one.
  if (gAnswer.empty()) return -1;
  strcpy(chosen, gAnswer.c_str());
  return 0;
}

class LocateFiles : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    previous_ = InstallLocateFileChooser(ScriptedChooser);
    gCalls.clear();
    gAnswer.clear();
  }
  void TearDown() override {
    InstallLocateFileChooser(previous_);
    TempFolderTest::TearDown();
  }
  LocateFileChooser previous_ = nullptr;
};

TEST_F(LocateFiles, EmptyOrExistingPathNeedsNoQuestion) {
  char path[MAX_PATH] = "";
  // An empty path counts as success and asks nothing, just like a file that exists.
  EXPECT_EQ(LocateFile(path, "exe", "Partner", 10000, 1), 0);
  WriteRaw("there.exe", "MZ");
  strcpy(path, In("there.exe").c_str());
  EXPECT_EQ(LocateFile(path, "exe", "Partner", 10000, 1), 0);
  EXPECT_EQ(std::string(path), In("there.exe"));
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(LocateFiles, MissingFileIsAskedForAndReplacedByTheChoice) {
  char path[MAX_PATH];
  strcpy(path, In("gone\\partner.exe").c_str());
  // No such file is made by the test: the choice is taken as given and replaces the path.
  gAnswer = "\\\\user-chosen-host\\apps\\partner.exe";
  ASSERT_EQ(LocateFile(path, "exe", "Route Planner", 10000, 1), 0);
  EXPECT_EQ(std::string(path), gAnswer);
  ASSERT_EQ(gCalls.size(), 1u);
  // The chooser gets only the last part of the missing path, and its pattern is "*." followed by
  // the extension passed in.
  EXPECT_EQ(gCalls[0].name, "partner.exe");
  EXPECT_EQ(gCalls[0].description, "Route Planner");
  EXPECT_EQ(gCalls[0].pattern, "*.exe");
  EXPECT_EQ(gCalls[0].dialogTemplate, 10000);
  EXPECT_EQ(gCalls[0].programsOnly, 1);
  // A server the user chose may be reached.
  EXPECT_EQ(IsReachablePath(path), 1);
}

TEST_F(LocateFiles, CancelLeavesThePath) {
  char path[MAX_PATH];
  strcpy(path, In("gone.hlp").c_str());
  // On -1 the caller's path must be unchanged.
  EXPECT_EQ(LocateFile(path, "hlp", "Help", 10001, 0), -1);
  EXPECT_EQ(std::string(path), In("gone.hlp"));
  // With no chooser installed a missing file gives the same -1 as a cancel. TearDown still puts
  // the earlier one back.
  InstallLocateFileChooser(nullptr);
  EXPECT_EQ(LocateFile(path, "hlp", "Help", 10001, 0), -1);  // no dialog yet: cancelled
}

}  // namespace
