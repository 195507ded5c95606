#include <cstring>
#include <random>
#include <string>

#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/write_faults.h"
#include "toolbox/memory/memory.h"
#include "support/temp_folder.h"

namespace {

class BufferedFiles : public TempFolderTest {
 protected:
  void Open(BufferedFile* bf, const char* name, i32 size) {
    ASSERT_EQ(FSOpenBuf(0, Dir(), name, bf, size, 0), 0) << name;
  }
  static std::string Hundred() {
    std::string s;
    for (int i = 0; i < 100; i++) s += (char)('a' + i % 26);
    return s;
  }
  static i32 Pos(BufferedFile* bf) {
    i32 p = -1;
    GetFPosBuf(bf, &p);
    return p;
  }
};

TEST_F(BufferedFiles, WritesStayInTheWindowUntilClose) {
  WriteRaw("f", "");
  BufferedFile bf;
  Open(&bf, "f", 64);
  i32 count = 10;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "0123456789"), 0);
  EXPECT_EQ(ReadRaw("f"), "");  // nothing written yet
  ASSERT_EQ(SetFPosBuf(&bf, 0), 0);
  char buf[16] = {};
  count = 10;
  ASSERT_EQ(FSReadBuf(&bf, &count, buf), 0);
  EXPECT_STREQ(buf, "0123456789");
  ASSERT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(bf.ref, 0);
  EXPECT_EQ(bf.buffer, nullptr);
  EXPECT_EQ(ReadRaw("f"), "0123456789");
}

TEST_F(BufferedFiles, ReadPastTheEndGivesWhatIsThere) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 32);
  ASSERT_EQ(SetFPosBuf(&bf, 90), 0);
  char buf[32] = {};
  i32 count = 20;
  EXPECT_EQ(FSReadBuf(&bf, &count, buf), -39);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(std::string(buf, 10), Hundred().substr(90));
  EXPECT_EQ(Pos(&bf), 100);
  count = 5;
  EXPECT_EQ(FSReadBuf(&bf, &count, buf), -39);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Pos(&bf), 100);
  FSCloseBuf(&bf);
}

TEST_F(BufferedFiles, CountLargerThanTheBufferChangesNothing) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 16);
  char buf[32] = {};
  i32 count = 17;
  EXPECT_EQ(FSReadBuf(&bf, &count, buf), -1);
  EXPECT_EQ(FSWriteBuf(&bf, &count, buf), -1);
  EXPECT_EQ(bf.cursor, -1);
  EXPECT_EQ(bf.dirty, 0);
  EXPECT_EQ(Pos(&bf), 0);
  FSCloseBuf(&bf);
  EXPECT_EQ(ReadRaw("f"), Hundred());
}

TEST_F(BufferedFiles, PositionInsideTheLoadedWindowOnlyMovesTheCursor) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 20);
  ASSERT_EQ(SetFPosBuf(&bf, 30), 0);
  char buf[4];
  i32 count = 1;
  ASSERT_EQ(FSReadBuf(&bf, &count, buf), 0);  // window 30..50
  ASSERT_EQ(bf.windowOffset, 30);
  ASSERT_EQ(SetFPosBuf(&bf, 50), 0);  // exactly the end of the window
  EXPECT_EQ(bf.cursor, 20);
  EXPECT_EQ(bf.windowOffset, 30);
  ASSERT_EQ(SetFPosBuf(&bf, 51), 0);  // one byte further drops it
  EXPECT_EQ(bf.cursor, -1);
  EXPECT_EQ(bf.windowOffset, 51);
  EXPECT_EQ(Pos(&bf), 51);
  EXPECT_EQ(SetFPosBuf(&bf, -5), 0);
  EXPECT_EQ(Pos(&bf), 0);
  FSCloseBuf(&bf);
}

TEST_F(BufferedFiles, RecordStraddlingTheWindowReloadsFromTheRecord) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 16);
  char buf[16] = {};
  i32 count = 10;
  ASSERT_EQ(FSReadBuf(&bf, &count, buf), 0);
  count = 10;
  ASSERT_EQ(FSReadBuf(&bf, &count, buf), 0);  // 10..20 does not fit 0..16
  EXPECT_EQ(bf.windowOffset, 10);
  EXPECT_EQ(std::string(buf, 10), Hundred().substr(10, 10));
  FSCloseBuf(&bf);
}

// Records appended through a small window, one straddling each window end,
// then read back through the buffer and from the disk.
TEST_F(BufferedFiles, AppendedRecordsAcrossWindowsReadBackWhole) {
  WriteRaw("f", "");
  BufferedFile bf;
  Open(&bf, "f", 16);
  std::string model;
  for (int r = 0; r < 20; r++) {
    std::string record(7, (char)('a' + r));
    i32 count = 7;
    ASSERT_EQ(FSWriteBuf(&bf, &count, record.data()), 0);
    model += record;
    // Step back over the record just written and read it again.
    ASSERT_EQ(SetFPosBuf(&bf, (i32)model.size() - 7), 0);
    char back[8] = {};
    count = 7;
    ASSERT_EQ(FSReadBuf(&bf, &count, back), 0);
    ASSERT_EQ(std::string(back, 7), record) << r;
  }
  ASSERT_EQ(SetFPosBuf(&bf, 0), 0);
  std::string read;
  for (i32 at = 0; at < (i32)model.size(); at += 10) {
    char part[10];
    i32 count = (i32)model.size() - at < 10 ? (i32)model.size() - at : 10;
    ASSERT_EQ(FSReadBuf(&bf, &count, part), 0);
    read.append(part, (size_t)count);
  }
  EXPECT_EQ(read, model);
  ASSERT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(ReadRaw("f"), model);
}

