/*
 * Checks how partner records travel between text files in the FRIENDS folder and the friend list
 * in memory, in both directions. Some tests write raw files and read them with AddFriends; others
 * hand a HOLA or MENU message to a save call, then compare the bytes on disk with the record it
 * left in the list. The friend list, the command keys and the reply signature live outside the
 * fixture, so SetUp puts them in a known state before a test body runs. The last test repeats one
 * menu save while file changes are refused in turn and compares images of the whole folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_library.h"
#include "partners/friend_files.h"
#include "partners/friend_list.h"
#include "partners/friend_menu_journal.h"
#include "partners/sharing_menu.h"
#include "store/tables/current_user.h"
#include "support/alert_script.h"
#include "support/file_change_faults.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"

namespace {

class PartnerFiles : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetProgramFolder(GetPathVolume(Folder().c_str()), Dir());
    ASSERT_TRUE(CreateDirectoryA(In("FRIENDS").c_str(), nullptr));
    // The folder ID kept here is what ReadFriends later passes to AddFriends, along with the
    // volume of the same temp folder.
    ASSERT_EQ(GetIDFromDirectory(&friends_, In("FRIENDS\\").c_str(), 1), 1);
    ASSERT_EQ(CreateFriendList(), 0);
    ClearCommandKeys();
    // Matches the SIGN of the PART messages below; a test that saves for another SIGN sets the
    // reply signature to it first.
    SetReplySignature("PART");
  }
  void TearDown() override {
    DisposeFriendList();
    ClearCommandKeys();
    TempFolderTest::TearDown();
  }
  // Status 0 is expected even when the folder holds files that are skipped, so a skipped file does
  // not count as a failed read.
  void ReadFriends() { EXPECT_EQ(AddFriends(GetPathVolume(Folder().c_str()), friends_), 0); }
  // Dereferences the result of GetFriend unchecked, so tests assert CountFriends before they call
  // it.
  const FriendRecord& Partner(i32 i) { return *GetFriend(i); }

  DirRef friends_ = -1;
};

// The lines of a viewer file are, in order, SIGN, PSIG, NAME, PATH and DOC. CR, LF and CRLF all
// end a line, blank lines before a value are passed over, and a missing fifth line gives an empty
// DOC. Overlong values are cut, not refused: ROUTE becomes ROUT, and forty N's come back as a
// shorter name.
TEST_F(PartnerFiles, ViewerFilesAreReadLineByLine) {
  struct Case {
    std::string text;
    const char *sign, *psig, *name, *path, *doc;
  } cases[] = {
      {"ROUT\r\nRTPL\r\nRoute Planner\r\nC:\\R\\ROUTE.EXE\r\nC:\\R\\A.DOC\r\n", "ROUT", "RTPL", "Route Planner",
       "C:\\R\\ROUTE.EXE", "C:\\R\\A.DOC"},
      {"ROUTE\nRTPLX\n\n\nName\nP\n", "ROUT", "RTPL", "Name", "P", ""},  // LF only, blank lines, cut to 4
      {"ROUT\rRTPL\rName\rP\rD", "ROUT", "RTPL", "Name", "P", "D"},      // CR only, no last line end
      {"ROUT\r\nRTPL\r\n" + std::string(40, 'N') + "\r\nP\r\n", "ROUT", "RTPL", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "P",
       ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // AddFriends adds to the existing list, so a new one is needed for the count of 1 to belong to
    // this case alone.
    DisposeFriendList();
    ASSERT_EQ(CreateFriendList(), 0);
    std::string name = "FRIENDS\\case" + std::to_string(++n) + ".VWR";
    WriteRaw(name, c.text);
    ReadFriends();
    ASSERT_EQ(CountFriends(), 1) << n;
    EXPECT_STREQ(Partner(0).SIGN, c.sign) << n;
    EXPECT_STREQ(Partner(0).PSIG, c.psig) << n;
    EXPECT_STREQ(Partner(0).NAME, c.name) << n;
    EXPECT_STREQ(Partner(0).PATH, c.path) << n;
    EXPECT_STREQ(Partner(0).DOC, c.doc) << n;
    // The cases share the pair ROUT/RTPL and the whole folder is read each time, so a file left
    // here would describe the same partner as the next case's file.
    DeleteFileA(In(name).c_str());
  }
}

// Six files give two partners. The files a and f share the pair ROUT/RTPL and end in one record,
// while b has the same SIGN but another PSIG and gets its own. Its lower-case extension still
// counts; c fails on its last extension, d has no pair and e has a line of 1000 characters.
TEST_F(PartnerFiles, AFolderGivesOnePartnerPerPairAndSkipsWhatIsNotAPartnerFile) {
  WriteRaw("FRIENDS\\a.VWR", "ROUT\r\nRTPL\r\nOld Name\r\nC:\\OLD.EXE\r\n\r\n");
  WriteRaw("FRIENDS\\b.vwr", "ROUT\r\nRTP2\r\nSecond\r\nC:\\TWO.EXE\r\n");
  WriteRaw("FRIENDS\\c.VWR.BAK", "BACK\r\nBACK\r\nBackup\r\nC:\\B.EXE\r\n");
  WriteRaw("FRIENDS\\d.VWR", "\r\n\r\n");  // no pair: not a partner's, the others are still read
  WriteRaw("FRIENDS\\e.VWR", "HUGE\r\nHUGE\r\n" + std::string(1000, 'x'));
  WriteRaw("FRIENDS\\f.MNU", "ROUT\r\nRTPL\r\nRoute Planner\r\nShow Route/R\r\n");
  ReadFriends();
  ASSERT_EQ(CountFriends(), 2);
  EXPECT_EQ(FindFriendBySign("ROUT"), FindFriendByPSIG("RTPL")) << "the first with the signature";
  const FriendRecord& route = Partner(FindFriendByPSIG("RTPL"));
  EXPECT_STREQ(route.NAME, "Route Planner") << "the menu file read after the viewer files renames it";
  EXPECT_STREQ(route.PATH, "C:\\OLD.EXE");
  // The single item of the menu file gave the partner a command ID, and its "/R" gave the one
  // command key counted below.
  EXPECT_NE(route.firstCommandID, 0);
  EXPECT_EQ(CountCommandKeys(), 1);
  EXPECT_GE(FindFriendByPSIG("RTP2"), 0);
  // The finders return an index of 0 or more for a hit and a negative number for a miss.
  EXPECT_LT(FindFriendBySign("BACK"), 0);
  EXPECT_LT(FindFriendBySign("HUGE"), 0);
}

// Space, slash, dot and backslash each become an underscore, while characters such as & and ~
// stay. The result is cut to eight characters before the extension: "Vov/Erezad Aro" gives
// Vov_Erez.
TEST_F(PartnerFiles, FileNamesKeepEightSafeCharacters) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"Map Viewer", "Map_View.VWR"},
               {"Vov/Erezad Aro", "Vov_Erez.VWR"},
               {"a.b", "a_b.VWR"},
               {"R&D~{x}", "R&D~{x}.VWR"},
               {"\\\\srv\\x", "__srv_x.VWR"}};
  for (const Case& c : cases) {
    // Eight characters, a dot, a three-letter extension and the terminator need 13 bytes.
    char out[16];
    MakeFriendFileName(out, c.name, "VWR");
    EXPECT_STREQ(out, c.file) << c.name;
  }
}

// A line's position decides its meaning, so a line end inside a value would shift the lines after
// it. CR and LF are therefore dropped and the rest joined: "Map Viewer\r\nEVIL" is stored as "Map
// ViewerEVIL". Without a DOC key the fifth line is written blank.
TEST_F(PartnerFiles, AGreetingWritesTheSendersViewerFileWithoutForeignLines) {
  std::string hola =
      Request("HOLA", "PART", "", {{"NAME", "Map Viewer\r\nEVIL"}, {"PATH", "C:\\P\\MAP.EXE\nX"}, {"VERS", "2"}});
  EXPECT_EQ(SaveRunningFriendViewer(hola.c_str()), 0);
  EXPECT_EQ(ReadRaw("FRIENDS\\Map_View.VWR"), "PART\r\nPRTC\r\nMap ViewerEVIL\r\nC:\\P\\MAP.EXEX\r\n\r\n");
  ASSERT_EQ(CountFriends(), 1);
  EXPECT_STREQ(Partner(0).NAME, "Map ViewerEVIL");
  EXPECT_STREQ(Partner(0).SIGN, "PART");

  // A second greeting of the same pair rewrites its file in place.
  hola = Request("HOLA", "PART", "", {{"NAME", "Map Viewer"}, {"PATH", "C:\\P\\NEW.EXE"}, {"DOC ", "C:\\D.TXT"}});
  EXPECT_EQ(SaveRunningFriendViewer(hola.c_str()), 0);
  EXPECT_EQ(ReadRaw("FRIENDS\\Map_View.VWR"), "PART\r\nPRTC\r\nMap Viewer\r\nC:\\P\\NEW.EXE\r\nC:\\D.TXT\r\n");
  // Still one record although NAME changed between the greetings, because the pair identifies a
  // partner, not the name.
  EXPECT_EQ(CountFriends(), 1);
}

// "Map Viewer" and "Map Viewing" both shorten to Map_View. The first file stays untouched, and the
// second pair gets Map_Vi~1, which still has eight characters.
TEST_F(PartnerFiles, AnotherPairOnTheSameFileNameGetsItsOwnFile) {
  std::string first = Request("HOLA", "PART", "", {{"NAME", "Map Viewer"}, {"PATH", "C:\\A.EXE"}});
  ASSERT_EQ(SaveRunningFriendViewer(first.c_str()), 0);
  SetReplySignature("OTHR");
  std::string second = Fields({{"MSSG", "HOLA"},
                               {"SIGN", "OTHR"},
                               {"PSIG", "OTHC"},
                               {"XTRA", ""},
                               {"NAME", "Map Viewing"},
                               {"PATH", "C:\\B.EXE"}});
  ASSERT_EQ(SaveRunningFriendViewer(second.c_str()), 0);
  EXPECT_EQ(ReadRaw("FRIENDS\\Map_View.VWR"), "PART\r\nPRTC\r\nMap Viewer\r\nC:\\A.EXE\r\n\r\n");
  EXPECT_EQ(ReadRaw("FRIENDS\\Map_Vi~1.VWR"), "OTHR\r\nOTHC\r\nMap Viewing\r\nC:\\B.EXE\r\n\r\n");
  EXPECT_EQ(CountFriends(), 2);

  // A device name never becomes a file of its own.
  SetReplySignature("DEVC");
  std::string device = Fields(
      {{"MSSG", "HOLA"}, {"SIGN", "DEVC"}, {"PSIG", "DEVC"}, {"XTRA", ""}, {"NAME", "CON"}, {"PATH", "C:\\C.EXE"}});
  ASSERT_EQ(SaveRunningFriendViewer(device.c_str()), 0);
  // CON is a reserved device name on Windows, so its first letter is replaced by an underscore.
  EXPECT_TRUE(Exists("FRIENDS\\_ON.VWR"));
}

// Only the file name is shortened, to eight Q's; all 31 characters stay in the menu file and in
// the record.
TEST_F(PartnerFiles, AMenuKeepsTheFullNameInBothFiles) {
  std::string name(31, 'Q');
  std::string menu =
      Request("MENU", "PART", "", {{"NAME", name}, {"PATH", "C:\\Q.EXE"}, {"VERS", "2"}, {"ITMS", "One\r-\rTwo/T"}});
  ASSERT_EQ(SaveFriendMenu(menu.c_str()), 0);
  // The items keep the CR separators they had in the message; only the end of the list gets a
  // CRLF.
  EXPECT_EQ(ReadRaw("FRIENDS\\QQQQQQQQ.MNU"), "PART\r\nPRTC\r\n" + name + "\r\nOne\r-\rTwo/T\r\n");
  ASSERT_EQ(CountFriends(), 1);
  EXPECT_EQ(std::string(Partner(0).NAME), name);
  EXPECT_EQ(CountCommandKeys(), 1);
  // The separator takes a command ID too: One is first + 0, "-" is first + 1 and Two is first + 2.
  // Only Two has a key.
  EXPECT_EQ(GetCommandKey(0)->commandID, Partner(0).firstCommandID + 2);
}

// The missing PATH is noticed before anything is stored, so one alert is the only effect.
TEST_F(PartnerFiles, AGreetingWithoutItsKeysWritesNothing) {
  AlertScript script;
  std::string hola = Request("HOLA", "PART", "", {{"NAME", "Map Viewer"}});
  EXPECT_EQ(SaveRunningFriendViewer(hola.c_str()), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "VELDRAN: couldn't retrieve IAC parameter: PATH");
  EXPECT_TRUE(Listing("FRIENDS\\").empty());
  EXPECT_EQ(CountFriends(), 0);
}

// A MENU whose one change the disk refuses leaves both partner files as
// they were (or, when the refused change was made again, both new), and
// its box names the file it could not write by its full path.
TEST_F(PartnerFiles, AMenuWithOneRefusedChangeLeavesBothFilesAsTheyWereAndNamesTheFile) {
  const std::string oldViewer = "PART\r\nPRTC\r\nMap Viewer\r\nC:\\OLD.EXE\r\n\r\n";
  const std::string oldMenu = "PART\r\nPRTC\r\nMap Viewer\r\nOld Entry\r\n";
  const std::string menu = Request("MENU", "PART", "",
                                   {{"NAME", "Map Viewer"}, {"PATH", "C:\\NEW.EXE"}, {"VERS", "2"}, {"ITMS", "New"}});
  const std::string root = Folder();
  // With no earlier files, "as they were" means that neither file may remain after a failed save.
  for (bool known : {true, false}) {
    SCOPED_TRACE(known ? "a partner met before" : "a partner met now");
    // Puts folder, list and command keys back to the same start before a run. The list is empty in
    // both rounds, so a partner met before is known from its files alone.
    auto prepare = [&] {
      RestoreFolderImage(root, known ? FolderImage{{"FRIENDS\\", ""},
                                                   {"FRIENDS\\Map_View.VWR", oldViewer},
                                                   {"FRIENDS\\Map_View.MNU", oldMenu}}
                                     : FolderImage{{"FRIENDS\\", ""}});
      DisposeFriendList();
      ClearCommandKeys();
      ASSERT_EQ(CreateFriendList(), 0);
    };
    prepare();
    // This image and the one taken after an undisturbed save are the two end states the check
    // below accepts.
    const FolderImage before = TakeFolderImage(root);
    {
      AlertScript script;
      ASSERT_EQ(SaveFriendMenu(menu.c_str()), 0);
    }
    const FolderImage done = TakeFolderImage(root);
    EXPECT_EQ(done.at("FRIENDS\\Map_View.VWR"), "PART\r\nPRTC\r\nMap Viewer\r\nC:\\NEW.EXE\r\n\r\n");
    EXPECT_EQ(done.at("FRIENDS\\Map_View.MNU"), "PART\r\nPRTC\r\nMap Viewer\r\nNew\r\n");
    EXPECT_EQ(done.count("FRIENDS\\MENU.JNL"), 0u);
    std::string shown;
    // The first callback restores the start, the second saves and leaves the alert texts in shown,
    // and the third judges the folder after the refused change.
    const int runs = RunWithEachFileChangeFailing(
        prepare,
        [&] {
          AlertScript script;
          const int status = SaveFriendMenu(menu.c_str());
          shown.clear();
          for (const ShownAlert& b : script.boxes) shown += b.text + "|";
          return status;
        },
        [&](const FaultRun& run) {
          FolderImage after = TakeFolderImage(root);
          if (run.status == 0 && after.count("FRIENDS\\MENU.JNL")) {
            // Both files written, the record's removal refused: the next
            // start finds the pair whole and only removes the record.
            after.erase("FRIENDS\\MENU.JNL");
            // The entry was erased only from the image in memory. The record is still on disk
            // until FinishFriendMenuJournal removes it.
            EXPECT_EQ(DescribeImageChanges(done, after), "") << "change " << run.n;
            FinishFriendMenuJournal();
            EXPECT_EQ(DescribeImageChanges(done, TakeFolderImage(root)), "") << "change " << run.n;
            return;
          }
          EXPECT_TRUE(after == before || after == done) << "change " << run.n << ":" << DescribeImageChanges(before, after);
          if (after == done && run.status == 0) return;
          EXPECT_NE(run.status, 0) << "change " << run.n;
          // Pairs a path with the text the alerts must open with. The empty text for the record
          // matches at position 0 whatever the alert says, so only its path is checked.
          const struct {
            const char* file;
            const char* first;
          } kinds[] = {{"FRIENDS\\Map_View.VWR", "Error writing VWR file.\r\n"},
                       {"FRIENDS\\Map_View.MNU", "Error writing MNU file.\r\n"},
                       {"FRIENDS\\MENU.JNL", ""}};
          bool named = false;
          for (const auto& k : kinds)
            if (shown.find(In(k.file)) != std::string::npos) {
              named = true;
              EXPECT_EQ(shown.find(k.first), 0u) << "change " << run.n << ": " << shown;
            }
          EXPECT_TRUE(named) << "change " << run.n << ": " << shown;
        });
    // Without a lower bound the test would pass even if hardly any change had been refused.
    EXPECT_GE(runs, 4);
  }
}

}  // namespace
