// Files opened for a read-only stretch (a drawing, a search) come from a
// copy in memory while they are unchanged: the file on disk stays free for
// other programs, and every change, by another program or this one, is
// read at the next open, even one that leaves the size and time alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/temp_folder.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/read_copies.h"

namespace {

class ReadCopies : public TempFolderTest {
 protected:
  void TearDown() override {
    EndReadOnlyFiles(nullptr);
    TempFolderTest::TearDown();
  }
  // The file's last write (and creation) time, set as another program's
  // clock would have left it.
  void SetTimes(const std::string& name, const FILETIME& when) {
    HANDLE h = CreateFileA(In(name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, &when, nullptr, &when));
    CloseHandle(h);
  }
  static FILETIME MinutesAgo(int minutes) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= (unsigned long long)minutes * 60 * 10000000ull;
    return FILETIME{t.LowPart, t.HighPart};
  }
  // Opens the file in a read-only stretch and reads it whole.
  std::string ReadInStretch(const std::string& name) {
    BeginReadOnlyFiles();
    BufferedFile bf;
    std::string out;
    if (FSOpenBuf(0, Dir(), name.c_str(), &bf, 64, 0) == 0) {
      out.resize((size_t)bf.fileLength);
      for (i32 at = 0; at < bf.fileLength; at += 64) {
        i32 count = bf.fileLength - at < 64 ? bf.fileLength - at : 64;
        if (FSReadBuf(&bf, &count, &out[(size_t)at]) != 0) out = "<read failed>";
      }
      FSCloseBuf(&bf);
    } else {
      out = "<open failed>";
    }
    EndReadOnlyFiles(nullptr);
    return out;
  }
};

// While a drawing has the file open, another program can delete it or put
// a new file in its place; the drawing reads what it opened.
TEST_F(ReadCopies, AFileOpenInAReadOnlyStretchCanBeReplacedOrDeletedMeanwhile) {
  const std::string text = "summary records of a layer file";
  WriteRaw("L.SUM", text);
  SetTimes("L.SUM", MinutesAgo(5));
  WriteRaw("new", "another program's file");
  for (int kept = 0; kept < 2; ++kept) {  // read anew, then from the copy kept
    BeginReadOnlyFiles();
    BufferedFile bf;
    ASSERT_EQ(FSOpenBuf(0, Dir(), "L.SUM", &bf, 16, 0), 0);
    if (kept == 0) {
      EXPECT_TRUE(MoveFileExA(In("new").c_str(), In("L.SUM").c_str(), MOVEFILE_REPLACE_EXISTING)) << GetLastError();
    } else {
      EXPECT_TRUE(DeleteFileA(In("L.SUM").c_str())) << GetLastError();
    }
    char got[16] = {};
    i32 count = 7;
    ASSERT_EQ(FSReadBuf(&bf, &count, got), 0);
    EXPECT_EQ(std::string(got, 7), "summary");
    EXPECT_EQ(bf.fileLength, (i32)text.size());
    EXPECT_EQ(FSCloseBuf(&bf), 0);
    EndReadOnlyFiles(nullptr);
    if (kept == 0) {
      // The new file is read at the next open, and copied anew.
      EXPECT_EQ(ReadInStretch("L.SUM"), "another program's file");
      WriteRaw("L.SUM", text);
      SetTimes("L.SUM", MinutesAgo(5));
      EXPECT_EQ(ReadInStretch("L.SUM"), text);
    }
  }
  EXPECT_EQ(ReadInStretch("L.SUM"), "<open failed>");
}

