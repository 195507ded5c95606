/*
 * Checks listing, counting, creating, renaming and deleting folder entries in a temporary folder,
 * and the table of drives. Most calls name an item by a DirRef and a name, or by a DirRef of -1
 * and a full path; a DirRef can be turned back into its path, which is how the tests see that it
 * still points to the right folder. Scans hand items to NoteItem, which collects them in globals
 * that a test must reset before it relies on them.
 */
#include <string>
#include <vector>

#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "support/temp_folder.h"

namespace {

class FolderItems : public TempFolderTest {};

std::vector<std::string> gSeen;
// Counts from 1: NoteItem ends the scan with 7 at the item of this number. With 0 it never does,
// as gSeen holds at least one name by the time it is compared.
i32 gStopAt = 0;

i32 NoteItem(FolderItem* item) {
  gSeen.push_back(item->name);
  return (i32)gSeen.size() == gStopAt ? 7 : 0;
}
// Folders are told from files by the closing backslash of their path; a non-zero answer keeps the
// item.
i32 OnlyFolders(FolderItem* item) { return item->name[strlen(item->name) - 1] == '\\'; }

TEST_F(FolderItems, ScanReportsFilesByNameAndFoldersByPathButNoDotNames) {
  WriteRaw("b.txt", "1");
  WriteRaw(".hidden", "1");
  ASSERT_TRUE(CreateDirectoryA(In("sub").c_str(), nullptr));
  gSeen.clear();
  gStopAt = 0;
  ASSERT_EQ(ForEachItemInFolder(3, Dir(), nullptr, NoteItem, nullptr), 0);
  // The scan promises no order. Sorted, the folder's full path comes before b.txt because a
  // capital drive letter sorts before small letters.
  std::sort(gSeen.begin(), gSeen.end());
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], In("sub\\"));
  EXPECT_EQ(gSeen[1], "b.txt");

  gSeen.clear();
  EXPECT_EQ(ForEachItemInFolder(3, -1, Folder().c_str(), NoteItem, OnlyFolders), 0);
  EXPECT_EQ(gSeen, std::vector<std::string>{In("sub\\")});

  // A file path lists its folder; the first non-zero result ends the scan.
  gSeen.clear();
  gStopAt = 1;
  EXPECT_EQ(ForEachItemInFolder(3, -1, In("b.txt").c_str(), NoteItem, nullptr), 7);
  EXPECT_EQ(gSeen.size(), 1u);
  gStopAt = 0;
  // A folder that is gone scans as an empty one, while having neither a DirRef nor a path is an
  // error.
  EXPECT_EQ(ForEachItemInFolder(3, -1, In("gone\\").c_str(), NoteItem, nullptr), 0);
  EXPECT_EQ(ForEachItemInFolder(3, -1, nullptr, NoteItem, nullptr), -1);
}

TEST_F(FolderItems, CountAndDeleteEntries) {
  WriteRaw("a", "1");
  WriteRaw("b", "2");
  EXPECT_EQ(CountItemsInFolder(0, Dir(), ""), 4);  // ".", "..", a, b
  EXPECT_EQ(DeleteFilesInFolder(0, Dir(), nullptr), 0);
  EXPECT_EQ(CountItemsInFolder(0, Dir(), ""), 2);
  ASSERT_TRUE(CreateDirectoryA(In("sub").c_str(), nullptr));
  // A subfolder left in the folder makes the call answer -1.
  EXPECT_EQ(DeleteFilesInFolder(0, -1, Folder().c_str()), -1);
  // A missing folder counts 0, where an empty one counts 2 for its dot entries.
  EXPECT_EQ(CountItemsInFolder(0, -1, In("gone\\").c_str()), 0);
}

TEST_F(FolderItems, CreateDeleteRenameAndSizes) {
  EXPECT_EQ(hcreate(0, Dir(), "new.dat", 0, 0), 0);
  EXPECT_EQ(hcreate(0, Dir(), "new.dat", 0, 0), -1);  // exists
  EXPECT_EQ(ItemExists(0, Dir(), "new.dat"), 1);
  EXPECT_EQ(ItemExists(0, Dir(), "*.dat"), 1);
  EXPECT_EQ(ItemExists(0, Dir(), "*.map"), 0);

  WriteRaw("sized", std::string(1234, 'x'));
  i32 size = 99;
  EXPECT_EQ(MyGetFileSize(0, Dir(), "sized", &size), 0);
  EXPECT_EQ(size, 1234);
  // Set to 99 again to show that a failed call leaves the caller's size alone.
  size = 99;
  EXPECT_EQ(MyGetFileSize(0, Dir(), "missing", &size), -1);
  EXPECT_EQ(size, 99);

  EXPECT_EQ(hrename(0, Dir(), "sized", "renamed"), 0);
  EXPECT_EQ(hrename(0, Dir(), "renamed", "new.dat"), -1);  // target taken
  EXPECT_EQ(ReadRaw("renamed"), std::string(1234, 'x'));
  EXPECT_EQ(hdelete(0, Dir(), "renamed"), 0);
  EXPECT_EQ(hdelete(0, Dir(), "renamed"), -1);

  ASSERT_TRUE(CreateDirectoryA(In("emptydir").c_str(), nullptr));
  EXPECT_EQ(hdelete(0, Dir(), "emptydir"), 0);
  EXPECT_FALSE(Exists("emptydir"));

  u32 when = 0;
  EXPECT_EQ(GetFileModDate(0, Dir(), "new.dat", &when), 0);
  u32 now = (u32)time(nullptr) + 2082816000u;
  EXPECT_LE(when, now + 2);
  EXPECT_GE(when + 120, now);
  EXPECT_EQ(GetFileModDate(0, Dir(), "missing", &when), -1);
}

