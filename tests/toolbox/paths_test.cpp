/*
 * Checks how paths are classified, joined to folders and refused, from plain string tests up to
 * real files in a temporary folder. A folder is passed as a DirRef that was registered from its
 * path, or as -1 when the name is a full path. The confinement tests send each bad name through
 * the calls that open, create, copy, rename, read or delete, then look at the disk to see that
 * nothing changed. Trusted servers and the volume table are state of the whole process, so entries
 * made by one test remain for the next.
 */
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "toolbox/drawing/bmp_file.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "support/alert_script.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"

namespace {

TEST(Paths, FullPathsAndVolumeRoots) {
  struct {
    const char* text;
    // The two flags are independent: "C:" is a root but no full path, "C:\" is a full path but not
    // counted as a root, and "\\server" is both.
    i32 full, root;
    const char* pathRoot;
  } cases[] = {
      {"C:", 0, 1, "C:"},
      {"c:\\maps\\x.map", 1, 0, "c:"},
      {"C:\\", 1, 0, "C:"},
      // A drive without its backslash names a place relative to that
      // drive's current folder: no full path.
      {"C:x", 0, 0, "C:"},
      {"C:..\\..\\x", 0, 0, "C:"},
      {"\\\\server", 1, 1, "\\\\server"},
      {"\\\\server\\share\\x", 1, 0, "\\\\server"},
      {"maps\\x", 0, 0, ""},
      {"\\maps", 0, 0, ""},
      {"C", 0, 0, ""},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFullPath(c.text), c.full) << c.text;
    EXPECT_EQ(IsVolumeRoot(c.text), c.root) << c.text;
    char root[64];
    GetPathRoot(root, c.text);
    // The root is copied as written, so "c:\maps\x.map" gives "c:" in lower case.
    EXPECT_STREQ(root, c.pathRoot) << c.text;
  }
}

// Every part of the name is judged, not just the first. Windows drops dots and spaces at the end
// of a name, so "..." and ". ." are refused like "..". A device name counts in either case, with
// an extension or a space behind it, but only as the whole stem: "CONSOLE" and "COM10" are
// ordinary names. One closing backslash is allowed, an empty part in the middle is not.
TEST(Paths, NamesInsideAFolderCannotLeaveIt) {
  struct {
    const char* name;
    i32 confined;
  } cases[] = {
      {"LAYER.OBJ", 1}, {"sub\\LAYER.OBJ", 1},
      {"sub\\", 1},     {"a.b.c", 1},
      {"..\\x", 0},     {"..", 0},
      {".", 0},         {"sub\\..\\..\\x", 0},
      {"a/../../x", 0}, {"...", 0},
      {". .", 0},       {"C:\\x", 0},
      {"C:x", 0},       {"x:stream", 0},
      {"\\x", 0},       {"\\\\host\\s\\x", 0},
      {"CON", 0},       {"con.txt", 0},
      {"NUL .map", 0},  {"sub\\LPT1", 0},
      {"COM9.dat", 0},  {"CONSOLE", 1},
      {"COM10", 1},     {"", 0},
      {"a\\\\b", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IsConfinedName(c.name), c.confined) << c.name;
}

class Confinement : public TempFolderTest {};

// Sets the process's current folder for one test and puts the old one back.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path) {
    GetCurrentDirectoryA(sizeof old_, old_);
    SetCurrentDirectoryA(path.c_str());
  }
  // Windows does not remove a folder that is some process's current one, so the old folder must be
  // back before the temporary one is deleted.
  ~CurrentFolder() { SetCurrentDirectoryA(old_); }

 private:
  char old_[MAX_PATH + 1];
};

