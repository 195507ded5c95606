/*
 * Checks the table that turns folder paths into DirRefs and back, mostly with paths on drive Q:
 * that are registered without asking whether the folder exists. A DirRef holds a size class in its
 * low four bits and a row number above them. Register and Resolve wrap the two directions, so a
 * test can follow one reference through lookups, a rename or a batch.
 */
#include <string>

#include "toolbox/files/directory_table.h"
#include "support/temp_folder.h"

namespace {

DirRef Register(const std::string& path, i32 check = 0) {
  DirRef ref = -1;
  EXPECT_EQ(GetIDFromDirectory(&ref, path.c_str(), check), 1) << path;
  return ref;
}

std::string Resolve(DirRef ref) {
  char path[300];
  if (!GetDirectoryFromID(ref, path)) return "<none>";
  return path;
}

class DirectoryTable : public TempFolderTest {};

TEST_F(DirectoryTable, SamePathInAnyCaseGetsOneDirRef) {
  DirRef a = Register("Q:\\DTMAPS\\");
  EXPECT_EQ(Register("q:\\dtmaps\\"), a);
  EXPECT_NE(Register("Q:\\DTMAPS2\\"), a);
  EXPECT_EQ(Resolve(a), "Q:\\DTMAPS\\");
}

// With the terminator the classes hold 16, 32, 128 and 256 bytes. The lengths sit at the edges: 15
// characters still fit class 0, 16 need class 1.
TEST_F(DirectoryTable, PathGoesToFirstClassThatHoldsItWithItsTerminator) {
  struct {
    size_t length;
    int cls;
  } cases[] = {{15, 0}, {16, 1}, {31, 1}, {32, 2}, {127, 2}, {128, 3}, {255, 3}};
  for (const auto& c : cases) {
    std::string path = "Q:\\C" + std::to_string(c.length) + "\\";
    // "Q:\C15\" has 7 characters, so 8 x's go in before the closing backslash to make 15.
    path.insert(path.size() - 1, std::string(c.length - path.size(), 'x'));
    ASSERT_EQ(path.size(), c.length);
    DirRef ref = Register(path);
    EXPECT_EQ(ref & 15, c.cls) << c.length;
    EXPECT_EQ(Resolve(ref), path);
  }
}

TEST_F(DirectoryTable, PathOf256CharactersOrEmptyIsRefused) {
  DirRef ref = 77;
  // 256 characters need 257 bytes, one more than the largest class holds. A refusal must also
  // leave ref as it was.
  std::string path = "Q:\\" + std::string(252, 'y') + "\\";
  ASSERT_EQ(path.size(), 256u);
  EXPECT_EQ(GetIDFromDirectory(&ref, path.c_str(), 0), 0);
  EXPECT_EQ(GetIDFromDirectory(&ref, "", 0), 0);
  EXPECT_EQ(ref, 77);
}

TEST_F(DirectoryTable, ExistenceCheckRefusesMissingFolder) {
  DirRef ref;
  EXPECT_EQ(GetIDFromDirectory(&ref, (Folder() + "missing\\").c_str(), 1), 0);
  EXPECT_EQ(GetIDFromDirectory(&ref, (Folder() + "missing\\").c_str(), 0), 1);
  EXPECT_EQ(Register(Folder(), 1), Dir());
}

TEST_F(DirectoryTable, UnregisteredDirRefResolvesToNothing) {
  char path[300] = "junk";
  EXPECT_EQ(GetDirectoryFromID(-1, path), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(GetDirectoryFromID(5, path), 0);  // class 5 does not exist
  EXPECT_EQ(GetDirectoryFromID(0 + 16 * 100000, path), 0);
}

TEST_F(DirectoryTable, RenameKeepsOldDirRefsThroughForwarders) {
  DirRef top = Register("Q:\\A\\");          // 16-byte class
  DirRef sub = Register("Q:\\A\\SUBDIR\\");  // 16-byte class
  DirRef other = Register("Q:\\AB\\");       // shares a prefix but not the folder
  ASSERT_EQ(top & 15, 0);
  // The new top path has 15 characters and still fits 16 bytes, but the subfolder's grows from 12
  // to 22 and needs a larger class, while sub must stay valid.
  ASSERT_EQ(RenameDirectoryEntries("Q:\\A\\", "Q:\\LONGER-NAME\\"), 0);
  EXPECT_EQ(Resolve(top), "Q:\\LONGER-NAME\\");
  EXPECT_EQ(Resolve(sub), "Q:\\LONGER-NAME\\SUBDIR\\");
  EXPECT_EQ(Resolve(other), "Q:\\AB\\");
  // The new path is registered once: looking it up finds the forwarded row's target.
  DirRef again = Register("Q:\\LONGER-NAME\\");
  EXPECT_EQ(Resolve(again), "Q:\\LONGER-NAME\\");
  // A rename to a shorter path is done in place.
  DirRef mid = Register("Q:\\MIDDLE\\");
  ASSERT_EQ(RenameDirectoryEntries("Q:\\MIDDLE\\", "Q:\\M\\"), 0);
  EXPECT_EQ(Resolve(mid), "Q:\\M\\");
  EXPECT_EQ(Register("Q:\\M\\"), mid);
}

TEST_F(DirectoryTable, BatchRegistersDuplicatesApartUntilItEnds) {
  BeginDirectoryBatch();
  DirRef first = Register("Q:\\BATCH\\ONE\\");
  DirRef second = Register("Q:\\BATCH\\ONE\\");
  EndDirectoryBatch();
  EXPECT_NE(first, second);
  EXPECT_EQ(Resolve(second), "Q:\\BATCH\\ONE\\");
  // Once the batch has ended, equal paths are matched again, and the earlier of the two duplicates
  // is found.
  EXPECT_EQ(Register("q:\\batch\\one\\"), first);
}

}  // namespace