TEST_F(FolderItems, RenamedFolderKeepsItsDirRefsValid) {
  ASSERT_TRUE(CreateDirectoryA(In("old").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(In("old\\inner").c_str(), nullptr));
  // The DirRef is taken before the rename of the parent, so the path kept for it has to change,
  // and grow, with the parent's new name.
  DirRef inner = GetFolderID(0, -1, In("old\\inner").c_str());
  ASSERT_EQ(hrename(0, Dir(), "old", "a-much-longer-folder-name"), 0);
  char path[300];
  ASSERT_EQ(GetDirectoryFromID(inner, path), 1);
  EXPECT_EQ(std::string(path), In("a-much-longer-folder-name\\inner\\"));
  EXPECT_EQ(FolderExists(0, -1, path), 1);
}

TEST_F(FolderItems, DircreateMakesTheNameItChecksAt) {
  // Long-name volumes keep up to 255 characters, so a folder looked for
  // under its long name is the one made.
  char name[300];
  std::string longName(200, 'm');
  strcpy(name, longName.c_str());
  DirRef made = -1;
  ASSERT_EQ(dircreate(0, Dir(), name, &made), 0);
  EXPECT_EQ(std::string(name), longName);
  EXPECT_TRUE(Exists(longName));
  EXPECT_EQ(FolderExists(0, Dir(), longName.c_str()), 1);
  char path[300];
  GetDirectoryFromID(made, path);
  EXPECT_EQ(std::string(path), In(longName + "\\"));

  // An existing folder: -1, but its DirRef.
  strcpy(name, longName.c_str());
  DirRef again = -1;
  // With -1 alone a caller cannot tell an existing folder from a real failure; the DirRef does,
  // since a refused name sets it to -1.
  EXPECT_EQ(dircreate(0, Dir(), name, &again), -1);
  EXPECT_EQ(again, made);

  // Sanitised in place.
  strcpy(name, "a:b/c");
  // The name is rewritten in the caller's buffer, so the buffer must be writable and is filled
  // again before each call.
  ASSERT_EQ(dircreate(0, Dir(), name, &again), 0);
  EXPECT_STREQ(name, "a_b_c");
}

TEST_F(FolderItems, DircreateNeverHandsBackAnotherFolder) {
  // Dots and device names are made safe; the folder made lies inside.
  struct {
    const char* name;
    const char* made;
  } cases[] = {{"..", "__"}, {".", "_"}, {"...", "___"}, {"CON", "_ON"}, {"nul.x", "_ul.x"}};
  for (const auto& c : cases) {
    char name[32];
    strcpy(name, c.name);
    DirRef made = -1;
    EXPECT_EQ(dircreate(0, Dir(), name, &made), 0) << c.name;
    EXPECT_STREQ(name, c.made);
    EXPECT_NE(made, Dir()) << c.name;
    // Taken literally, ".." would be the parent and "." the folder itself; having Dir() as its
    // parent proves that a new folder was made inside.
    EXPECT_EQ(GetParentFolderID(0, made, nullptr), Dir()) << c.name;
    EXPECT_TRUE(Exists(c.made)) << c.name;
  }
  char empty[4] = "";
  DirRef made = 5;
  EXPECT_EQ(dircreate(0, Dir(), empty, &made), -1);
  EXPECT_EQ(made, -1);
}

TEST_F(FolderItems, DircreateRefusesAFolderTheTableCouldNotHold) {
  char name[300];
  // With a Folder() of 40 characters this name has 215 and is refused, while the later one, a
  // single character shorter, is accepted. The empty listing shows that the length is checked
  // before anything is made on disk.
  std::string tooLong(255 - Folder().size(), 'z');
  strcpy(name, tooLong.c_str());
  DirRef made = 5;
  EXPECT_EQ(dircreate(0, Dir(), name, &made), -1);
  EXPECT_EQ(made, -1);
  EXPECT_TRUE(Listing().empty());
  std::string fits(254 - Folder().size(), 'z');
  strcpy(name, fits.c_str());
  EXPECT_EQ(dircreate(0, Dir(), name, &made), 0);
  EXPECT_NE(made, -1);
}

TEST(Volumes, RescanFindsTheSystemDriveAndReportsOnlyChanges) {
  i32 changes[26];
  // The first scan may report drives as new, so its result is not checked; it sets the state that
  // the second scan is compared with.
  RescanVolumes(changes);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  // Drives are numbered from A as 0, so a Windows folder on C: gives 2.
  int drive = toupper((unsigned char)windows[0]) - 'A';
  const DriveRecord* d = GetDriveRecord((i16)drive);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mounted, 1);
  EXPECT_EQ(d->letter, 'A' + drive);
  EXPECT_EQ(RescanVolumes(changes), 0);  // nothing changed since
  for (int i = 0; i < 26; i++) EXPECT_EQ(changes[i], 0);
  EXPECT_EQ(HasCDChanged(), 0);
  char text[4] = {windows[0], ':', 0};
  char found[4] = {};
  i16 index = -1;
  EXPECT_EQ(FindVolume(text, found, &index, 0), 1);
  EXPECT_EQ(index, drive);
  EXPECT_EQ(HasLongFileNames((VolumeIndex)drive), 1);
  double bytes = 0;
  EXPECT_EQ(FreeBytesOnVolume((VolumeIndex)drive, &bytes, nullptr), 0);
  EXPECT_GT(bytes, 0);
  // Here the path decides the volume; the index 0 by itself would mean drive A.
  EXPECT_EQ(FreeBytesOnVolume(0, &bytes, windows), 0);
  EXPECT_GT(bytes, 0);
}

}  // namespace