TEST_F(Confinement, RelativeNamesThatClimbOutAreRefusedByEveryCall) {
  ASSERT_EQ(CreateDirectoryA(In("inner").c_str(), nullptr), TRUE);
  ASSERT_EQ(CreateDirectoryA(In("inner\\deeper").c_str(), nullptr), TRUE);
  DirRef inner;
  ASSERT_EQ(GetIDFromDirectory(&inner, In("inner\\").c_str(), 1), 1);
  WriteRaw("outside.txt", "keep");
  // Gives the copy and rename calls below a source that exists, so that only the bad name can make
  // them fail.
  WriteRaw("inner\\x", "x");
  // A drive-relative name climbs from the drive's current folder.
  CurrentFolder here(In("inner\\deeper"));
  std::string drive = Folder().substr(0, 2);
  // From inner\deeper two steps up lead to the test's own folder, so the first of these would
  // reach the real outside.txt, the second would make a new file beside it, and the third names a
  // place in inner\deeper.
  std::string driveRelative[] = {drive + "..\\..\\outside.txt", drive + "..\\..\\made.txt", drive + "x"};

  std::vector<std::string> attacks = {"..\\outside.txt", "..\\made.txt", "sub\\..\\..\\made.txt", "CON", "NUL.txt"};
  attacks.insert(attacks.end(), std::begin(driveRelative), std::end(driveRelative));
  for (const std::string& attack : attacks) {
    const char* name = attack.c_str();
    char out[MAX_PATH + 1];
    EXPECT_EQ(ResolveFullPath(0, inner, name, out), 0) << name;
    FileRef ref = 0;
    // The file to be opened may well exist, as outside.txt does; the call has to fail because of
    // the name and not for want of a file.
    EXPECT_EQ(hopendf(0, inner, name, kOpenReadOnly, &ref), -1) << name;
    EXPECT_EQ(hcreate(0, inner, name, 0, 0), -1) << name;
    EXPECT_EQ(hdelete(0, inner, name), -1) << name;
    EXPECT_EQ(WriteFileContents(TextContents(inner, name, "evil")), -1) << name;
    i32 at = -1;
    EXPECT_EQ(AppendFileContents(TextContents(inner, name, "evil"), &at), -1) << name;
    EXPECT_NE(CopyFile(0, inner, "x", 0, inner, name), 0) << name;
    EXPECT_EQ(hrename(0, inner, "x", name), -1) << name;
    // The bad name is tried as the source too: with "..\outside.txt" a rename that went through
    // would pull the outside file in as taken.txt.
    EXPECT_EQ(hrename(0, inner, name, "taken.txt"), -1) << name;
    char buffer[8];
    EXPECT_EQ(ReadFileContents(0, inner, name, buffer, 4, nullptr), -1) << name;
  }
  // The return values alone do not prove much: a call could report failure after it had already
  // changed something, so the files themselves are checked.
  EXPECT_EQ(ReadRaw("outside.txt"), "keep");
  EXPECT_FALSE(Exists("made.txt"));
  EXPECT_FALSE(Exists("inner\\taken.txt"));
  EXPECT_EQ(ReadRaw("inner\\x"), "x");
}