// Random reads, writes and moves through a small buffer against a plain
// string: every window change, write-back and extension must agree.
TEST_F(BufferedFiles, MatchesAPlainModelAcrossBufferBoundaries) {
  std::string model = Hundred() + Hundred() + Hundred();
  WriteRaw("f", model);
  // Windows are not zeroed when made: blocks of the window's size, filled
  // with junk and freed, make the heap hand back one that is not blank.
  for (int i = 0; i < 4; i++) {
    Handle junk = MyNewHandleUncleared(23);
    ASSERT_NE(junk, nullptr);
    std::memset(*junk, 0xA5, 23);
    DisposeHandle(junk);
  }
  BufferedFile bf;
  Open(&bf, "f", 23);
  std::mt19937 rng(7);
  i32 pos = 0;
  for (int step = 0; step < 3000; step++) {
    int op = rng() % 3;
    i32 count = (i32)(rng() % 24);
    if (op == 0) {
      pos = (i32)(rng() % (model.size() + 30));
      ASSERT_EQ(SetFPosBuf(&bf, pos), 0);
    } else if (op == 1) {
      char buf[32] = {};
      i32 n = count;
      i32 status = FSReadBuf(&bf, &n, buf);
      i32 avail = pos < (i32)model.size() ? (i32)model.size() - pos : 0;
      i32 expected = count < avail ? count : avail;
      ASSERT_EQ(status, pos + count > (i32)model.size() ? -39 : 0) << step;
      ASSERT_EQ(n, expected) << step;
      if (n > 0) {
        ASSERT_EQ(std::string(buf, n), model.substr(pos, n)) << step;
      }
      pos = pos + count > (i32)model.size() ? (pos > (i32)model.size() ? pos : (i32)model.size()) : pos + count;
    } else {
      char buf[32];
      for (i32 i = 0; i < count; i++) buf[i] = (char)('A' + rng() % 26);
      if (count > 0 && pos > (i32)model.size()) model.resize(pos, '\0');
      i32 n = count;
      ASSERT_EQ(FSWriteBuf(&bf, &n, buf), 0) << step;
      model.replace(pos, std::min<size_t>(count, model.size() - pos), buf, count);
      pos += count;
    }
    ASSERT_EQ(Pos(&bf), pos) << step;
    ASSERT_EQ(bf.fileLength, (i32)model.size()) << step;
  }
  ASSERT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(ReadRaw("f"), model);
}

TEST_F(BufferedFiles, WriteAtKeepsThePosition) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 16);
  SetFPosBuf(&bf, 5);
  i32 count = 3;
  ASSERT_EQ(FSWriteAtBuf(&bf, &count, "XYZ", 60), 0);
  EXPECT_EQ(Pos(&bf), 5);
  FSCloseBuf(&bf);
  EXPECT_EQ(ReadRaw("f").substr(60, 3), "XYZ");
}

TEST_F(BufferedFiles, LinesEndAtCROrCRLF) {
  WriteRaw("f", "first\r\nsecond\rthird\n\r\nlast");
  BufferedFile bf;
  Open(&bf, "f", 64);
  struct {
    const char* line;
    i32 next;
  } expected[] = {{"first", 7}, {"second", 14}, {"third\n", 22}, {"last", 26}, {"", 26}};
  for (const auto& e : expected) {
    char line[65];
    i32 len = FSReadLineBuf(line, 64, &bf);
    EXPECT_STREQ(line, e.line);
    EXPECT_EQ(len, (i32)strlen(e.line));
    EXPECT_EQ(Pos(&bf), e.next) << e.line;
  }
  FSCloseBuf(&bf);
}

TEST_F(BufferedFiles, LongLineIsCutAtTheMaximumAndContinues) {
  WriteRaw("f", "abcdefghij\r\nk");
  BufferedFile bf;
  Open(&bf, "f", 8);
  char line[9];
  EXPECT_EQ(FSReadLineBuf(line, 100, &bf), 8);  // at most the buffer size
  EXPECT_STREQ(line, "abcdefgh");
  EXPECT_EQ(FSReadLineBuf(line, 4, &bf), 2);
  EXPECT_STREQ(line, "ij");
  EXPECT_EQ(Pos(&bf), 12);
  FSCloseBuf(&bf);
}

