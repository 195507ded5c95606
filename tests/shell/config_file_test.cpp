/*
 * Writes small configuration texts into a temporary program folder, lets ReadConfigFile parse them
 * into gConfig and compares the fields. ApplyConfigFlags then carries the flags to the globals
 * that the map image, polygon clipping and text conversion use. Keys that a text does not name
 * keep their earlier value, so the order for each case is ResetConfigFlags, Read, and
 * ApplyConfigFlags where the globals matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "geometry/polygon_clip.h"
#include "render/map_images.h"
#include "shell/config_file.h"
#include "store/tables/current_user.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"
#include "toolbox/text/char_sets.h"

namespace {

class ConfigFile : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // ReadConfigFile looks in the program folder, so that folder is pointed at the temporary one.
    SetProgramFolder(GetPathVolume(Folder().c_str()), Dir());
    ResetConfigFlags();
  }
  void TearDown() override {
    ResetConfigFlags();
    // A reset alone changes only gConfig; applying it also puts the globals back, which would
    // otherwise carry the last case into later tests.
    ApplyConfigFlags();
    TempFolderTest::TearDown();
  }
  void Read(const std::string& text) {
    WriteRaw("VARODAVA.TXT", text);
    ReadConfigFile();
  }
};

TEST_F(ConfigFile, AbsentFileKeepsEveryDefault) {
  ReadConfigFile();
  EXPECT_EQ(gConfig.saveTaglessImage, 1);
  EXPECT_EQ(gConfig.tdoCutoff, 4000);
  EXPECT_EQ(gConfig.skipSplashScreen, 0);
  EXPECT_EQ(gConfig.selectionTagColor, 0u);
}

TEST_F(ConfigFile, LinesSetTheirKeysWhateverTheCase) {
  struct Case {
    const char* text;
    // A pointer to member lets one table check switches and numbers alike, read through
    // gConfig.*c.field.
    i32 ConfigFlags::*field;
    i32 expected;
  } cases[] = {
      {"skipsplashscreen yes\r", &ConfigFlags::skipSplashScreen, 1},
      {"SKIPSPLASHSCREEN On\r\n", &ConfigFlags::skipSplashScreen, 1},
      {"SAVETAGLESSIMAGE\r", &ConfigFlags::saveTaglessImage, 0},  // no value turns a switch off
      {"SAVETAGLESSIMAGE MAYBE\r", &ConfigFlags::saveTaglessImage, 0},
      {"\tdododarmenu\ttrue extra\r", &ConfigFlags::dodoDarMenu, 1},
      {"SHOWCFCCCODES YES\r", &ConfigFlags::showCFCCCode, 1},
      {"TDOCUTOFF 250\r", &ConfigFlags::tdoCutoff, 250},
      {"TDOCUTOFF many\r", &ConfigFlags::tdoCutoff, 0},
      {"REM SKIPSPLASHSCREEN YES\r", &ConfigFlags::skipSplashScreen, 0},
      {"   \rSKIPSPLASHSCREEN YES\r", &ConfigFlags::skipSplashScreen, 1},  // a line of blanks is skipped
      {"\rSKIPSPLASHSCREEN YES\r", &ConfigFlags::skipSplashScreen, 0},     // an empty line ends the reading
  };
  for (const Case& c : cases) {
    ResetConfigFlags();
    Read(c.text);
    EXPECT_EQ(gConfig.*c.field, c.expected) << c.text;
  }
}

TEST_F(ConfigFile, SizeLimitIsTenThousandBytes) {
  std::string line = "SKIPSPLASHSCREEN YES\r";
  for (int size : {9999, 10000}) {
    ResetConfigFlags();
    // The setting takes 21 bytes, so 9978 or 9979 filler characters follow. At 9999 bytes the file
    // is read; at 10000 even its valid first line is ignored and the default 0 stays.
    std::string text = line + std::string(size - line.size(), 'x');
    Read(text);
    EXPECT_EQ(gConfig.skipSplashScreen, size < 10000 ? 1 : 0) << size;
  }
}

TEST_F(ConfigFile, LongLineIsReadInPiecesOf128) {
  // The second piece of a 200-character line starts at character 129.
  std::string text = "REM" + std::string(125, ' ') + "SKIPSPLASHSCREEN YES" + std::string(52, ' ') + "\r";
  // REM and 125 blanks fill the first 128 characters, so the keyword opens the second piece and
  // takes effect although the line began as a remark.
  Read(text);
  EXPECT_EQ(gConfig.skipSplashScreen, 1);
  // Line feeds alone do not end a line: only the first three words count.
  ResetConfigFlags();
  Read("EXPORTRGB YES \nSKIPSPLASHSCREEN YES\n");
  EXPECT_EQ(gConfig.exportRGB, 1);
  EXPECT_EQ(gConfig.skipSplashScreen, 0);
}

TEST_F(ConfigFile, SelectionTagColourReadsRGB) {
  Read("SELECTIONTAGCOLOR R255G16B1\r");
  // Red sits in the low byte: 255, 16 and 1 become FF, 10 and 01, read from right to left.
  EXPECT_EQ(gConfig.selectionTagColor, 0x0110FFu);
  ResetConfigFlags();
  Read("SELECTIONTAGCOLOR R0G0B0\r");
  EXPECT_EQ(gConfig.selectionTagColor, 0u) << "black keeps the default tags";
}

// The switches that the map image, the polygon clipping and the text
// conversion act on take effect there, not only in the parsed flags.
TEST_F(ConfigFile, AppliedSwitchesReachWhatTheyGovern) {
  struct Case {
    const char* text;
    // Expected globals after applying. The empty text shows the defaults, and each other row
    // departs from them only in the keys it names.
    i32 tagless, clip, charsets;
    u32 tagColour;
  } cases[] = {
      {"", 1, 1, 1, 0},
      {"SAVETAGLESSIMAGE NO\r", 0, 1, 1, 0},
      {"CLIPPOLYBEFOREINTERSECT OFF\r", 1, 0, 1, 0},
      {"USEAUTOMATICCHARACTERSETRECOGNITION NO\r", 1, 1, 0, 0},
      {"SELECTIONTAGCOLOR R0G0B255\r", 1, 1, 1, 0xFF0000u},
      {"SAVETAGLESSIMAGE\rCLIPPOLYBEFOREINTERSECT\rSELECTIONTAGCOLOR R1G2B3\r", 0, 0, 1, 0x030201u},
  };
  for (const Case& c : cases) {
    ResetConfigFlags();
    Read(c.text);
    ApplyConfigFlags();
    EXPECT_EQ(SaveTaglessImageFlag, c.tagless) << c.text;
    EXPECT_EQ(ClipPolyBeforeIntersect, c.clip) << c.text;
    EXPECT_EQ(USEAUTOMATICCHARACTERSETRECOGNITION, c.charsets) << c.text;
    EXPECT_EQ(SelectionTagColor, c.tagColour) << c.text;
  }
}

}  // namespace
