/*
 * Checks how a file name is repaired, or turned away, before it becomes part of a path. Repair
 * swaps doubtful characters one for one and renames devices; joining a name to a folder repairs
 * nothing and fails with an empty result unless the name is a bare one. Repaired names are fed
 * back into the strict check, so the two sets of rules have to change together. The last test
 * holds renaming and confining to the same device names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"

namespace {

struct SanitizeCase {
  const char* in;
  const char* out;
};

// Separators, blanks and control characters become underscores; double quotes, square brackets and
// angle brackets become apostrophes. Dots are replaced only at the start and the end, so
// "..\\..\\WINDOWS" gives "___.._WINDOWS" with its inner dots kept. A device name loses its first
// letter whatever its case or extension, but "CON .txt" keeps its C because replacing the blank
// has already made it an ordinary name.
const SanitizeCase kSanitizeCases[] = {
    {"a:b/c", "a_b_c"},
    {"\"Main\"", "'Main'"},
    {"[x]<y>", "'x''y'"},
    {"a b\\c;d*e?f|g+h=i", "a_b_c_d_e_f_g_h_i"},
    {"Roads.LYR", "Roads.LYR"},
    {"caf\xE9.txt", "caf\xE9.txt"},
    {".", "_"},
    {"..", "__"},
    {"...", "___"},
    {".hidden", "_hidden"},
    {"name.", "name_"},
    {"name..", "name__"},
    {" name ", "_name_"},
    {"tab\there", "tab_here"},
    {"\x01\x1F", "__"},
    {"CON", "_ON"},
    {"con", "_on"},
    {"Nul.txt", "_ul.txt"},
    {"PRN.tar.gz", "_RN.tar.gz"},
    {"AUX", "_UX"},
    {"COM1", "_OM1"},
    {"lpt9.log", "_pt9.log"},
    {"COM\xB9", "_OM\xB9"},
    {"CONIN$", "_ONIN$"},
    {"CONOUT$.x", "_ONOUT$.x"},
    {"COM0", "_OM0"},
    {"lpt0.map", "_pt0.map"},
    {"CLOCK$", "_LOCK$"},
    {"COM10", "COM10"},
    {"CONSOLE", "CONSOLE"},
    {"CON_", "CON_"},
    {"CON .txt", "CON_.txt"},
    {"..\\..\\WINDOWS", "___.._WINDOWS"},
    {"C:\\boot.ini", "C__boot.ini"},
    {"\\\\server\\share", "__server_share"},
    {"", ""},
};

class Sanitize : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(Sanitize, MakesNameSafeInPlaceKeepingItsLength) {
  const SanitizeCase& c = GetParam();
  // A new table row has to fit here: at most 63 characters and the terminator.
  char buf[64];
  std::strcpy(buf, c.in);
  EXPECT_EQ(SanitizeFileName(buf), buf);
  EXPECT_STREQ(buf, c.out) << "from \"" << c.in << '"';
  // Each character is replaced by exactly one other, which is what lets the name be rewritten in
  // the caller's own buffer.
  EXPECT_EQ(std::strlen(buf), std::strlen(c.in));
  // The result is itself safe and stays as it is.
  if (*buf) {
    // An empty name stays empty and the strict check refuses it, so that row is left out.
    EXPECT_EQ(IsSafeFileName(buf), 1) << buf;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Sanitize, ::testing::ValuesIn(kSanitizeCases));

TEST(SanitizeFileNameNull, GivesNull) { EXPECT_EQ(SanitizeFileName(nullptr), nullptr); }

TEST(SafeFileName, IsSafeRefusesWhatCouldLeaveTheFolder) {
  const char* unsafe[] = {"",        ".",    "..", "..\\x", "a/b",  "C:x",       "C:\\x", "\\\\s\\x", "CON",
                          "nul.txt", "LPT1", "a ", "a.",    "x\ty", "file?.txt", "a|b",   "aux.ini",  ".git"};
  for (const char* n : unsafe) EXPECT_EQ(IsSafeFileName(n), 0) << '"' << n << '"';
  const char* safe[] = {"Roads.LYR", "NAME.MAP", "1234.TDO", "legend2.bmp", "CONSOLE.txt",
                        "com10",     "caf\xE9",  "a.b.c",    "x-y_z"};
  for (const char* n : safe) EXPECT_EQ(IsSafeFileName(n), 1) << n;
  EXPECT_EQ(IsSafeFileName(nullptr), 0);
  // 255 characters is the longest name accepted; one more is refused.
  EXPECT_EQ(IsSafeFileName(std::string(255, 'a').c_str()), 1);
  EXPECT_EQ(IsSafeFileName(std::string(256, 'a').c_str()), 0);
}

TEST(SafeFileName, MakeSafeGivesAUsableBareName) {
  const struct {
    const char* in;
    const char* out;
    i32 status;
  } cases[] = {
      {"  Roads.LYR \r\n", "Roads.LYR", 0},
      {"..\\..\\secret.txt", "___.._secret.txt", 0},
      {"C:\\WINDOWS\\win.ini", "C__WINDOWS_win.ini", 0},
      {"\\\\host\\share\\f", "__host_share_f", 0},
      {"/etc/passwd", "_etc_passwd", 0},
      {"CON", "_ON", 0},
      {"..", "__", 0},
      {"   ", "", -1},
      {"", "", -1},
  };
  for (const auto& c : cases) {
    // The old content proves that a failure empties the buffer instead of leaving it as it was.
    char out[64] = "junk";
    EXPECT_EQ(MakeSafeFileName(c.in, out, sizeof out), c.status) << c.in;
    EXPECT_STREQ(out, c.out) << c.in;
    if (c.status == 0) {
      EXPECT_EQ(IsSafeFileName(out), 1) << out;
    }
  }
  char out[8];
  EXPECT_EQ(MakeSafeFileName(nullptr, out, sizeof out), -1);
  EXPECT_STREQ(out, "");
}

TEST(SafeFileName, MakeSafeCutsToTheBufferAndTheNameLimit) {
  char small[6];
  // The filler shows a write past the size passed in. Size 5 includes the terminator, so four
  // letters are stored and small[5] keeps its Z.
  std::memset(small, 'Z', sizeof small);
  EXPECT_EQ(MakeSafeFileName("abcdefghij", small, 5), 0);
  EXPECT_STREQ(small, "abcd");
  EXPECT_EQ(small[5], 'Z');
  // A cut that ends in a dot still gives a safe name.
  EXPECT_EQ(MakeSafeFileName("abc.defgh", small, 5), 0);
  // The cut leaves "abc.", whose dot has only now become the last character, so trailing dots have
  // to be judged after cutting.
  EXPECT_STREQ(small, "abc_");
  char big[400];
  // The buffer would hold all 300 letters; here the name limit does the cutting.
  EXPECT_EQ(MakeSafeFileName(std::string(300, 'q').c_str(), big, sizeof big), 0);
  EXPECT_EQ(std::strlen(big), 255u);
  // With no room even for a terminator the call can only fail.
  EXPECT_EQ(MakeSafeFileName("x", big, 0), -1);
}

// A backslash is put between folder and name only when the folder does not already end in one.
TEST(SafeFileName, ResolveJoinsOnlyBareNamesInsideTheFolder) {
  char out[260];
  EXPECT_EQ(ResolveNameInFolder("C:\\MAPS\\ROADS", "Roads.OBJ", out, sizeof out), 0);
  EXPECT_STREQ(out, "C:\\MAPS\\ROADS\\Roads.OBJ");
  EXPECT_EQ(ResolveNameInFolder("C:\\MAPS\\", "x.SUM", out, sizeof out), 0);
  EXPECT_STREQ(out, "C:\\MAPS\\x.SUM");
  EXPECT_EQ(ResolveNameInFolder("\\\\server\\maps", "a.txt", out, sizeof out), 0);
  EXPECT_STREQ(out, "\\\\server\\maps\\a.txt");

  // "..." and " . " are refused because nothing remains once trailing dots and blanks are dropped.
  // " CON" and "con .txt" still count as devices in spite of their blanks.
  const char* refused[] = {"..",        "..\\x.txt", "x\\..\\..\\y", "sub\\x.txt",
                           "sub/x.txt", "D:x.txt",   "D:\\x.txt",    "\\\\evil\\share\\x",
                           "\\x.txt",   "CON",       "com1.txt",     "LPT3",
                           "",          ".",         "x.txt:stream", "...",
                           " . ",       "con .txt",  " CON",         "a*.bmp",
                           "a?.bmp",    "a\"b",      "a<b",          "a|b",
                           "x\ty"};
  for (const char* n : refused) {
    std::strcpy(out, "junk");
    EXPECT_EQ(ResolveNameInFolder("C:\\MAPS", n, out, sizeof out), -1) << '"' << n << '"';
    EXPECT_STREQ(out, "") << n;
  }
  EXPECT_EQ(ResolveNameInFolder("", "x", out, sizeof out), -1);
  EXPECT_EQ(ResolveNameInFolder(nullptr, "x", out, sizeof out), -1);
  EXPECT_EQ(ResolveNameInFolder("C:\\MAPS", nullptr, out, sizeof out), -1);
}

// Every name a Windows file may have is kept: the stored name must find the
// file the user put there. Trailing dots and blanks, which the system drops
// when it opens a name, are dropped from the path.
TEST(SafeFileName, ResolveKeepsEveryNameAFileMayHave) {
  // These rules are looser than the strict check's: ".hidden.bmp" passes here although
  // IsSafeFileName refuses ".git". Only the tail is trimmed, through any mix of dots and blanks,
  // so "x.txt. ." becomes "x.txt" while " lead.bmp" keeps its leading blank.
  const struct {
    const char* name;
    const char* path;
  } kept[] = {{"my photo.bmp", "C:\\MAPS\\my photo.bmp"},
              {"a+b=c;d.bmp", "C:\\MAPS\\a+b=c;d.bmp"},
              {".hidden.bmp", "C:\\MAPS\\.hidden.bmp"},
              {"photo.bmp.", "C:\\MAPS\\photo.bmp"},
              {"photo.bmp ", "C:\\MAPS\\photo.bmp"},
              {"x.txt. .", "C:\\MAPS\\x.txt"},
              {" lead.bmp", "C:\\MAPS\\ lead.bmp"},
              {"[1],{2}'s #3&4%5.wmf", "C:\\MAPS\\[1],{2}'s #3&4%5.wmf"},
              {"caf\xE9.bmp", "C:\\MAPS\\caf\xE9.bmp"},
              {"CONSOLE.bmp", "C:\\MAPS\\CONSOLE.bmp"}};
  for (const auto& c : kept) {
    char out[260] = "junk";
    EXPECT_EQ(IsBareFileName(c.name), 1) << '"' << c.name << '"';
    EXPECT_EQ(ResolveNameInFolder("C:\\MAPS", c.name, out, sizeof out), 0) << '"' << c.name << '"';
    EXPECT_STREQ(out, c.path) << '"' << c.name << '"';
  }
  EXPECT_EQ(IsBareFileName(std::string(255, 'a').c_str()), 1);
  EXPECT_EQ(IsBareFileName(std::string(256, 'a').c_str()), 0);
  EXPECT_EQ(IsBareFileName(nullptr), 0);
  char name[] = "a.bmp. . ";
  EXPECT_STREQ(TrimOpenedFileName(name), "a.bmp");
}

TEST(SafeFileName, ResolveRefusesAPathThatDoesNotFit) {
  char out[16];
  EXPECT_EQ(ResolveNameInFolder("C:\\MAPS", "abcdefg", out, 16), 0);  // 15 characters
  EXPECT_STREQ(out, "C:\\MAPS\\abcdefg");
  // Folder, backslash and eight letters make 7 + 1 + 8 = 16 characters, leaving no room for the
  // terminator. The path is refused whole, since a shortened one would name a different file.
  EXPECT_EQ(ResolveNameInFolder("C:\\MAPS", "abcdefgh", out, 16), -1);
  EXPECT_STREQ(out, "");
}

}  // namespace

// The names a folder or file is made under and the names the file layer
// lets through are judged by one list: every name sanitising keeps is one
// the file layer confines, and every device it refuses is renamed.
TEST(DeviceNames, SanitizingAndConfiningAgree) {
  const char* const names[] = {"CON",   "con.txt", "PRN",    "AUX",     "NUL .map", "COM0",  "COM1",   "COM9.dat",
                               "LPT0",  "lpt0.x",  "LPT9",   "CLOCK$",  "clock$.a", "CONIN$", "CONOUT$", "COM\xB9",
                               "COM10", "LPT",     "CONSOLE", "CLOCK", "Roads",    "NULL",  "AUXI"};
  for (const char* name : names) {
    char buf[64];
    std::strcpy(buf, name);
    SanitizeFileName(buf);
    // A blank is replaced in any name, so a change to "NUL .map" says nothing about devices; names
    // with blanks do not count as renamed.
    const bool renamed = std::strcmp(buf, name) != 0 && std::strchr(name, ' ') == nullptr;
    EXPECT_EQ(IsDeviceFileName(name), IsConfinedName(name) ? 0 : 1) << name;
    if (!std::strchr(name, ' ')) {
      EXPECT_EQ(renamed, IsConfinedName(name) == 0) << name;
    }
    // Whatever the name was, its sanitised form has to pass the file layer.
    EXPECT_EQ(IsConfinedName(buf), 1) << buf;
  }
}