// Callers keep paths in buffers of MAX_PATH + 1 bytes: a path that does not
// fit is refused whole, never cut (a cut path names another file) nor
// copied past the buffer.
TEST_F(Confinement, PathsTooLongForTheBuffersAreRefusedByEveryCall) {
  WriteRaw("x", "x");
  // MAX_PATH is 260, one more than the length that still works at the end of this test. 300 and
  // 600 lie beyond the buffer itself, where a copy without a check would overrun it.
  for (size_t length : {(size_t)MAX_PATH, (size_t)300, (size_t)600}) {
    std::string longName(length - Folder().size(), 'L');
    std::string full = In(longName);
    // The same long name below a folder that does not exist, so the length must also be caught in
    // a path with a further part.
    std::string inFolder = In("sub\\" + longName);
    for (const std::string& name : {full, inFolder}) {
      const char* path = name.c_str();
      SCOPED_TRACE(testing::Message() << name.size() << " characters");
      // The guard lies directly behind the buffer, so a write past its MAX_PATH + 1 bytes changes
      // one of the G's.
      struct {
        char out[MAX_PATH + 1];
        char guard[16];
      } buffer;
      memset(buffer.guard, 'G', sizeof buffer.guard);
      EXPECT_EQ(ResolveFullPath(0, -1, path, buffer.out), 0);
      // MakeFullPath returns the text itself and no status, so it reports a path that does not fit
      // as an empty string.
      EXPECT_STREQ(MakeFullPath(0, -1, path, buffer.out), "");
      EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, 'G'));
      FileRef ref = 0;
      EXPECT_EQ(hopendf(0, -1, path, kOpenReadOnly, &ref), -1);
      EXPECT_EQ(hcreate(0, -1, path, 0, 0), -1);
      EXPECT_EQ(hdelete(0, -1, path), -1);
      EXPECT_EQ(ItemExists(0, -1, path), 0);
      EXPECT_EQ(FolderExists(0, -1, path), 0);
      i32 size = 0;
      EXPECT_EQ(MyGetFileSize(0, -1, path, &size), -1);
      EXPECT_EQ(WriteFileContents(TextContents(kNoDirRef, path, "data")), -1);
      i32 at = -1;
      EXPECT_EQ(AppendFileContents(TextContents(kNoDirRef, path, "data"), &at), -1);
      // The source x exists, so the failure can only come from the long target path.
      EXPECT_NE(CopyFile(0, Dir(), "x", 0, -1, path), 0);
      EXPECT_EQ(hrename(0, Dir(), "x", path), -1);
      char read[8];
      EXPECT_EQ(ReadFileContents(0, -1, path, read, 4, nullptr), -1);
      BufferedFile file;
      EXPECT_NE(FSOpenBuf(0, -1, path, &file, 512, 0), 0);
      {
        AlertScript script;  // the picture reader reports the file it cannot open
        EXPECT_EQ(LoadDIB(path), nullptr);
      }
      EXPECT_EQ(CountItemsInFolder(0, -1, path), -1);
      EXPECT_EQ(GetParentFolderID(0, -1, path), -1);
    }
  }
  // A call that cut the path and went on would have left a file with a shortened name here.
  EXPECT_EQ(Listing(), std::vector<std::string>{"x"});
  // The longest path that fits still works.
  std::string fits = In(std::string(MAX_PATH - 1 - Folder().size(), 'F'));
  EXPECT_EQ(WriteFileContents(TextContents(kNoDirRef, fits.c_str(), "data")), 0);
  // Only four bytes are read and no null comes with them; the zeroed buffer ends the string.
  char read[8] = {};
  EXPECT_EQ(ReadFileContents(0, -1, fits.c_str(), read, 4, nullptr), 0);
  EXPECT_STREQ(read, "data");
}

// Names from outside text pass the safe-name helper; whatever they were,
// the files made lie in the folder meant for them.
TEST_F(Confinement, MaliciousOutsideNamesAreMadeSafeInsideTheirFolder) {
  ASSERT_EQ(CreateDirectoryA(In("inner").c_str(), nullptr), TRUE);
  DirRef inner;
  ASSERT_EQ(GetIDFromDirectory(&inner, In("inner\\").c_str(), 1), 1);
  const char* names[] = {"..\\x", "C:\\x", "\\\\host\\s\\x", "CON", "..", "a/../../b"};
  for (const char* outside : names) {
    char safe[MAX_PATH];
    ASSERT_EQ(MakeSafeFileName(outside, safe, sizeof safe), 0) << outside;
    EXPECT_EQ(IsConfinedName(safe), 1) << outside;
    EXPECT_EQ(WriteFileContents(TextContents(inner, safe, "ok")), 0) << outside;
    char full[MAX_PATH];
    ASSERT_EQ(ResolveFullPath(0, inner, safe, full), 1);
    // Resolving the name and asking for its parent must lead back to the same DirRef, which shows
    // that the file lies directly in inner and not in a folder below it.
    EXPECT_EQ(GetParentFolderID(0, -1, full), inner) << outside;
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"inner"});
  // Six files for six names: no two outside names may become the same one, or the later write
  // would have replaced the earlier file.
  EXPECT_EQ(Listing("inner\\").size(), 6u);
}

TEST_F(Confinement, DeviceGivenAsFullPathIsNotOpened) {
  // The device name counts with an extension, in either case and as a folder in the middle of the
  // path, as in "NUL\x.txt".
  for (const char* device : {"CON", "NUL", "nul.txt", "Com1.map", "NUL\\x.txt"}) {
    std::string path = In(device);
    FileRef ref = 0;
    EXPECT_EQ(hopendf(0, -1, path.c_str(), kOpenReadOnly, &ref), -1) << device;
    // A failed open leaves the caller's ref as it was.
    EXPECT_EQ(ref, 0) << device;
    EXPECT_EQ(hcreate(0, -1, path.c_str(), 0, 0), -1) << device;
    EXPECT_EQ(WriteFileContents(TextContents(kNoDirRef, path.c_str(), "data")), -1) << device;
    char out[MAX_PATH + 1];
    EXPECT_EQ(ResolveFullPath(0, -1, path.c_str(), out), 0) << device;
  }
}