// Each change to a file whose copy is kept is read at the next open.
TEST_F(ReadCopies, EveryChangeToTheFileIsReadAtTheNextOpen) {
  const std::string before = "0123456789abcdef", after = "ABCDEF9876543210";
  enum Change { kLonger, kNewTime, kOwnWrite, kSameTick };
  struct Case {
    const char* change;
    Change kind;
    bool settled;  // the file was written well before its copy was taken
  } cases[] = {
      {"another program writes a longer file", kLonger, true},
      {"another program writes as many bytes, with a new time", kNewTime, true},
      {"this program writes as many bytes, and the time is put back", kOwnWrite, true},
      {"another program writes as many bytes within the tick of a coarse clock", kSameTick, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const FILETIME old = MinutesAgo(5);
    WriteRaw("L.OBJ", before);
    SetTimes("L.OBJ", c.settled ? old : MinutesAgo(0));
    FILETIME first = {};
    {
      WIN32_FILE_ATTRIBUTE_DATA data;
      ASSERT_TRUE(GetFileAttributesExA(In("L.OBJ").c_str(), GetFileExInfoStandard, &data));
      first = data.ftLastWriteTime;
    }
    ASSERT_EQ(ReadInStretch("L.OBJ"), before);
    ASSERT_EQ(ReadInStretch("L.OBJ"), before);
    std::string expected = after;
    if (c.kind == kLonger) {
      expected = after + "!";
      WriteRaw("L.OBJ", expected);
      SetTimes("L.OBJ", first);
    } else if (c.kind == kNewTime) {
      WriteRaw("L.OBJ", expected);
      SetTimes("L.OBJ", MinutesAgo(4));
    } else if (c.kind == kOwnWrite) {
      FileRef ref = 0;
      ASSERT_EQ(hopendf(0, Dir(), "L.OBJ", kOpenReadWrite, &ref), 0);
      i32 count = (i32)expected.size();
      ASSERT_EQ(FSWrite(ref, &count, expected.data()), 0);
      ASSERT_EQ(FSClose(ref), 0);
      SetTimes("L.OBJ", first);
    } else {
      WriteRaw("L.OBJ", expected);
      SetTimes("L.OBJ", first);
    }
    EXPECT_EQ(ReadInStretch("L.OBJ"), expected);
  }
}

// A file another program changes again and again, growing a little each
// time, is read anew every time into the room its last copy left: its
// pages are not taken afresh from the heap (and faulted in) at each read.
TEST_F(ReadCopies, AFileChangedAgainAndAgainIsReadAnewIntoTheRoomOfItsLastCopy) {
  const u32 freshBefore = CountFreshCopyRoom();
  for (int change = 0; change < 6; ++change) {
    SCOPED_TRACE(change);
    std::string text((size_t)(200000 + 100 * change), (char)('a' + change));
    text[(size_t)change] = '!';
    WriteRaw("L.OBJ", text);
    SetTimes("L.OBJ", MinutesAgo(20 - change));
    EXPECT_EQ(ReadInStretch("L.OBJ"), text);
  }
  EXPECT_EQ(CountFreshCopyRoom() - freshBefore, 1u);
  // Copies forgotten all at once leave their room for the next.
  DropReadCopies();
  const std::string last((size_t)200500, 'f');
  WriteRaw("L.OBJ", last);
  SetTimes("L.OBJ", MinutesAgo(30));
  EXPECT_EQ(ReadInStretch("L.OBJ"), last);
  EXPECT_EQ(CountFreshCopyRoom() - freshBefore, 1u);
  // Room given back is taken afresh.
  DropReadCopies();
  GiveBackCopyRoom();
  SetTimes("L.OBJ", MinutesAgo(31));
  EXPECT_EQ(ReadInStretch("L.OBJ"), last);
  EXPECT_EQ(CountFreshCopyRoom() - freshBefore, 2u);
}

// Outside a read-only stretch a file is opened as before, for writing.
TEST_F(ReadCopies, OutsideAReadOnlyStretchTheFileIsOpenedForWriting) {
  WriteRaw("L.SUM", "0123456789");
  SetTimes("L.SUM", MinutesAgo(5));
  ASSERT_EQ(ReadInStretch("L.SUM"), "0123456789");
  BufferedFile bf;
  ASSERT_EQ(FSOpenBuf(0, Dir(), "L.SUM", &bf, 16, 0), 0);
  EXPECT_FALSE(DeleteFileA(In("L.SUM").c_str()));  // a handle holds it
  i32 count = 1;
  ASSERT_EQ(FSWriteBuf(&bf, &count, "X"), 0);
  EXPECT_EQ(FSCloseBuf(&bf), 0);
  EXPECT_EQ(ReadRaw("L.SUM"), "X123456789");
  EXPECT_EQ(ReadInStretch("L.SUM"), "X123456789");
}

// A look taken ahead for the next open stands only until it is forgotten:
// a file another program changes after that is read anew, however the
// look was forgotten and however often it was taken before.
TEST_F(ReadCopies, ALookTakenAheadAndForgottenNeverServesALaterOpen) {
  const std::string before = "0123456789abcdef", after = "ABCDEF9876543210";
  struct Case {
    const char* forgotten;
    void (*forget)(const std::string& path);
  } cases[] = {
      {"every look forgotten, as at each close", [](const std::string&) { ForgetLooksAhead(); }},
      {"this file's look forgotten", [](const std::string& path) { ForgetLookAhead(path.c_str()); }},
      {"every copy dropped", [](const std::string&) { DropReadCopies(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forgotten);
    WriteRaw("L.SUM", before);
    SetTimes("L.SUM", MinutesAgo(5));
    ASSERT_EQ(ReadInStretch("L.SUM"), before);
    const std::string path = In("L.SUM");
    u64 size = 0, written = 0, changed = 0;
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(LookAheadAtFile(path.c_str(), &size, &written, &changed));
      c.forget(path);
    }
    WriteRaw("L.SUM", after);
    SetTimes("L.SUM", MinutesAgo(4));
    EXPECT_EQ(ReadInStretch("L.SUM"), after);
  }
  // Taken and not forgotten, the look serves the open it was taken for.
  WriteRaw("L.SUM", before);
  SetTimes("L.SUM", MinutesAgo(5));
  ASSERT_EQ(ReadInStretch("L.SUM"), before);
  u64 size = 0, written = 0, changed = 0;
  ASSERT_TRUE(LookAheadAtFile(In("L.SUM").c_str(), &size, &written, &changed));
  EXPECT_EQ(size, before.size());
  EXPECT_EQ(ReadInStretch("L.SUM"), before);
}

}  // namespace
