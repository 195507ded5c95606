/*
 * Holds the program's expert switches and fills them from a text file. ReadConfigFile goes line by
 * line: a line is upper-cased, split into words in place, and handed to ParseConfigLine, which
 * sets the field its key names. ReadConfigFile sets no defaults itself, so ResetConfigFlags has to
 * run before it, and ApplyConfigFlags after it to pass the results on. Other code reads the flags
 * through the const reference gConfig.
 */
#include "shell/config_file.h"

#include <cstdlib>
#include <cstring>

#include "exchange/export/export_object.h"
#include "geometry/polygon_clip.h"
#include "render/map_images.h"
#include "store/tables/current_user.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/color_text.h"

namespace {

ConfigFlags gFlags;

}  // namespace

const ConfigFlags& gConfig = gFlags;

void SetUseEntireMapViews(i32 on) { gFlags.useEntireMapViews = on; }

namespace {

// Pairs a key with the field it sets, so a new yes/no switch needs just its field and a row in the
// table. Two keys may share a field, as SHOWCFCCCODE and SHOWCFCCCODES do; the later line in the
// file then wins.
struct ConfigSwitch {
  const char* key;
  i32 ConfigFlags::*field;
};

// In the order the keys are compared.
const ConfigSwitch kSwitches[] = {
    {"EXPORTRGB", &ConfigFlags::exportRGB},
    {"DONTTURNONLAYERS", &ConfigFlags::dontTurnOnLayers},
    {"USEVISIBLESCSUBSET", &ConfigFlags::useVisibleSCSubset},
    {"SAVETAGLESSIMAGE", &ConfigFlags::saveTaglessImage},
    {"CLIPPOLYBEFOREINTERSECT", &ConfigFlags::clipPolyBeforeIntersect},
    {"DRAWTDOFROMMEMORY", &ConfigFlags::drawTDOFromMemory},
    {"DODODARMENU", &ConfigFlags::dodoDarMenu},
    {"SHOWCFCCCODE", &ConfigFlags::showCFCCCode},
    {"SHOWCFCCCODES", &ConfigFlags::showCFCCCode},
    {"WRITELST2TOFILE", &ConfigFlags::writeLst2ToFile},
    {"SKIPSPLASHSCREEN", &ConfigFlags::skipSplashScreen},
    {"USEENTIREMAPVIEWS", &ConfigFlags::useEntireMapViews},
    {"USEAUTOMATICCHARACTERSETRECOGNITION", &ConfigFlags::useAutomaticCharacterSet},
    {"TIMEMAPMESSAGES", &ConfigFlags::timeMapMessages},
};

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Splits the line in place into at most three words; the count found.
int SplitConfigWords(char* line, char* words[3]) {
  int n = 0;
  char* p = line;
  // A line "TDOCUTOFF  2500" gives two words and the count 2. The loop ends after a third word, so
  // whatever follows it is ignored.
  while (n < 3) {
    while (IsBlankOrTab(*p)) ++p;
    if (!*p) break;
    words[n++] = p;
    while (*p && !IsBlankOrTab(*p)) ++p;
    if (!*p) break;
    *p++ = 0;
  }
  return n;
}

void UppercaseASCII(char* text) {
  for (; *text; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = (char)(*text - 'a' + 'A');
  }
}

}  // namespace

// Fields not named here start at 0, which is off for a switch.
void ResetConfigFlags() {
  gFlags = ConfigFlags{};
  gFlags.useVisibleSCSubset = 1;
  gFlags.saveTaglessImage = 1;
  gFlags.clipPolyBeforeIntersect = 1;
  gFlags.tdoCutoff = 4000;
  gFlags.drawTDOFromMemory = 1;
  gFlags.useEntireMapViews = 1;
  gFlags.useAutomaticCharacterSet = 1;
}

// The comparison is case-sensitive and relies on the caller's upper-casing: "yes" gives 0, and so
// does "1".
i32 ConfigBoolValue(const char* value) {
  if (!value) return 0;
  return std::strcmp(value, "YES") == 0 || std::strcmp(value, "TRUE") == 0 || std::strcmp(value, "ON") == 0;
}

void ParseConfigLine(const char* key, const char* value, const char* /*third*/) {
  if (!key || std::strcmp(key, "REM") == 0) return;
  for (const ConfigSwitch& s : kSwitches) {
    if (std::strcmp(key, s.key) == 0) {
      // A switch named without a value is turned off, even one that is on by default.
      gFlags.*s.field = ConfigBoolValue(value);
      return;
    }
  }
  if (std::strcmp(key, "TDOCUTOFF") == 0) {
    // A missing value, or one that does not begin with a number, gives 0 and not the default 4000.
    gFlags.tdoCutoff = value ? std::atoi(value) : 0;
  } else if (std::strcmp(key, "SELECTIONTAGCOLOR") == 0) {
    gFlags.selectionTagColor = value ? TextToColor(value) : TextToColor("");
  }
}

void ReadConfigFile() {
  VolumeIndex volume = ProgramVolume();
  DirRef folder = ProgramFolder();
  if (!ItemExists(volume, folder, kConfigFileName)) return;
  i32 size = 0;
  if (MyGetFileSize(volume, folder, kConfigFileName, &size) != 0 || size >= kConfigFileLimit) return;
  BufferedFile file = {};
  if (FSOpenBuf(volume, folder, kConfigFileName, &file, kConfigFileLimit, 0) != 0) return;
  char line[kConfigLineLimit + 1];
  for (int n = 0; n < kConfigMaxLines; ++n) {
    if (FSReadLineBuf(line, kConfigLineLimit, &file) <= 0) break;  // end of file, or an empty line
    UppercaseASCII(line);
    char* words[3] = {nullptr, nullptr, nullptr};
    // Blanks and tabs alone make no words; such a line is passed over and reading goes on.
    if (SplitConfigWords(line, words) == 0) continue;
    ParseConfigLine(words[0], words[1], words[2]);
  }
  FSCloseBuf(&file);
}

void ApplyConfigFlags() {
  SetSaveTaglessImage(gConfig.saveTaglessImage);
  SetSelectionTagColor(gConfig.selectionTagColor);
  SetClipPolyBeforeIntersect(gConfig.clipPolyBeforeIntersect);
  SetAutomaticCharacterSetRecognition(gConfig.useAutomaticCharacterSet);
  SetExportUseRGB(gConfig.exportRGB);
}
