/*
 * Checks the menus, accelerators, icon, cursors and bitmaps bound into the running program, and
 * two symbol fonts installed on the machine. The tests load resources by name or number and
 * compare their texts, order, command numbers and sizes with the constants the program uses.
 * Positions are tested as well as numbers, because submenus are also looked up by position. Menus
 * loaded here belong to no window, so each test destroys its own; the Sharing test also lends its
 * menu to the partner code and takes it back first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "partners/sharing_menu.h"
#include "resources/resource.h"
#include "support/drawing_canvas.h"

namespace {

// A null name gives the module of the running executable, so the resources have to be linked into
// the test program itself.
HINSTANCE Program() { return GetModuleHandleA(nullptr); }

std::string ItemText(HMENU menu, UINT position) {
  // Starting empty makes a separator or a position out of range read as "". Texts longer than 127
  // characters are cut.
  char text[128] = "";
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(MainMenu, SubmenusSitWhereTheIdleStepAndBoxMenusLookForThem) {
  HMENU bar = LoadMenuA(Program(), "VELDRAN");
  ASSERT_TRUE(bar);
  const char* titles[] = {"&File", "&Edit", "&View", "&List", "&Objects", "&Sharing", "&Help"};
  ASSERT_EQ(GetMenuItemCount(bar), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ItemText(bar, i), titles[i]);
  // Positions count from 0 here, so 2 is View and 4 is Objects in the list of titles above.
  HMENU view = GetSubMenu(bar, 2), objects = GetSubMenu(bar, 4);
  // View's box submenus are items 11-15 (1-based), each with its two commands.
  const int boxFirst[] = {kCmdReferenceViewSet, kCmdLegendSettings, kCmdScaleBarSettings, kCmdTimeStampSettings,
                          kCmdLatLongGridSettings};
  for (int i = 0; i < 5; ++i) {
    // Items 11 to 15 counted from 1 are positions 10 to 14. The two commands of a box have
    // consecutive numbers, so one constant per box is enough: 23401 for setting the reference
    // view, 23402 for showing it.
    HMENU box = GetSubMenu(view, 10 + i);
    ASSERT_TRUE(box) << i;
    EXPECT_EQ(GetMenuItemID(box, 0), (UINT)boxFirst[i]);
    EXPECT_EQ(GetMenuItemID(box, 1), (UINT)boxFirst[i] + 1);
  }
  EXPECT_EQ(GetMenuItemID(GetSubMenu(objects, 2), 0), (UINT)kCmdMarkVertex) << "Vertex";
  const struct {
    int position, first, count;
  } graphics[] = {
      {7, kCmdColorFirst, 17}, {8, kCmdLineStyleSolid, 10}, {9, kCmdFillPatternFirst, 10}, {10, kCmdSymbolFirst, 256}};
  for (const auto& g : graphics) {
    // The count and both ends pin down a run of numbers. The 17 colours go from 1001 to 1017 and
    // the 256 symbols from 2048 to 2303, so an item added or dropped in a run shows up as a wrong
    // count or a wrong last number.
    HMENU sub = GetSubMenu(objects, g.position);
    ASSERT_TRUE(sub) << g.position;
    ASSERT_EQ(GetMenuItemCount(sub), g.count) << g.position;
    EXPECT_EQ(GetMenuItemID(sub, 0), (UINT)g.first);
    EXPECT_EQ(GetMenuItemID(sub, g.count - 1), (UINT)(g.first + g.count - 1));
  }
  // Every command of the menus is present once.
  for (int command : {kCmdSaveAsPicture,
                      kCmdPrintSetup,
                      kCmdPrint,
                      kCmdImport,
                      kCmdExport,
                      kCmdCompactMapFiles,
                      kCmdPreferences,
                      kCmdAdministrator,
                      kCmdExit,
                      kCmdUndo,
                      kCmdCut,
                      kCmdCopy,
                      kCmdPaste,
                      kCmdClear,
                      kCmdInsertPictureObject,
                      kCmdMakeNewPolygon,
                      kCmdMakeNewPolyline,
                      kCmdPolylinePolygon,
                      kCmdGoToView,
                      kCmdGoToPreviousView,
                      kCmdSetScale,
                      kCmdGoToLatLong,
                      kCmdCenterOnFocusPoint,
                      kCmdSaveCurrentView,
                      kCmdEditViews,
                      kCmdEntryView,
                      kCmdRedraw,
                      kCmdSearch,
                      kCmdShowSearchCollection,
                      kCmdCopyToSearchCollection,
                      kCmdLayerList,
                      kCmdMapList,
                      kCmdObjectSettings,
                      kCmdSegmentSettings,
                      kCmdMoveObjectsToLayer,
                      kCmdMoveObjectsToMap,
                      kCmdAboutSharing,
                      kCmdContents,
                      kCmdSearchForHelpOn,
                      kCmdHowToUseHelp,
                      kCmdAboutVeldran,
                      kCmdMarkFocusPoint,
                      kCmdClearMarkedPoint}) {
    char text[64];
    // A search by command goes down into the submenus, so asking the bar is enough. The result is
    // the length of the text, which is 0 when no item carries the command.
    EXPECT_GT(GetMenuStringA(bar, command, text, sizeof text, MF_BYCOMMAND), 0) << command;
  }
  // Destroying the bar destroys its submenus with it, so the handles from GetSubMenu need no call
  // of their own.
  DestroyMenu(bar);
}

TEST(MainMenu, ViewsItemsReadAsTheViewsDialogsNameThem) {
  HMENU bar = LoadMenuA(Program(), "VELDRAN");
  ASSERT_TRUE(bar);
  const struct {
    UINT command;
    const char* text;
  } items[] = {{kCmdGoToView, "&Go to View...\tCtrl+R"},
               {kCmdSaveCurrentView, "&Save Current View...\tCtrl+U"},
               {kCmdEditViews, "&Edit Views..."},
               {kCmdEntryView, "E&ntry View..."}};
  for (const auto& item : items) {
    char text[64] = "";
    GetMenuStringA(bar, item.command, text, sizeof text, MF_BYCOMMAND);
    // The whole text is compared: the ampersand that sets the letter, the dots and the shortcut
    // after the tab.
    EXPECT_STREQ(text, item.text) << item.command;
  }
  DestroyMenu(bar);
}

// The underlined letter of an item's text ("&&" is a plain "&"), 0 for none.
char Mnemonic(const std::string& text) {
  // Adding on the left keeps an empty text from wrapping around, and an ampersand at the very end,
  // with no letter after it, is never reached.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // Both characters of the pair are passed over, so that the second is not taken for the start
    // of a mnemonic: in "A && &B" the scan goes on behind the pair and returns B.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // The letter is made upper case because the keyboard does not tell "&s" from "&S", and the
    // cast keeps toupper within its range for bytes above 127.
    return (char)toupper((unsigned char)text[i + 1]);
  }
  return 0;
}

// Each level of a menu: no two items share a letter, so that Alt and the
// letter reach one item; the failures name the menu path and both items.
void ExpectOwnLetters(HMENU menu, const std::string& path, std::vector<std::string>* clashes) {
  // Indexed by the letter's byte, which is why there are 256 places. Each call has its own array,
  // so a letter may be used again in a submenu without counting as a clash.
  std::string holder[256];
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    std::string text = ItemText(menu, (UINT)i);
    // The submenu is a level of its own, but the item that opens it still competes for a letter on
    // this level, so the loop goes on with its text.
    if (HMENU sub = GetSubMenu(menu, i)) ExpectOwnLetters(sub, path + " > " + text, clashes);
    char letter = Mnemonic(text);
    if (!letter) continue;
    std::string& first = holder[(unsigned char)letter];
    // The first item keeps the letter, so a third one with the same letter is reported against the
    // first, not the second.
    if (!first.empty()) clashes->push_back(path + ": '" + letter + "' in \"" + first + "\" and \"" + text + "\"");
    else first = text;
  }
}

BOOL CALLBACK CollectMenuName(HMODULE, LPCSTR, LPSTR name, LONG_PTR user) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(user);
  // A resource known by number has that number in place of a string pointer, and reading it as
  // text would crash. It is stored as "#200", say, while a real name is copied because the pointer
  // need not outlive the callback.
  names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string((uintptr_t)name) : std::string(name));
  // TRUE keeps the enumeration going; FALSE would end it after the first menu.
  return TRUE;
}

// Every menu the program's resources hold, walked from the resources
// themselves, not from a list beside them.
TEST(MenuLetters, NoTwoItemsOfOneMenuShareALetter) {
  std::vector<std::string> names;
  EnumResourceNamesA(Program(), (LPCSTR)RT_MENU, CollectMenuName, (LONG_PTR)&names);
  // The main menu, the bars' five pop-ups, the repair menu, MOVES and GRAPHICS at least.
  ASSERT_GE(names.size(), 9u);
  for (const char* name : {"VELDRAN", "MOVES", "GRAPHICS"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  std::vector<std::string> clashes;
  for (const std::string& name : names) {
    // Turns the "#200" form back into a number for LoadMenuA; other names are passed on as they
    // are.
    HMENU menu = LoadMenuA(Program(), name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str());
    ASSERT_TRUE(menu) << name;
    ExpectOwnLetters(menu, name, &clashes);
    DestroyMenu(menu);
  }
  // Reported after the walk, so one run lists the clashes of every menu instead of stopping at the
  // first.
  for (const std::string& clash : clashes) ADD_FAILURE() << clash;
}

// The letters a user reaches the View menu's items by, where the texts of
// the dialogs they open name them, and one each for the rest.
TEST(MenuLetters, ViewMenuReachesEachItemByItsOwnLetter) {
  HMENU bar = LoadMenuA(Program(), "VELDRAN");
  ASSERT_TRUE(bar);
  HMENU view = GetSubMenu(bar, 2);
  const struct {
    const char* item;
    char letter;
  } letters[] = {{"Go to View", 'G'}, {"Save Current View", 'S'}, {"Edit Views", 'E'}, {"Entry View", 'N'},
                 {"Legend", 'L'},     {"Lat/Long Grid", 'I'},    {"Set Scale", 'A'},  {"Go to Lat/Long", 'O'}};
  for (const auto& l : letters) {
    int found = 0;
    for (int i = 0, n = GetMenuItemCount(view); i < n; ++i) {
      std::string text = ItemText(view, (UINT)i), plain;
      // The shortcut behind the tab is cut off first. Without a tab, find returns npos and substr
      // takes the whole text.
      for (char c : text.substr(0, text.find('\t')))
        if (c != '&') plain += c;
      // The item must start with the name, and the name must end there or be followed by dots.
      // "&Go to View...\tCtrl+R" becomes "Go to View...", whose character after the ten of "Go to
      // View" is a dot, so it matches; a longer word that merely starts the same way does not.
      if (plain.rfind(l.item, 0) != 0 || (plain.size() > strlen(l.item) && plain[strlen(l.item)] != '.')) continue;
      ++found;
      EXPECT_EQ(Mnemonic(text), l.letter) << text;
    }
    // Without this count, an item that was renamed or removed would pass with its letter never
    // compared.
    EXPECT_EQ(found, 1) << l.item;
  }
  DestroyMenu(bar);
}

// The program's own Sharing menu as partners fill it: About Sharing and a
// separator first, then the partners' submenus in the order of their
// titles, whichever partner came first.
TEST(MainMenu, PartnersSubmenusSortBelowAboutSharingAndItsSeparator) {
  HMENU bar = LoadMenuA(Program(), "VELDRAN");
  ASSERT_TRUE(bar);
  HMENU sharing = GetSubMenu(bar, kSharingMenuPosition);
  ASSERT_TRUE(sharing);
  EXPECT_EQ(ItemText(sharing, 0), "About &Sharing...");
  ASSERT_EQ(GetMenuItemCount(sharing), 2) << "About Sharing and a separator";
  MENUITEMINFOA info = {};
  // Windows uses the size to tell which form of the structure it was given and refuses the call if
  // it is not set. The mask asks for the type alone.
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(sharing, 1, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_SEPARATOR) << "a separator under About Sharing";
  // From here on the partner code adds its submenus to this menu.
  SetSharingMenu(sharing);
  i32 zed = 0, alpha = 0, mid = 0;
  // The partners come in as Zed, Alpha, Mid, which is neither sorted nor reversed, so the expected
  // order can come only from sorting by title.
  EXPECT_EQ(BuildSharingSubmenu("Zed", "One\r\n", &zed, "ZZZZ", "ZZZ1"), 0);
  EXPECT_EQ(BuildSharingSubmenu("Alpha", "Two\r\n", &alpha, "AAAA", "AAA1"), 0);
  EXPECT_EQ(BuildSharingSubmenu("Mid", "Three\r\n", &mid, "MMMM", "MMM1"), 0);
  std::vector<std::string> titles;
  // Starts at 2, behind About Sharing and the separator. The titles read back have gained an
  // ampersand, "Zed" having become "&Zed".
  for (int i = 2; i < GetMenuItemCount(sharing); ++i) titles.push_back(ItemText(sharing, (UINT)i));
  EXPECT_EQ(titles, (std::vector<std::string>{"&Alpha", "&Mid", "&Zed"}));
  EXPECT_EQ(ItemText(sharing, 0), "About &Sharing...");
  // The menu is taken back before it is destroyed, so that the partner code does not keep a dead
  // handle for the tests that follow.
  SetSharingMenu(nullptr);
  ClearCommandKeys();
  DestroyMenu(bar);
}

TEST(MainMenu, AcceleratorsReachTheirCommands) {
  HACCEL table = LoadAcceleratorsA(Program(), "VELDRAN");
  ASSERT_TRUE(table);
  ACCEL keys[64];
  int n = CopyAcceleratorTableA(table, keys, 64);
  // The array holds 64 entries, so a table somewhat larger than 30 is still counted in full.
  // Adding or removing an accelerator means changing this number.
  EXPECT_EQ(n, 30);
  // FNOINVERT is masked out so that callers name just the modifiers and the kind of key. The rest
  // has to match exactly: a Ctrl+Shift entry is not found by asking for Ctrl. No command is -1, so
  // a missing key fails the comparison.
  auto find = [&](WORD key, BYTE flags) -> int {
    for (int i = 0; i < n; ++i)
      if (keys[i].key == key && (keys[i].fVirt & ~FNOINVERT) == flags) return keys[i].cmd;
    return -1;
  };
  EXPECT_EQ(find('Q', FVIRTKEY | FCONTROL), kCmdExit);
  EXPECT_EQ(find(VK_F4, FVIRTKEY | FALT), kCmdExit);
  EXPECT_EQ(find(VK_F1, FVIRTKEY), kCmdContents);
  EXPECT_EQ(find(0xBB, FVIRTKEY | FCONTROL | FSHIFT), kCmdZoomIn);
  // Without FVIRTKEY the entry holds a character, not a virtual key code.
  EXPECT_EQ(find('/', FALT), kCmdAboutVeldran);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(keys[i].fVirt & FNOINVERT) << keys[i].cmd;
  DestroyAcceleratorTable(table);
}

// The names keep the numbers the menus have always carried, since key
// bindings, partners' menus and the pop-up table are written against them;
// each name also sits on the item with its text.
TEST(CommandNames, KeepTheirNumbersAndSitOnTheirItems) {
  const char* menus[] = {"VELDRAN",
                         MAKEINTRESOURCEA(kMenuPointPopup),
                         MAKEINTRESOURCEA(kMenuScalePopup),
                         MAKEINTRESOURCEA(kMenuReferencePopup),
                         MAKEINTRESOURCEA(kMenuMarkedPointPopup),
                         MAKEINTRESOURCEA(kMenuMessagePopup),
                         MAKEINTRESOURCEA(kMenuDodoDar),
                         "MOVES",
                         "GRAPHICS"};
  std::vector<HMENU> loaded;
  for (const char* name : menus) {
    HMENU menu = LoadMenuA(Program(), name);
    ASSERT_TRUE(menu);
    loaded.push_back(menu);
  }
  // The menus are asked in the order they were loaded and the first one with the command gives the
  // text. If none has it the result is empty, which matches no row of the table.
  auto textOf = [&](int command) {
    char text[128] = "";
    for (HMENU menu : loaded)
      if (GetMenuStringA(menu, (UINT)command, text, sizeof text, MF_BYCOMMAND) > 0) break;
    return std::string(text);
  };
  // Each row ties three things together: the constant, its number and the item's text. Changing
  // the constant fails the first comparison below even if the resource changed along with it,
  // since the menu script uses the same names.
  const struct {
    int name, number;
    const char* text;
  } items[] = {
      {kCmdSaveAsPicture, 101, "&Save as Picture..."},
      {kCmdPrintSetup, 103, "Print Set&up..."},
      {kCmdPrint, 104, "&Print...\tCtrl+P"},
      {kCmdImport, 106, "&Import..."},
      {kCmdExport, 107, "&Export..."},
      {kCmdCompactMapFiles, 109, "&Compact Map Files"},
      {kCmdPreferences, 111, "Pre&ferences..."},
      {kCmdAdministrator, 112, "&Administrator..."},
      {kCmdExit, 114, "E&xit\tCtrl+Q"},
      {kCmdUndo, 201, "&Undo\tCtrl+Z"},
      {kCmdCut, 203, "Cu&t\tCtrl+X"},
      {kCmdCopy, 204, "&Copy\tCtrl+C"},
      {kCmdPaste, 205, "&Paste\tCtrl+V"},
      {kCmdClear, 206, "Cl&ear"},
      {kCmdInsertPictureObject, 208, "&Insert Picture Object..."},
      {kCmdMakeNewPolygon, 210, "Make New Pol&ygon..."},
      {kCmdMakeNewPolyline, 211, "Make New Poly&line"},
      {kCmdPolylinePolygon, 212, "P&olyline <-> Polygon"},
      {kCmdGoToView, 301, "&Go to View...\tCtrl+R"},
      {kCmdGoToPreviousView, 302, "Go to &Previous View"},
      {kCmdSetScale, 303, "Set Sc&ale...\tCtrl+;"},
      {kCmdGoToLatLong, 304, "G&o to Lat/Long...\tCtrl+A"},
      {kCmdCenterOnFocusPoint, 305, "&Center on Focus Point\tCtrl+T"},
      {kCmdSaveCurrentView, 307, "&Save Current View...\tCtrl+U"},
      {kCmdEditViews, 308, "&Edit Views..."},
      {kCmdEntryView, 309, "E&ntry View..."},
      {kCmdRedraw, 318, "Re&draw\tCtrl+D"},
      {kCmdSearch, 401, "&Search...\tCtrl+F"},
      {kCmdShowSearchCollection, 402, "Show Search &Collection\tCtrl+G"},
      {kCmdCopyToSearchCollection, 403, "Co&py to Search Collection\tCtrl+Y"},
      {kCmdLayerList, 405, "&Layer List...\tCtrl+L"},
      {kCmdMapList, 406, "&Map List...\tCtrl+M"},
      {kCmdObjectSettings, 501, "Object &Settings...\tCtrl+B"},
      {kCmdSegmentSettings, 502, "Se&gment Settings...\tCtrl+E"},
      {kCmdMoveObjectsToLayer, 505, "Move Objects to &Layer..."},
      {kCmdMoveObjectsToMap, 506, "Move Objects to &Map..."},
      {kCmdAboutSharing, 601, "About &Sharing..."},
      {kCmdContents, 701, "&Contents\tF1"},
      {kCmdSearchForHelpOn, 702, "&Search for Help On..."},
      {kCmdHowToUseHelp, 703, "&How to Use Help"},
      {kCmdAboutVeldran, 705, "&About VELDRAN..."},
      {kCmdRecoverDeletedObjects, 901, "Recover Deleted Objects From Layer..."},
      {kCmdLayerObjFileToText, 903, "Layer .OBJ File to Text..."},
      {kCmdLayerObjFileToNewLayer, 904, "Layer .OBJ File to new layer..."},
      {kCmdAddSm2FilesToMap, 906, "Add .SM2 Files to Map..."},
      {kCmdColorFirst, 1001, "Black"},
      {kCmdColorOther, 1017, "Other..."},
      {kCmdLineStyleSolid, 1028, "Solid"},
      {kCmdLineStyleNone, 1029, "None"},
      {kCmdLineStyleMedium, 1030, "Medium"},
      {kCmdLineStyleThick, 1031, "Thick"},
      {kCmdLineStyleHeavy, 1032, "Heavy"},
      {kCmdLineStyleDotted, 1033, "Dotted"},
      {kCmdLineStyleDashDotDot, 1034, "Dash Dot Dot"},
      {kCmdLineStyleDashDot, 1035, "Dash Dot"},
      {kCmdLineStyleDashed, 1036, "Dashed"},
      {kCmdLineStyleRailroad, 1037, "Railroad"},
      {kCmdFillPatternFirst, 1038, "Pattern 1"},
      {kCmdFillPatternLast, 1047, "Pattern 10"},
      {kCmdSymbolFirst, 2048, "Symbol 0"},
      {kCmdSymbolLast, 2303, "Symbol 255"},
      {kCmdMoveTop, 16101, "&Top\tCtrl+T"},
      {kCmdMoveUp, 16102, "&Up\tCtrl+U"},
      {kCmdMoveDown, 16103, "&Down\tCtrl+D"},
      {kCmdMoveBottom, 16104, "&Bottom\tCtrl+B"},
      {kCmdMoveIntoGroup, 16106, "&Into Group...\tCtrl+I"},
      {kCmdMoveOutOfGroup, 16107, "&Out of Group\tCtrl+O"},
      {kCmdPointCopyCoordinates, 20001, "&Copy Coordinates"},
      {kCmdPointCoordinateFormat, 20003, "Coordinate &Format..."},
      {kCmdPointCenterOnFocusPoint, 20005, "Cen&ter on Focus Point"},
      {kCmdPointMarkFocusPoint, 20006, "&Mark Focus Point"},
      {kCmdPointGoToLatLong, 20007, "Go to &Lat/Long..."},
      {kCmdPointMarkVertex, 20009, "Mark &Vertex"},
      {kCmdPointMoveVertexToMarkedPoint, 20010, "Move Vertex to Marked &Point"},
      {kCmdPointInsertVertexAtFocusPoint, 20011, "&Insert Vertex at Focus Point"},
      {kCmdPointDeleteVertex, 20012, "&Delete Vertex"},
      {kCmdScaleCopyScale, 20101, "&Copy Scale"},
      {kCmdScaleFormat, 20103, "Scale &Format..."},
      {kCmdScaleZoomIn, 20105, "Zoom &In"},
      {kCmdScaleZoomOut, 20106, "Zoom &Out"},
      {kCmdScaleSetScale, 20108, "&Set Scale..."},
      {kCmdReferenceCopyName, 20201, "&Copy Name"},
      {kCmdMarkedPointCopyCoordinates, 20301, "Copy C&oordinates"},
      {kCmdMarkedPointCoordinateFormat, 20303, "Coordinate &Format..."},
      {kCmdMarkedPointMarkFocusPoint, 20305, "&Mark Focus Point"},
      {kCmdMarkedPointCenterOnMarkedPoint, 20306, "&Center on Marked Point"},
      {kCmdMarkedPointDistanceToFocusPoint, 20307, "&Distance to Focus Point"},
      {kCmdMarkedPointRescaleToMarkedAndFocusPts, 20308, "&Rescale to Marked && Focus Pts"},
      {kCmdMarkedPointClearMarkedPoint, 20309, "C&lear Marked Point"},
      {kCmdMarkedPointMoveVertexToMarkedPoint, 20310, "Move Vertex to Marked &Point"},
      {kCmdMessageCopyText, 20401, "Copy &Text"},
      {kCmdMessageCopyObjectCoordinates, 20402, "Copy Object C&oordinates"},
      {kCmdMessageCopyObjectRecord, 20403, "Copy Object &Record"},
      {kCmdMessageObjectSettings, 20405, "Object &Settings..."},
      {kCmdMessageSegmentSettings, 20406, "Se&gment Settings..."},
      {kCmdMarkFocusPoint, 23001, "&Mark Focus Point"},
      {kCmdCenterOnMarkedPoint, 23002, "&Center on Marked Point"},
      {kCmdDistanceToFocusPoint, 23003, "&Distance to Focus Point"},
      {kCmdRescaleToMarkedAndFocusPts, 23004, "&Rescale to Marked && Focus Pts"},
      {kCmdClearMarkedPoint, 23005, "C&lear Marked Point"},
      {kCmdMarkVertex, 23301, "&Mark Vertex"},
      {kCmdMoveVertexToMarkedPoint, 23302, "Move Vertex to Marked &Point"},
      {kCmdInsertVertexAtFocusPoint, 23303, "&Insert Vertex at Focus Point\tCtrl+H"},
      {kCmdDeleteVertex, 23304, "&Delete Vertex\tCtrl+J"},
      {kCmdReferenceViewSet, 23401, "&Set..."},
      {kCmdReferenceViewShow, 23402, "Sho&w"},
      {kCmdLegendSettings, 23501, "&Settings..."},
      {kCmdLegendShow, 23502, "Sho&w"},
      {kCmdScaleBarSettings, 23601, "&Settings..."},
      {kCmdScaleBarShow, 23602, "Sho&w"},
      {kCmdTimeStampSettings, 23701, "&Settings..."},
      {kCmdTimeStampShow, 23702, "Sho&w"},
      {kCmdLatLongGridSettings, 23801, "&Settings..."},
      {kCmdLatLongGridShow, 23802, "Sho&w"},
  };
  for (const auto& item : items) {
    EXPECT_EQ(item.name, item.number) << item.text;
    // Looked up by the constant, so this catches a command that has moved to an item with another
    // text.
    EXPECT_EQ(textOf(item.name), item.text) << item.number;
  }
  // Numbers with no item of their own: keys, the dispatcher's ranges and the boxes' submenus.
  const struct {
    int name, number;
  } others[] = {{kCmdZoomIn, 320},
                {kCmdZoomOut, 321},
                {kCmdExportBna, 908},
                {kCmdConnectTwoPolylines, 909},
                {kCmdLineThicknessFirst, 1022},
                {kCmdLineThicknessLast, 1027},
                {kCmdPartnerItemFirst, 10000},
                {kCmdPartnerItemLast, 19999},
                {kMenuPointPopup, 200},
                {kMenuMessagePopup, 204},
                {kMenuDodoDar, 900},
                {kMenuReferenceView, 311},
                {kMenuLatLongGrid, 315},
                {kBitmapPopupMark, 150},
                {kBitmapToolNormal, 1500},
                {kBitmapToolPressed, 1600},
                {kBitmapToolCurrent, 1700},
                {kCursorTool, 1000},
                {kCursorOpenHand, 1001},
                {kCursorCrosshair, 1005},
                {kCursorClosedHand, 2001}};
  // These have no menu text to compare, so the number alone is held fixed.
  for (const auto& other : others) EXPECT_EQ(other.name, other.number);
  for (HMENU menu : loaded) DestroyMenu(menu);
}

TEST(ProgramArt, IconCursorsAndBitmapsLoadAtTheirSizes) {
  EXPECT_TRUE(LoadIconA(Program(), "VELDRAN"));
  // The twelve tool cursors are numbered without gaps from 1000 to 1011. The closed hand, 2001,
  // lies outside that run and is loaded on its own.
  for (int tool = 0; tool < 12; ++tool)
    EXPECT_TRUE(LoadCursorA(Program(), MAKEINTRESOURCEA(kCursorTool + tool))) << tool;
  EXPECT_TRUE(LoadCursorA(Program(), MAKEINTRESOURCEA(kCursorClosedHand)));
  // Each state of the tool buttons has its own run of twelve, such as 1600 to 1611 for the pressed
  // ones, so the tool's index is the same offset in all three.
  for (int base : {kBitmapToolNormal, kBitmapToolPressed, kBitmapToolCurrent}) {
    for (int tool = 0; tool < 12; ++tool) {
      HBITMAP b = LoadBitmapA(Program(), MAKEINTRESOURCEA(base + tool));
      ASSERT_TRUE(b) << base + tool;
      BITMAP info;
      GetObjectA(b, sizeof info, &info);
      EXPECT_EQ(info.bmWidth, 32);
      EXPECT_EQ(info.bmHeight, 31);
      // A bitmap from LoadBitmapA belongs to the caller, unlike the icon and cursors above, which
      // are shared and must not be destroyed.
      DeleteObject(b);
    }
  }
  EXPECT_TRUE(LoadBitmapA(Program(), MAKEINTRESOURCEA(128)));
}

// Fonts installed in the Wine prefix by the build.
int CALLBACK NoteFound(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM found) {
  *(int*)found = (type & TRUETYPE_FONTTYPE) && font->lfCharSet == SYMBOL_CHARSET ? 1 : 2;
  // Zero ends the enumeration, so the first font reported under the face decides: 1 for a TrueType
  // symbol font, 2 for anything else.
  return 0;
}

TEST(SymbolFonts, BothFacesAreInstalledTrueTypeSymbolFonts) {
  HDC dc = GetDC(nullptr);
  for (const char* face : {"ZAVIDAVU", "VELDRANP"}) {
    // Stays 0 if the callback never runs, which tells a missing font from one of the wrong kind.
    int found = 0;
    EnumFontFamiliesA(dc, face, NoteFound, (LPARAM)&found);
    EXPECT_EQ(found, 1) << face << " (2: found but not a TrueType symbol font)";
  }
  ReleaseDC(nullptr, dc);
}

TEST(SymbolFonts, EachByteDrawsItsGlyphAndTwoTwentyIsSolid) {
  DrawingCanvas canvas(40, 40);
  ASSERT_TRUE(canvas.ok());
  // A negative height asks for characters of 32 pixels without the leading. Antialiasing is off so
  // that a pixel is either drawn or not and the counts below mean something.
  HFONT font = CreateFontA(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, DEFAULT_PITCH, "ZAVIDAVU");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  // CreateFontA succeeds even when the face is missing and Windows then picks another, so the face
  // actually selected is read back.
  char face[64] = "";
  GetTextFaceA(canvas.dc(), sizeof face, face);
  EXPECT_STREQ(face, "ZAVIDAVU");
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The bounds are loose on purpose, out of the canvas's 1,600 pixels: they tell a blank, a letter
  // and a solid block apart without fixing the exact shapes. The space must draw nothing at all.
  const struct {
    unsigned char code;
    int minDrawn, maxDrawn;
  } cases[] = {{' ', 0, 0}, {220, 700, 1600}, {'A', 50, 700}, {255, 20, 900}};
  for (const auto& c : cases) {
    canvas.Clear(RGB(255, 255, 255));
    char text[2] = {(char)c.code, 0};
    TextOutA(canvas.dc(), 4, 4, text, 1);
    int drawn = canvas.CountDrawn();
    EXPECT_GE(drawn, c.minDrawn) << (int)c.code;
    EXPECT_LE(drawn, c.maxDrawn) << (int)c.code;
  }
  // The backing square fills its middle.
  canvas.Clear(RGB(255, 255, 255));
  const char backing[2] = {(char)220, 0};
  TextOutA(canvas.dc(), 4, 4, backing, 1);
  // The area is 8 pixels wide and 2 high, right and bottom not included, and a bar separates the
  // rows. It lies inside the 32-pixel character drawn at (4, 4), where a solid glyph has no gaps.
  EXPECT_EQ(canvas.Rows(16, 16, 24, 18), "########|########");
  // The font has to be out of the device context before it can be deleted.
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

}  // namespace