TEST_F(BufferedFiles, ResizeKeepsPositionAndData) {
  WriteRaw("f", Hundred());
  BufferedFile bf;
  Open(&bf, "f", 16);
  SetFPosBuf(&bf, 40);
  i32 count = 2;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "!!"), 0);
  ASSERT_EQ(FSResizeBuf(&bf, 64, 1), 0);
  EXPECT_EQ(bf.bufferSize, 64);
  EXPECT_EQ(Pos(&bf), 42);
  char buf[64];
  count = 58;
  ASSERT_EQ(FSReadBuf(&bf, &count, buf), 0);
  EXPECT_EQ(std::string(buf, 58), Hundred().substr(42));
  FSCloseBuf(&bf);
  EXPECT_EQ(ReadRaw("f").substr(40, 2), "!!");
}

TEST_F(BufferedFiles, OpenFindsCDNamesAndFailsCleanly) {
  WriteRaw("X.OBJ;1", "cd");
  BufferedFile bf;
  Open(&bf, "X.OBJ", 8);
  FSCloseBuf(&bf);
  EXPECT_EQ(FSOpenBuf(0, Dir(), "missing", &bf, 8, 0), -1);
  EXPECT_EQ(bf.ref, 0);
  EXPECT_EQ(bf.buffer, nullptr);
}

int gEndCalls = 0;
void CountEnd() { gEndCalls++; }

TEST_F(BufferedFiles, ReadOnlyLevelsNest) {
  WriteRaw("f", "data");
  gEndCalls = 0;
  BeginReadOnlyFiles();
  BeginReadOnlyFiles();
  EndReadOnlyFiles(CountEnd);
  BufferedFile bf;
  Open(&bf, "f", 8);
  i32 count = 1;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "X"), 0);
  EXPECT_NE(FSCloseBuf(&bf), 0);  // opened read-only: the write-back fails
  EXPECT_EQ(gEndCalls, 0);
  EndReadOnlyFiles(CountEnd);
  EXPECT_EQ(gEndCalls, 1);
  Open(&bf, "f", 8);
  ASSERT_EQ(FSWriteBuf(&bf, &count, "X"), 0);
  EXPECT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(ReadRaw("f"), "Xata");
  // The idle step's null end closes every level at once.
  BeginReadOnlyFiles();
  BeginReadOnlyFiles();
  EndReadOnlyFiles(nullptr);
  Open(&bf, "f", 8);
  ASSERT_EQ(FSWriteBuf(&bf, &count, "Y"), 0);
  EXPECT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(gEndCalls, 1);
}

}  // namespace

namespace {

// A window whose write-back failed keeps its changes: giving the buffer up
// or closing afterwards writes them, where taking it for clean lost them.
TEST_F(BufferedFiles, AWindowThatCouldNotBeWrittenKeepsItsChanges) {
  WriteRaw("f", "");
  BufferedFile bf;
  Open(&bf, "f", 64);
  i32 count = 10;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "0123456789"), 0);
  FailNthFileChange(1);
  EXPECT_NE(FSWriteIfDirtyBuf(&bf), 0);
  EXPECT_EQ(FileChangeFaultHit(), 1);
  FailNthFileChange(0);
  EXPECT_EQ(FSResizeBuf(&bf, 128, 0), 0);  // writes the window before letting it go
  EXPECT_EQ(ReadRaw("f"), "0123456789");
  ASSERT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(ReadRaw("f"), "0123456789");
}

// A change written over and put back before it reached the disk leaves
// nothing to write: a file that refuses writes does not fail the close for
// it, while a window that still differs from the disk does.
TEST_F(BufferedFiles, AWindowPutBackAsTheDiskHoldsItClosesCleanOnAFileThatRefusesWrites) {
  WriteRaw("f", "0123456789");
  BeginReadOnlyFiles();
  BufferedFile bf;
  Open(&bf, "f", 64);
  i32 count = 1;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "X"), 0);
  ASSERT_EQ(SetFPosBuf(&bf, 0), 0);
  ASSERT_EQ(FSWriteBuf(&bf, &count, "0"), 0);
  EXPECT_EQ(FSCloseBuf(&bf), 0);
  Open(&bf, "f", 64);
  ASSERT_EQ(FSWriteBuf(&bf, &count, "X"), 0);
  EXPECT_NE(FSCloseBuf(&bf), 0);
  EndReadOnlyFiles(nullptr);
  EXPECT_EQ(ReadRaw("f"), "0123456789");
}

// The seam counts each change and fails only the one armed.
TEST_F(BufferedFiles, TheFaultSeamFailsOnlyTheArmedChange) {
  WriteRaw("f", "");
  FileRef ref = 0;
  ASSERT_EQ(hopendf(0, Dir(), "f", kOpenReadWrite, &ref), 0);
  FailNthFileChange(2);
  i32 count = 1;
  EXPECT_EQ(FSWrite(ref, &count, "a"), 0);
  count = 1;
  EXPECT_EQ(FSWrite(ref, &count, "b"), -1);
  EXPECT_EQ(count, 0);
  count = 1;
  EXPECT_EQ(FSWrite(ref, &count, "c"), 0);
  EXPECT_EQ(CountFileChanges(), 3);
  FailNthFileChange(0);
  FSClose(ref);
  EXPECT_EQ(ReadRaw("f"), "ac");
}

}  // namespace
