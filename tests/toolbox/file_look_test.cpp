// A look at a file keeps only the path's translation: every change to the
// file at that path, by this program or another, shows at the next look
// exactly as GetFileAttributesExA shows it, however the path is spelt.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "support/temp_folder.h"
#include "toolbox/files/file_look.h"

namespace {

u64 Join(const FILETIME& t) { return ((u64)t.dwHighDateTime << 32) | t.dwLowDateTime; }

// What GetFileAttributesExA says of the path, in LookAtFile's terms.
bool Win32Look(const std::string& path, FileLook* look) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  look->attributes = data.dwFileAttributes;
  look->size = ((u64)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  look->written = Join(data.ftLastWriteTime);
  look->created = Join(data.ftCreationTime);
  return true;
}

void ExpectSameAsWin32(const std::string& path) {
  FileLook ours{}, theirs{};
  const bool found = LookAtFile(path.c_str(), &ours);
  ASSERT_EQ(found, Win32Look(path, &theirs)) << path;
  if (!found) return;
  EXPECT_EQ(ours.attributes, theirs.attributes) << path;
  EXPECT_EQ(ours.size, theirs.size) << path;
  EXPECT_EQ(ours.written, theirs.written) << path;
  EXPECT_EQ(ours.created, theirs.created) << path;
}

// The write and creation times of a file, to put back after a change.
struct Times {
  FILETIME created, written;
};

FILETIME HoursAgo(int hours) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  u64 t = Join(now) - (u64)hours * 3600 * 10000000ull;
  return FILETIME{(DWORD)t, (DWORD)(t >> 32)};
}

class FileLooks : public TempFolderTest {
 protected:
  void SetWritten(const std::string& path, const FILETIME& when) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
    CloseHandle(h);
  }
  Times TimesOf(const std::string& path) {
    Times t{};
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(GetFileTime(h, &t.created, nullptr, &t.written));
    CloseHandle(h);
    return t;
  }
  void PutBack(const std::string& path, const Times& t) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, &t.created, nullptr, &t.written));
    CloseHandle(h);
  }
  // Another file of the same size and times as the path's, in the same folder.
  void WriteTwin(const std::string& name, const char* bytes, const std::string& of) {
    WriteRaw(name, bytes);
    PutBack(In(name), TimesOf(of));
  }
};

