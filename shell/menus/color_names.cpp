/*
 * Holds the colour names and colours that a colors.txt text sets, answers the name shown for a
 * colour item, and switches graphics menu items to owner-draw. ReadColorsFile loads the text and
 * hands it to ApplyColorsText, which fills one shared name table and the matching colour table
 * entries. GetColorItemName reads that table and falls back to resource strings where a name is
 * empty. The menu walk does not depend on the names.
 */
#include "shell/menus/color_names.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "shell/shell_state.h"
#include "store/tables/current_user.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The names colors.txt gave, read once at start-up.
struct ColorNamesRec {
  char names[16][kColorNameSize];
};

ColorNamesRec gColorNames = {};

// One line: a name (at most 31 characters) and three numbers. The numbers'
// low bytes are the colour, as the file has always been read.
bool ParseColorLine(const char* line, char* name, u32* rgb) {
  short r = 0, g = 0, b = 0;
  char word[256] = "";
  // The name ends at white space, so Light_Brown in the file stands for Light Brown. A line that
  // fails here has written neither output.
  if (std::sscanf(line, "%255s %hd %hd %hd", word, &r, &g, &b) != 4) return false;
  word[kColorNameSize - 1] = 0;  // a longer name is cut, never run past its field
  for (char* p = word; *p; ++p)
    if (*p == '_') *p = ' ';
  std::snprintf(name, kColorNameSize, "%s", word);
  *rgb = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
  return true;
}

}  // namespace

char const (&ColorNames)[16][kColorNameSize] = gColorNames.names;

void ForgetColorNames() { std::memset(gColorNames.names, 0, sizeof gColorNames.names); }

void ApplyColorsText(const char* text) {
  ForgetColorNames();
  if (!text) return;
  const char* p = text;
  // k counts lines, not successes: a blank or faulty line uses up its number, so a good third line
  // still sets colour 3, at index 2.
  for (int k = 0; k < 16 && *p; ++k) {
    const char* end = p;
    while (*end && *end != '\r' && *end != '\n') ++end;
    char line[256];
    size_t n = (size_t)(end - p) < sizeof line - 1 ? (size_t)(end - p) : sizeof line - 1;
    std::memcpy(line, p, n);
    line[n] = 0;
    char name[kColorNameSize];
    u32 rgb;
    if (ParseColorLine(line, name, &rgb)) {
      SetColorTableEntry(k + 1, rgb);
      std::memcpy(gColorNames.names[k], name, kColorNameSize);
    }
    p = end;
    // CR LF is one line end. Stepping over the CR alone would leave the LF as a blank line and
    // shift every later colour.
    if (*p == '\r' && p[1] == '\n') ++p;
    if (*p) ++p;
  }
}

void ReadColorsFile() {
  ForgetColorNames();
  Handle text = nullptr;
  if (ReadTextFileContents(ProgramVolume(), ProgramFolder(), "colors.txt", nullptr, 0, &text) != 0 || !text) {
    DisposeHandle(text);
    return;
  }
  ApplyColorsText((const char*)*text);
  DisposeHandle(text);
}

void GetColorItemName(i32 controlId, i32 command, char* out, i32 outSize) {
  if (controlId == kPrefsBackground) {
    GetIndString(out, kColorNameStrings, command == 0 ? kWhiteColorLine : kBlackColorLine);
    return;
  }
  // Command 1003 gives k = 2: the name at index 2, or else resource string 3. Other... gives k =
  // 16, past the table, and so takes string 17.
  i32 k = command - kCmdColorFirst;
  if (k >= 0 && k < 16 && ColorNames[k][0]) {
    std::snprintf(out, (size_t)outSize, "%s", ColorNames[k]);
    return;
  }
  char name[256];
  GetIndString(name, kColorNameStrings, (i16)(command - kCmdColorFirst + 1));
  std::snprintf(out, (size_t)outSize, "%s", name);
}

void MakeMenuOwnerDrawn(HMENU menu) {
  if (!menu) return;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      MakeMenuOwnerDrawn(sub);
      continue;
    }
    UINT id = GetMenuItemID(menu, i);
    bool graphics =
        (id >= kCmdColorFirst && id <= kCmdFillPatternLast) || (id >= kCmdSymbolFirst && id <= kCmdSymbolLast);
    if (!graphics) continue;
    // ModifyMenuA sets the item's state anew, so the greyed, disabled and checked flags are read
    // first and passed back.
    UINT state = GetMenuState(menu, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    UINT flags = MF_BYPOSITION | MF_OWNERDRAW | state;
    if (id > kCmdSymbolFirst && id <= kCmdSymbolLast && (id - kCmdSymbolFirst) % 16 == 0) flags |= MF_MENUBARBREAK;
    ModifyMenuA(menu, i, flags, id, (LPCSTR)(uintptr_t)id);
  }
}

void MakeMenusOwnerDrawn() {
  if (!MainWindow) return;
  HMENU bar = GetMenu(MainWindow);
  if (bar) MakeMenuOwnerDrawn(bar);
}