// Trust is given to a server by its whole name, without regard to case: "chosen-host" covers
// "CHOSEN-HOST" but not "chosen-host-2", which merely begins the same. The "\\.\" and "\\?\" forms
// look like network paths but name devices and local files, so they are not reachable, and the
// device form cannot be trusted either.
TEST(NetworkPaths, ServerOnlyReachableOnceTrusted) {
  EXPECT_EQ(IsReachablePath("C:\\maps\\x"), 1);
  EXPECT_EQ(IsReachablePath("\\\\untrusted-host\\s\\x"), 0);
  EXPECT_EQ(IsReachablePath("\\\\.\\PhysicalDrive0"), 0);
  EXPECT_EQ(IsReachablePath("\\\\?\\C:\\x"), 0);
  EXPECT_EQ(TrustNetworkPath("\\\\.\\PhysicalDrive0"), -1);
  ASSERT_EQ(TrustNetworkPath("\\\\chosen-host\\maps\\"), 0);
  EXPECT_EQ(IsReachablePath("\\\\CHOSEN-HOST\\maps\\x.map"), 1);
  EXPECT_EQ(IsReachablePath("\\\\chosen-host-2\\maps\\x.map"), 0);
}

TEST(NetworkPaths, UntrustedServerIsNeverContacted) {
  // A file's contents naming a server must not make the program connect to
  // it: every call fails at once, without a network lookup.
  const char* path = "\\\\from-a-map-file\\share\\x.obj";
  FileRef ref = 0;
  DWORD start = GetTickCount();
  EXPECT_EQ(hopendf(0, -1, path, kOpenReadOnly, &ref), -1);
  EXPECT_EQ(ItemExists(0, -1, path), 0);
  EXPECT_EQ(FolderExists(0, -1, "\\\\from-a-map-file\\share\\"), 0);
  EXPECT_EQ(hcreate(0, -1, path, 0, 0), -1);
  EXPECT_EQ(ForEachItemInFolder(0, -1, "\\\\from-a-map-file\\share\\", nullptr, nullptr), 0);
  // Starts at 1 so that the 0 expected below shows the failing call wrote it.
  double bytes = 1;
  EXPECT_EQ(FreeBytesOnVolume(0, &bytes, "\\\\from-a-map-file\\share\\"), -1);
  EXPECT_EQ(bytes, 0);
  // A lookup of an unknown server usually takes seconds, so the elapsed time stands in for "no
  // network used". The unsigned difference stays right when the tick count wraps.
  EXPECT_LT(GetTickCount() - start, 1000u);
}

TEST(NetworkPaths, ShareTableHoldsTenServers) {
  VolumeIndex first = GetPathVolume("\\\\table-host-0\\s");
  // Indexes 0 to 25 belong to the drive letters, as d gives 3 below; servers follow from 26.
  ASSERT_GE(first, 26);
  EXPECT_EQ(GetPathVolume("\\\\TABLE-HOST-0\\other"), first);
  char root[64];
  ASSERT_EQ(GetVolumeRoot(first, root), 0);
  EXPECT_STREQ(root, "\\\\table-host-0");
  VolumeIndex last = first;
  // Adds servers until the table turns one away. The bound of 20 ends the loop if that never
  // happens, and the check for -1 then fails.
  int n = 1;
  while (last >= 0 && n < 20) last = GetPathVolume(("\\\\table-host-" + std::to_string(n++) + "\\s").c_str());
  EXPECT_EQ(last, -1);
  // With host 0 already in, hosts 1 to 9 fill the ten places, host 10 gets -1 and n has become 11.
  // Servers left by earlier tests only make the table fill sooner, hence "at most".
  EXPECT_LE(n, 11);
  EXPECT_EQ(GetPathVolume("\\\\table-host-0\\s"), first);  // known servers still resolve
  // Servers named by files cannot crowd out one the user chooses later.
  EXPECT_EQ(TrustNetworkPath("\\\\chosen-after-full-table\\s"), 0);
  EXPECT_EQ(IsReachablePath("\\\\chosen-after-full-table\\s\\x"), 1);
  EXPECT_EQ(GetPathVolume("d:\\x"), 3);
  EXPECT_EQ(GetPathVolume("\\maps"), -1);
  EXPECT_EQ(GetPathVolume("maps"), 12);  // any leading letter names a drive
  EXPECT_EQ(GetVolumeRoot(3, root), 0);
  EXPECT_STREQ(root, "D:");
  // Ten servers from 26 on end at index 35, so 36 is the first one outside the table.
  EXPECT_EQ(GetVolumeRoot(36, root), -1);
}

