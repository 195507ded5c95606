/*
 * Checks the CFCC code lists, the compass prefixes and loose comparison of street and layer names,
 * and the making of file names. MakeUniqueFileNameWith learns which names are taken through a
 * callback, answered here from a set in memory. Several tests also check that a failed call leaves
 * an empty text in the caller's buffer.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/cfcc_names.h"
#include "render/name_texts.h"
#include "render/unique_file_name.h"
#include "support/alert_script.h"

namespace {

TEST(CFCCNames, DescriptionsFromBothLists) {
  char text[256];
  int16_t index = -1;
  GetCFCCDescriptionIndex("A11", text, &index);
  EXPECT_STREQ(text, "undivided limited access primary road");
  EXPECT_EQ(index, 1);
  GetCFCCDescriptionIndex("x00", text, &index);  // any case
  EXPECT_EQ(index, 189);
  // The index variant searches the main list only and gives 0 when nothing is found, since places
  // count from 1. The two calls without an index find V00 in the extra list as well.
  GetCFCCDescriptionIndex("V00", text, &index);
  EXPECT_STREQ(text, "") << "list 300 only";
  EXPECT_EQ(index, 0);
  GetCFCCDescription("V00", text);
  EXPECT_STREQ(text, "vector field");
  GetCFCCEntry("v00", text);
  EXPECT_STREQ(text, "V00 vector field");
  GetCFCCEntry("Q99 extra", text);
  EXPECT_STREQ(text, "Q99") << "an unknown code gives its first three characters back";
  GetCFCCDescription("Q99", text);
  EXPECT_STREQ(text, "");
}

TEST(CFCCNames, EveryListedCodeIsFoundAtItsPlace) {
  const char* codes =
      "A11 A12 A13 A14 A15 A16 A17 A18 A21 A22 A23 A24 A25 A26 A27 A28 A31 A32 A33 A34 A35 A36 A37 A38 "
      "A41 A42 A43 A44 A45 A46 A47 A48 A51 A52 A53 A60 A61 A62 A63 A64 A65 A70 A71 A72 A73 A74 B01 B02 "
      "B03 B11 B12 B13 B21 B22 B23 B31 B32 B33 B40 B50 B51 B52 C00 C10 C20 C30 C31 D00 D10 D20 D21 D22 "
      "D23 D24 D25 D26 D27 D28 D29 D30 D31 D32 D33 D34 D35 D36 D37 D40 D41 D42 D43 D44 D50 D51 D52 D53 "
      "D54 D55 D60 D61 D62 D63 D64 D65 D66 D70 D71 D80 D81 D82 D83 D84 D85 D90 D91 D92 D93 D94 D95 D96 "
      "E00 E10 E20 E21 E22 E23 E24 F00 F10 F11 F12 F13 F14 F15 F16 F17 F18 F20 F21 F22 F23 F24 F25 F30 "
      "F40 F50 F60 F70 F71 F72 F73 F74 F80 F81 F82 F83 F84 F85 F86 F87 H00 H01 H02 H10 H11 H12 H13 H20 "
      "H21 H22 H30 H31 H32 H40 H41 H42 H50 H51 H53 H60 H70 H71 H72 H73 H74 H75 H80 H81 X00";
  int16_t expected = 1;
  // Each code takes four characters with its space. X00, the 189th, is followed by the terminator,
  // so the loop must break before the step of four jumps over it.
  for (const char* p = codes; *p; p += 4, ++expected) {
    std::string code(p, 3);
    char entry[256];
    EXPECT_EQ(FindCFCCEntry(kCFCCList, code.c_str(), entry), expected) << code;
    if (!p[3]) break;
  }
  char entry[256];
  // Places start again at 1 in the extra list, so an index means nothing without its list.
  EXPECT_EQ(FindCFCCEntry(kCFCCExtraList, "A00", entry), 1);
  EXPECT_EQ(FindCFCCEntry(kCFCCExtraList, "V00", entry), 22);
}

TEST(NameTexts, CompassPrefixes) {
  // A prefix counts only when a space and more text follow, so "N " and "NW" fail. It is returned
  // as typed, with its full stop and space.
  struct Case {
    const char* name;
    int16_t found;
    const char* prefix;
  } cases[] = {
      {"N Main St", 1, "N "},
      {"e 5th Ave", 1, "e "},
      {"NE Alder St", 1, "NE "},
      {"S. Elm", 1, "S. "},
      {"NEW HAVEN AVE", 0, ""},
      {"Main St", 0, ""},
      {"N ", 0, ""},
      {"NW", 0, ""},
      {"SW 5th", 1, "SW "},
  };
  for (const Case& c : cases) {
    // The junk shows that the buffer is emptied when no prefix is found.
    char prefix[8] = "junk";
    EXPECT_EQ(GetDirectionPrefix(c.name, prefix), c.found) << c.name;
    EXPECT_STREQ(prefix, c.prefix) << c.name;
  }
}

TEST(NameTexts, NamesComparedWithoutSuffixCaseOrAccents) {
  EXPECT_EQ(EqualNamesIgnoringSuffix("Roads (2)", "roads"), 1);
  // Everything from the parenthesis on is ignored, and so are trailing spaces.
  EXPECT_EQ(EqualNamesIgnoringSuffix("Roads   ", "ROADS(old)"), 1);
  EXPECT_EQ(EqualNamesIgnoringSuffix("Roads", "Rivers"), 0);
  EXPECT_EQ(CompareNamesNoCase("abc", "ABC"), 0);
  EXPECT_EQ(CompareNamesNoCase("abc", "abd"), -1);
}

struct Folder {
  std::set<std::string> names;
  std::vector<std::string> asked;
};

// Answers 1 for a taken name and logs each question, so a test can check the order of the
// attempts.
int32_t InFolder(const char* name, void* context) {
  Folder* f = static_cast<Folder*>(context);
  f->asked.push_back(name);
  return f->names.count(name) ? 1 : 0;
}

TEST(UniqueFileName, ShortNamesTakeDigitsInTheirLastPlace) {
  Folder folder;
  folder.names = {"My_Downt.VEW", "My_Down2.VEW", "My_Down3.VEW"};
  char out[512];
  // The limit covers the base without its extension. "My_Downtown" is cut to the eight characters
  // "My_Downt", and with no room left the digit replaces the last one: "My_Down2".
  ASSERT_EQ(MakeUniqueFileNameWith("My Downtown", ".VEW", 8, &InFolder, &folder, out), 0);
  EXPECT_STREQ(out, "My_Down4.VEW");
  EXPECT_EQ(folder.asked, (std::vector<std::string>{"My_Downt.VEW", "My_Down2.VEW", "My_Down3.VEW", "My_Down4.VEW"}));
  folder.names = {"abc.VEW"};
  ASSERT_EQ(MakeUniqueFileNameWith("abc", ".VEW", 251, &InFolder, &folder, out), 0);
  EXPECT_STREQ(out, "abc2.VEW") << "a short name gets the digit after it";
}

TEST(UniqueFileName, TooManyNamesIsRefusedWithAnAlert) {
  Folder folder;
  folder.names = {"view.VEW"};
  // The plain name and the digits 2 to 9 are all taken, so no candidate is left.
  for (char d = '2'; d <= '9'; ++d) folder.names.insert(std::string("view") + d + ".VEW");
  AlertScript script;
  char out[512];
  EXPECT_EQ(MakeUniqueFileNameWith("view", ".VEW", 8, &InFolder, &folder, out), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "There are too many files with the same name.");
  EXPECT_STREQ(out, "");
}

TEST(UniqueFileName, OutsideTextsStayInsideTheFolder) {
  // View names come from users and partners.
  struct Case {
    const char* base;
    int32_t limit;
    const char* name;
  } cases[] = {
      {"..\\..\\WINDOWS\\win", 251, "___.._WINDOWS_win.VEW"},
      {"C:\\boot", 251, "C__boot.VEW"},
      {"CON", 251, "_ON.VEW"},
      {"lpt1.txt", 8, "_pt1.txt.VEW"},
      {"trailing.  ", 251, "trailing_.VEW"},
      {"abcdefg.hij", 8, "abcdefg_.VEW"},  // the cut leaves no trailing dot
      {"nul", 3, "_ul.VEW"},
  };
  for (const Case& c : cases) {
    char out[512];
    // With no callback, no name counts as taken, so the result shows the cleaning alone.
    ASSERT_EQ(MakeUniqueFileNameWith(c.base, ".VEW", c.limit, nullptr, nullptr, out), 0) << c.base;
    EXPECT_STREQ(out, c.name) << c.base;
  }
  char out[512];
  // A base of spaces alone leaves nothing to build a name from, so it is refused.
  EXPECT_EQ(MakeUniqueFileNameWith("   ", ".VEW", 8, nullptr, nullptr, out), -1);
  EXPECT_STREQ(out, "");
}

}  // namespace
