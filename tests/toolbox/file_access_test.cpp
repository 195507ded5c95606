/*
 * Checks opening, positioning, reading, writing and resizing through a FileRef, on real files in a
 * temporary folder. A test puts bytes down with WriteRaw, works on them through the reference and,
 * where the stored result matters, closes it before ReadRaw looks at the disk. Calls answer 0 for
 * success and a negative number for failure, and the position they share belongs to the open
 * reference.
 */
#include <string>

#include "toolbox/files/file_access.h"
#include "support/temp_folder.h"

namespace {

class FileAccess : public TempFolderTest {
 protected:
  FileRef Open(const char* name, i8 permission = kOpenDefault) {
    FileRef ref = 0;
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value, which a function
    // returning a FileRef cannot do.
    EXPECT_EQ(hopendf(0, Dir(), name, permission, &ref), 0) << name;
    return ref;
  }
  static std::string Hundred() {
    std::string s;
    for (int i = 0; i < 100; i++) s += (char)('A' + i % 26);
    return s;
  }
};

TEST_F(FileAccess, PositioningModes) {
  WriteRaw("f", Hundred());
  FileRef ref = Open("f");
  struct {
    i16 mode;
    i32 offset;
    i32 expected;
  } cases[] = {{kFPosFromStart, 40, 40}, {kFPosStay, 999, 40},   {kFPosRelative, 5, 45},
               {kFPosRelative, -15, 30}, {kFPosFromEnd, 10, 90}, {kFPosFromEnd, 0, 100}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetFPos(ref, c.mode, c.offset), 0) << c.mode << "," << c.offset;
    i32 at = -1;
    ASSERT_EQ(GetFPos(ref, &at), 0);
    EXPECT_EQ(at, c.expected) << c.mode << "," << c.offset;
  }
  EXPECT_EQ(SetFPos(ref, kFPosFromStart, -1), -1);
  EXPECT_EQ(FSClose(ref), 0);
  EXPECT_EQ(FSClose(ref), -1);  // already closed
}

TEST_F(FileAccess, ReadsStopAtTheEndOfTheFile) {
  WriteRaw("f", Hundred());
  FileRef ref = Open("f", kOpenReadOnly);
  char buf[64] = {};
  ASSERT_EQ(SetFPos(ref, kFPosFromStart, 90), 0);
  i32 count = 50;
  // Only 10 of the 50 bytes are left after position 90. They are delivered and counted although
  // the result is an error, so callers must look at count too.
  EXPECT_EQ(FSRead(ref, &count, buf), -39);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(std::string(buf, 10), Hundred().substr(90));
  count = -1;
  EXPECT_EQ(FSRead(ref, &count, buf), -3);
  count = 0;
  EXPECT_EQ(FSRead(ref, &count, buf), 0);
  // A read-only file reference cannot write.
  count = 3;
  EXPECT_EQ(FSWrite(ref, &count, "abc"), -1);
  FSClose(ref);
}

TEST_F(FileAccess, SetEOFCutsAndExtendsAndKeepsThePosition) {
  WriteRaw("f", Hundred());
  FileRef ref = Open("f");
  ASSERT_EQ(SetFPos(ref, kFPosFromStart, 30), 0);
  EXPECT_EQ(SetEOF(ref, 10), 0);
  i32 length = 0, at = 0;
  GetEOF(ref, &length);
  GetFPos(ref, &at);
  EXPECT_EQ(length, 10);
  // The position stays at 30 even though the file now ends at 10.
  EXPECT_EQ(at, 30);
  EXPECT_EQ(SetEOF(ref, 200), 0);
  GetEOF(ref, &length);
  EXPECT_EQ(length, 200);
  FSClose(ref);
  EXPECT_EQ(ReadRaw("f").substr(0, 10), Hundred().substr(0, 10));
}

TEST_F(FileAccess, SetEOFReportsFailure) {
  WriteRaw("f", Hundred());
  FileRef ref = Open("f", kOpenReadOnly);
  EXPECT_EQ(SetEOF(ref, 10), -1);
  FSClose(ref);
  EXPECT_EQ(ReadRaw("f"), Hundred());
  EXPECT_EQ(SetEOF(0, 10), -1);
}

TEST_F(FileAccess, DefaultPermissionFollowsTheReadOnlyAttribute) {
  WriteRaw("ro", "data");
  SetFileAttributesA(In("ro").c_str(), FILE_ATTRIBUTE_READONLY);
  // Opening with the default permission still succeeds here; only the write is refused.
  FileRef ref = Open("ro");
  i32 count = 1;
  EXPECT_EQ(FSWrite(ref, &count, "x"), -1);
  FSClose(ref);
  FileRef none = 0;
  EXPECT_EQ(hopendf(0, Dir(), "missing", kOpenReadOnly, &none), -1);
}

TEST_F(FileAccess, ReaderSharesAFileAWriterHasOpen) {
  WriteRaw("f", "0123456789");
  FileRef writer = Open("f", kOpenReadWrite);
  FileRef reader = Open("f", kOpenReadOnly);
  i32 count = 2;
  ASSERT_EQ(FSWrite(writer, &count, "ab"), 0);
  char buf[4] = {};
  count = 2;
  ASSERT_EQ(FSRead(reader, &count, buf), 0);
  // The written bytes are visible to the reader while the writer is still open.
  EXPECT_STREQ(buf, "ab");
  FileRef second = 0;
  EXPECT_EQ(hopendf(0, Dir(), "f", kOpenReadWrite, &second), -1);  // one writer at a time
  FSClose(reader);
  FSClose(writer);
}

TEST_F(FileAccess, ModificationTimeIsProgramTime) {
  WriteRaw("f", "x");
  FileRef ref = Open("f", kOpenReadOnly);
  u32 when = 0;
  EXPECT_EQ(GetFileModTime(ref, &when), 0);
  FSClose(ref);
  u32 now = (u32)time(nullptr) + 2082816000u;
  EXPECT_LE(when, now + 2);
  EXPECT_GE(when + 120, now);
  // Program time comes in steps of two seconds, so it is always even.
  EXPECT_EQ(when % 2, 0u);
}

}  // namespace
