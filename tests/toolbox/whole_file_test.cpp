/*
 * Exercises whole-file reads, writes, appends, copies and folder renames on real files in a
 * temporary folder. Tests plant files with WriteRaw, make the call, then look at the folder again
 * through ReadRaw, Listing or Exists, so both the result code and what is left on disk are judged.
 * Two settings outlast the call that makes them: the block size limit, which makes large
 * allocations fail, and the file change fault, which makes disk changes fail. A fault has to be
 * cleared before a test can plant more files.
 */
#include <string>

#include "support/alert_script.h"
#include "toolbox/files/file_access.h"
#include "toolbox/memory/memory.h"
#include "toolbox/files/paths.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/files/write_faults.h"
#include "toolbox/memory/status.h"

namespace {

class WholeFile : public TempFolderTest {
 protected:
  // Lifts the block size limit here because a test that stops at a failed ASSERT would otherwise
  // leave its limit in force for the next one.
  void TearDown() override {
    SetBlockSizeLimit(-1);
    TempFolderTest::TearDown();
  }
};

// The plain read gives exactly the 5 bytes of "hello" with no terminator, hence the explicit
// length in the comparison. The text read adds one NUL, giving 6. The caller owns each handle and
// disposes of it before h is used again.
TEST_F(WholeFile, ReadsIntoANewHandle) {
  WriteRaw("f", "hello");
  Handle h = nullptr;
  ASSERT_EQ(ReadFileContents(0, Dir(), "f", nullptr, 0, &h), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 5);
  EXPECT_EQ(std::string(*h, 5), "hello");
  DisposeHandle(h);
  ASSERT_EQ(ReadTextFileContents(0, Dir(), "f", nullptr, 0, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 6);
  EXPECT_STREQ(*h, "hello");
  DisposeHandle(h);
}

TEST_F(WholeFile, EmptyTextFileGivesOneNul) {
  WriteRaw("empty", "");
  Handle h = nullptr;
  ASSERT_EQ(ReadTextFileContents(0, Dir(), "empty", nullptr, 0, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 1);
  EXPECT_EQ((*h)[0], 0);
  DisposeHandle(h);
}

TEST_F(WholeFile, BufferReadOfShortFileKeepsWhatWasThere) {
  WriteRaw("f", "abc");
  char buf[16];
  // The fill exposes a missing terminator: EXPECT_STREQ passes only if the read itself puts a NUL
  // after the 3 bytes. Asking for 10 returns -39, yet the bytes that were there stay in the
  // buffer.
  memset(buf, 'z', sizeof buf);
  EXPECT_EQ(ReadTextFileContents(0, Dir(), "f", buf, 10, nullptr), -39);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(ReadFileContents(0, Dir(), "f", buf, -1, nullptr), -3);
}

TEST_F(WholeFile, FailedReadLeavesNoHandle) {
  // A junk non-null value proves that the failing read itself sets h to null. It is planted again
  // below for the second way to fail, a 5000-byte file under a 1000-byte block limit.
  Handle h = (Handle)1;
  EXPECT_EQ(ReadFileContents(0, Dir(), "missing", nullptr, 0, &h), -1);
  EXPECT_EQ(h, nullptr);
  WriteRaw("big", std::string(5000, 'b'));
  SetBlockSizeLimit(1000);
  h = (Handle)1;
  EXPECT_EQ(ReadFileContents(0, Dir(), "big", nullptr, 0, &h), memFullErr);
  EXPECT_EQ(h, nullptr);
}

TEST_F(WholeFile, FailedReadReportNamesTheFile) {
  AlertScript script;
  ReportReadFileContentsError("LoadThing()", -1, 0, Dir(), "missing.txt");
  ASSERT_EQ(script.boxes.size(), 1u);
  const std::string& text = script.boxes[0].text;
  EXPECT_NE(text.find("ReadFileContents() returned -1 in LoadThing()."), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFile:\r\n" + In("missing.txt")), std::string::npos) << text;
}

TEST_F(WholeFile, CDNamesAreFoundWithTheirVersionSuffix) {
  // The file on disk carries ";1" while the read asks for the bare name, so the lookup has to try
  // the suffixed form.
  WriteRaw("ROADS.LYR;1", "cd data");
  Handle h = nullptr;
  ASSERT_EQ(ReadFileContents(0, Dir(), "ROADS.LYR", nullptr, 0, &h), 0);
  EXPECT_EQ(std::string(*h, GetHandleSize(h)), "cd data");
  DisposeHandle(h);
}

TEST_F(WholeFile, WriteReplacesTheWholeFile) {
  // The old file is longer than the new text, 100 bytes against 10, so a write that failed to cut
  // the file would show a tail of 'o'.
  WriteRaw("f", std::string(100, 'o'));
  ASSERT_EQ(WriteFileContents(TextContents(Dir(), "f", "0123456789")), 0);
  EXPECT_EQ(ReadRaw("f"), "0123456789");
  Handle h = MyNewHandle(3);
  memcpy(*h, "xyz", 3);
  FileContents fromHandle;
  fromHandle.folder = Dir();
  fromHandle.name = "new";
  fromHandle.count = 3;
  fromHandle.handle = h;
  ASSERT_EQ(WriteFileContents(fromHandle), 0);
  // The write leaves the handle with the caller, who still has to dispose of it.
  DisposeHandle(h);
  EXPECT_EQ(ReadRaw("new"), "xyz");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"f", "new"}));  // no temporary left
}

TEST_F(WholeFile, FailedWriteLeavesTheOldFileWhole) {
  WriteRaw("f", "old contents");
  // Another opener holds the file: the replacement cannot take its place.
  HANDLE holder = CreateFileA(In("f").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The holder shares reading and writing but not deletion, which Windows requires before a file
  // can be replaced. The result is only required to be nonzero.
  EXPECT_NE(WriteFileContents(TextContents(Dir(), "f", "new")), 0);
  CloseHandle(holder);
  EXPECT_EQ(ReadRaw("f"), "old contents");
  EXPECT_EQ(Listing(), std::vector<std::string>{"f"});

  SetFileAttributesA(In("f").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(WriteFileContents(TextContents(Dir(), "f", "new")), -1);
  EXPECT_EQ(ReadRaw("f"), "old contents");
  // The file is still read-only, yet the result is -3 and not -1, so the negative count is caught
  // before the file's state matters.
  EXPECT_EQ(WriteFileContents(TextContents(Dir(), "f", "new", -3)), -3);
  EXPECT_EQ(Listing(), std::vector<std::string>{"f"});
}

// The temporary's removal goes through the fault seam as every change does:
// a disk that refuses changes from the write on keeps the temporary, the
// file stays whole, and the next start's sweep of the folder removes the
// program's own temporaries only: not other files, not one another run
// holds open.
TEST_F(WholeFile, AFrozenDiskKeepsTheTemporaryForTheNextStartToRemove) {
  WriteRaw("f", "old contents");
  WriteRaw("vwmine.txt", "not a temporary");
  WriteRaw("report.tmp", "not ours");
  FailFileChangesFrom(2);  // the temporary is made; its write and all after it fail
  EXPECT_NE(WriteFileContents(TextContents(Dir(), "f", "new")), 0);
  EXPECT_NE(FileChangeFaultHit(), 0);
  // Zero turns the fault off. Without this the sweep below could not remove anything.
  FailNthFileChange(0);
  EXPECT_EQ(ReadRaw("f"), "old contents");
  std::vector<std::string> left = Listing();
  // Three planted files plus the stranded temporary make 4.
  ASSERT_EQ(left.size(), 4u) << "the refused removal keeps the temporary";
  WriteRaw("vw1F.tmp", "");
  // Share mode 0 keeps everyone else from opening or deleting the file, as a running program
  // would. The sweep therefore returns 1, for the stranded temporary alone, and passes over
  // vw1F.tmp although its name fits.
  HANDLE held = CreateFileA(In("vw1F.tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RemoveLeftoverTemporaries(0, Dir()), 1);
  CloseHandle(held);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"f", "report.tmp", "vw1F.tmp", "vwmine.txt"}));
}

TEST_F(WholeFile, AppendCreatesAndReportsWhereDataBegins) {
  // Starts at -1 so that the 0 reported for a newly created file is seen to be written. The second
  // append reports 3, the length of "abc" already there.
  i32 at = -1;
  ASSERT_EQ(AppendFileContents(TextContents(Dir(), "log", "abc"), &at), 0);
  EXPECT_EQ(at, 0);
  ASSERT_EQ(AppendFileContents(TextContents(Dir(), "log", "de"), &at), 0);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(ReadRaw("log"), "abcde");
}

TEST_F(WholeFile, CopyReplacesTargetOnlyOnSuccess) {
  std::string data(250000, 0);
  // Multiplying by 7 runs through all 256 byte values, zeros and line ends included, so a copy
  // that stopped at a NUL or translated text would differ.
  for (size_t i = 0; i < data.size(); i++) data[i] = (char)(i * 7);
  WriteRaw("src", data);
  WriteRaw("dst", "previous");
  ASSERT_EQ(CopyFile(0, Dir(), "src", 0, Dir(), "dst"), 0);
  EXPECT_EQ(ReadRaw("dst"), data);
  WriteRaw("dst", "previous");
  EXPECT_EQ(CopyFile(0, Dir(), "missing", 0, Dir(), "dst"), -1);
  EXPECT_EQ(ReadRaw("dst"), "previous");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(WholeFile, CopyWithLittleMemoryUsesASmallerBuffer) {
  std::string data(123457, 'q');
  WriteRaw("src", data);
  // The file is far larger than either limit, so it has to be copied in pieces. A limit of 12000
  // still leaves room for a buffer the copy accepts; 4000 does not, and then no target may appear.
  SetBlockSizeLimit(12000);
  ASSERT_EQ(CopyFile(0, Dir(), "src", 0, Dir(), "copy"), 0);
  SetBlockSizeLimit(4000);
  EXPECT_EQ(CopyFile(0, Dir(), "src", 0, Dir(), "copy2"), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(ReadRaw("copy"), data);
  EXPECT_FALSE(Exists("copy2"));
}

// Roads and Roads_2 are taken, so target becomes Roads_3. The DirRef stays valid through each
// rename and gives the new path, with a trailing backslash. A request differing only in case
// succeeds as no change.
TEST_F(WholeFile, RenameFolderTakesTheFirstFreeNumberedName) {
  for (const char* n : {"Roads", "Roads_2", "target"}) ASSERT_TRUE(CreateDirectoryA(In(n).c_str(), nullptr));
  DirRef target = GetFolderID(0, -1, In("target").c_str());
  ASSERT_EQ(RenameFolder(0, target, "Roads"), 0);
  EXPECT_TRUE(Exists("Roads_3"));
  EXPECT_FALSE(Exists("target"));
  char path[300];
  GetDirectoryFromID(target, path);
  EXPECT_EQ(std::string(path), In("Roads_3\\"));
  // Sanitised, and the same name again is no change.
  ASSERT_EQ(RenameFolder(0, target, "new name"), 0);
  EXPECT_TRUE(Exists("new_name"));
  EXPECT_EQ(RenameFolder(0, target, "NEW_NAME"), 0);
  // Dots cannot climb out: the folder stays a sibling under a safe name.
  EXPECT_EQ(RenameFolder(0, target, ".."), 0);
  EXPECT_TRUE(Exists("__"));
  EXPECT_EQ(GetParentFolderID(0, target, nullptr), Dir());
}

// The name a rename will give is known before it is made, and a folder
// that took a number once keeps it when renamed to the same taken name.
TEST_F(WholeFile, FolderRenameTargetIsTheNameTheRenameGives) {
  for (const char* n : {"Roads", "target"}) ASSERT_TRUE(CreateDirectoryA(In(n).c_str(), nullptr));
  DirRef target = GetFolderID(0, -1, In("target").c_str());
  char planned[300];
  ASSERT_EQ(FolderRenameTarget(0, target, "Roads", planned), 0);
  EXPECT_STREQ(planned, "Roads_2");
  EXPECT_TRUE(Exists("target")) << "planning renames nothing";
  ASSERT_EQ(FolderRenameTarget(0, target, "free name", planned), 0);
  EXPECT_STREQ(planned, "free_name");
  ASSERT_EQ(RenameFolder(0, target, "Roads"), 0);
  EXPECT_TRUE(Exists("Roads_2"));
  // Roads still belongs to the other folder, and Roads_2 is this folder's own name, which counts
  // as free for it. Otherwise each repeat would move it on to the next number.
  ASSERT_EQ(FolderRenameTarget(0, target, "Roads", planned), 0);
  EXPECT_STREQ(planned, "Roads_2");
  ASSERT_EQ(RenameFolder(0, target, "Roads"), 0);
  EXPECT_TRUE(Exists("Roads_2"));
  EXPECT_FALSE(Exists("Roads_3"));
}

}  // namespace