class PathHelpers : public TempFolderTest {};

TEST_F(PathHelpers, SplitFolderAndName) {
  struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {{"C:\\MAPS\\ROADS.LYR", "C:\\MAPS\\", "ROADS.LYR"},
               {"C:\\MAPS\\SUB\\\\", "C:\\MAPS\\", "SUB"},
               {"ROADS.LYR", "", "ROADS.LYR"}};
  for (const auto& c : cases) {
    char path[300], name[300];
    strcpy(path, c.path);
    // Cuts path down to its folder in place and copies the last part to name. Backslashes at the
    // end are dropped first, so "C:\MAPS\SUB\\" splits into "C:\MAPS\" and "SUB".
    SplitFolderAndName(path, name);
    EXPECT_STREQ(path, c.folder) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }
}

TEST_F(PathHelpers, FileSpecRegistersTheFolder) {
  ASSERT_EQ(CreateDirectoryA(In("maps").c_str(), nullptr), TRUE);
  unsigned char name[256];
  std::string rel = "maps\\ROADS.LYR";
  // The name is a Pascal string: its length stands in byte 0, the characters follow from byte 1,
  // and no null ends it. A name therefore has at most 255 characters.
  name[0] = (unsigned char)rel.size();
  memcpy(name + 1, rel.data(), rel.size());
  FSSpec file;
  ASSERT_EQ(FSMakeFSSpec(1, Dir(), name, &file), 0);
  // The folder part of the given name moves into parID, and only the last part stays in the spec's
  // name.
  EXPECT_EQ(std::string((char*)file.name + 1, file.name[0]), "ROADS.LYR");
  char folder[300];
  GetDirectoryFromID(file.parID, folder);
  EXPECT_EQ(std::string(folder), In("maps\\"));
  EXPECT_EQ(file.vRefNum, GetPathVolume(Folder().c_str()));

  std::string missing = In("nothere\\X.LYR");
  name[0] = (unsigned char)missing.size();
  memcpy(name + 1, missing.data(), missing.size());
  // The first argument decides what a folder that does not exist means: with 1 the call fails,
  // with 0 it still returns 0.
  EXPECT_EQ(FSMakeFSSpec(1, -1, name, &file), -1);
  EXPECT_EQ(FSMakeFSSpec(0, -1, name, &file), 0);
}

TEST_F(PathHelpers, ParentAndFolderNames) {
  ASSERT_EQ(CreateDirectoryA(In("child").c_str(), nullptr), TRUE);
  DirRef child = GetFolderID(0, -1, In("child").c_str());
  ASSERT_NE(child, -1);
  // Without a name the call gives the parent of the folder itself.
  EXPECT_EQ(GetParentFolderID(0, child, nullptr), Dir());
  char name[300];
  // The third argument chooses the form: 0 gives the last part alone, 1 the full path with its
  // closing backslash.
  GetFolderName(0, child, 0, name);
  EXPECT_STREQ(name, "child");
  GetFolderName(0, child, 1, name);
  EXPECT_EQ(std::string(name), In("child\\"));
  EXPECT_EQ(GetParentFolderID(0, -1, "C:\\"), -1);
  EXPECT_EQ(GetParentFolderID(0, -1, "nobackslash"), -1);
  // A parent that does not exist gives no DirRef at all (never a valid-looking 0).
  EXPECT_EQ(GetParentFolderID(0, -1, In("gone\\deeper\\").c_str()), -1);
}

TEST_F(PathHelpers, CurrentFolderIsRegistered) {
  char path[300];
  VolumeIndex volume;
  DirRef folder;
  ASSERT_EQ(GetCurrentFolderRef(path, &volume, &folder), 0);
  char again[300];
  GetDirectoryFromID(folder, again);
  // The text handed back and the registered DirRef must name the same folder in the same spelling,
  // closing backslash included, so that a file name can be appended directly.
  EXPECT_STREQ(path, again);
  EXPECT_EQ(path[strlen(path) - 1], '\\');
}

}  // namespace