TEST_F(FileLooks, EveryChangeAtThePathShowsAtTheNextLook) {
  const std::string path = In("USA\\STATES.SUM");
  struct Case {
    const char* change;
    std::function<void()> make;
    bool changesTheLook;
  } cases[] = {
      {"nothing", [] {}, false},
      {"rewritten in place, same size, new time",
       [&] {
         WriteRaw("USA\\STATES.SUM", "ABCDEFGH");
         SetWritten(path, HoursAgo(1));
       },
       true},
      {"replaced by a rename",
       [&] {
         WriteRaw("USA\\STATES.TMP", "a longer file put in its place");
         ASSERT_TRUE(MoveFileExA(In("USA\\STATES.TMP").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
       },
       true},
      {"rewritten in place, same size, its times put back",
       [&] {
         const Times t = TimesOf(path);
         WriteRaw("USA\\STATES.SUM", "ABCDEFGH");
         PutBack(path, t);
       },
       true},
      {"replaced by a rename with a file of the same size and times",
       [&] {
         WriteTwin("USA\\STATES.TMP", "abcdefgh", path);
         ASSERT_TRUE(MoveFileExA(In("USA\\STATES.TMP").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
       },
       true},
      {"deleted and created again with the same size and times",
       [&] {
         const Times t = TimesOf(path);
         ASSERT_TRUE(DeleteFileA(path.c_str()));
         WriteRaw("USA\\STATES.SUM", "abcdefgh");
         PutBack(path, t);
       },
       true},
      {"deleted and created again in another case",
       [&] {
         const Times t = TimesOf(path);
         ASSERT_TRUE(DeleteFileA(path.c_str()));
         WriteRaw("USA\\states.sum", "abcdefgh");
         PutBack(In("USA\\states.sum"), t);
       },
       true},
      {"made read-only", [&] { ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)); }, true},
      {"made hidden", [&] { ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN)); }, true},
      {"deleted", [&] { ASSERT_TRUE(DeleteFileA(path.c_str())); }, true},
      {"its folder renamed and another put in its place",
       [&] {
         ASSERT_TRUE(MoveFileA(In("USA").c_str(), In("USA.OLD").c_str()));
         ASSERT_TRUE(CreateDirectoryA(In("USA").c_str(), nullptr));
         WriteRaw("USA\\STATES.SUM", "another folder's file");
       },
       true},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case in a folder of its own, named as the map folders are.
    RemoveTree(In("USA\\"));
    RemoveTree(In("USA.OLD\\"));
    ASSERT_TRUE(CreateDirectoryA(In("USA").c_str(), nullptr));
    WriteRaw("USA\\STATES.SUM", "12345678");
    SetWritten(path, HoursAgo(2 + serial++));
    FileLook first{}, again{};
    ASSERT_TRUE(LookAtFile(path.c_str(), &first));
    ExpectSameAsWin32(path);
    // A second look, which a look that kept its answers would answer so.
    ASSERT_TRUE(LookAtFile(path.c_str(), &again));
    ExpectSameAsWin32(path);
    c.make();
    FileLook next{};
    const bool found = LookAtFile(path.c_str(), &next);
    ExpectSameAsWin32(path);
    const bool same = found && next.attributes == first.attributes && next.size == first.size &&
                      next.written == first.written && next.created == first.created && next.changed == first.changed;
    EXPECT_EQ(!same, c.changesTheLook);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  RemoveTree(In("USA\\"));
  RemoveTree(In("USA.OLD\\"));
}

TEST_F(FileLooks, EverySpellingOfAPathAnswersAsTheSystemDoes) {
  WriteRaw("States.SUM", "0123456789");
  ASSERT_TRUE(CreateDirectoryA(In("USA").c_str(), nullptr));
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryA(Folder().c_str()));
  const std::string spellings[] = {
      In("States.SUM"),
      In("STATES.SUM"),                     // another case than the disk's
      In("states.sum"),
      In("USA\\..\\States.SUM"),            // a climb the system folds away
      In(".\\States.SUM"),
      In("States.SUM."),                    // a trailing dot the system drops
      In("States.SUM;1"),                   // a versioned name no file has
      In("Missing.SUM"),
      In("USA"),                            // a folder
      In("USA\\"),
      "States.SUM",                         // relative: the current folder's
      Folder().substr(0, 2) + "States.SUM",  // relative to the drive's current folder
  };
  // Twice: the second time each translation is the one kept.
  for (int round = 0; round < 2; ++round)
    for (const std::string& path : spellings) ExpectSameAsWin32(path);
  // A relative name is the current folder's at each look: from a folder
  // without the file, none is found.
  ASSERT_TRUE(SetCurrentDirectoryA(In("USA").c_str()));
  for (const std::string& path : {std::string("States.SUM"), Folder().substr(0, 2) + "States.SUM"}) {
    FileLook look{};
    EXPECT_FALSE(LookAtFile(path.c_str(), &look)) << path;
    ExpectSameAsWin32(path);
  }
  SetCurrentDirectoryA(current);
}

TEST_F(FileLooks, ManyPathsStillAnswerOnceTheTranslationsKeptAreStartedAgain) {
  WriteRaw("Nation.SUM", "x");
  for (int i = 0; i < 5000; ++i) {
    FileLook look{};
    const std::string other = In("other" + std::to_string(i) + ".SUM");
    ASSERT_FALSE(LookAtFile(other.c_str(), &look)) << other;
    if (i % 1000 == 0) ExpectSameAsWin32(In("Nation.SUM"));
  }
  ExpectSameAsWin32(In("Nation.SUM"));
}

}  // namespace
