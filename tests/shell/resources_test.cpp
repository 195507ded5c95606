#include <gtest/gtest.h>

#include <string>

#include "support/drawing_canvas.h"

namespace {

HINSTANCE Program() { return GetModuleHandleA(nullptr); }

std::string ItemText(HMENU menu, UINT position) {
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
  HMENU view = GetSubMenu(bar, 2), objects = GetSubMenu(bar, 4);
  // View's box submenus are items 11-15 (1-based), each with its two commands.
  const int boxFirst[] = {23401, 23501, 23601, 23701, 23801};
  for (int i = 0; i < 5; ++i) {
    HMENU box = GetSubMenu(view, 10 + i);
    ASSERT_TRUE(box) << i;
    EXPECT_EQ(GetMenuItemID(box, 0), (UINT)boxFirst[i]);
    EXPECT_EQ(GetMenuItemID(box, 1), (UINT)boxFirst[i] + 1);
  }
  EXPECT_EQ(GetMenuItemID(GetSubMenu(objects, 2), 0), 23301u) << "Vertex";
  const struct {
    int position, first, count;
  } graphics[] = {{7, 1001, 17}, {8, 1028, 10}, {9, 1038, 10}, {10, 2048, 256}};
  for (const auto& g : graphics) {
    HMENU sub = GetSubMenu(objects, g.position);
    ASSERT_TRUE(sub) << g.position;
    ASSERT_EQ(GetMenuItemCount(sub), g.count) << g.position;
    EXPECT_EQ(GetMenuItemID(sub, 0), (UINT)g.first);
    EXPECT_EQ(GetMenuItemID(sub, g.count - 1), (UINT)(g.first + g.count - 1));
  }
  // Every command of the menus is present once.
  for (UINT command : {101u, 103u, 104u, 106u, 107u, 109u, 111u, 112u, 114u, 201u, 203u, 204u,   205u,  206u, 208u,
                       210u, 211u, 212u, 301u, 302u, 303u, 304u, 305u, 307u, 308u, 309u, 318u,   401u,  402u, 403u,
                       405u, 406u, 501u, 502u, 505u, 506u, 601u, 701u, 702u, 703u, 705u, 23001u, 23005u}) {
    char text[64];
    EXPECT_GT(GetMenuStringA(bar, command, text, sizeof text, MF_BYCOMMAND), 0) << command;
  }
  DestroyMenu(bar);
}

TEST(MainMenu, ViewsItemsReadAsTheViewsDialogsNameThem) {
  HMENU bar = LoadMenuA(Program(), "VELDRAN");
  ASSERT_TRUE(bar);
  const struct {
    UINT command;
    const char* text;
  } items[] = {{301, "&Go to View...\tCtrl+R"},
               {307, "&Save Current View...\tCtrl+U"},
               {308, "&Edit Views..."},
               {309, "E&ntry View..."}};
  for (const auto& item : items) {
    char text[64] = "";
    GetMenuStringA(bar, item.command, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, item.text) << item.command;
  }
  DestroyMenu(bar);
}

TEST(MainMenu, AcceleratorsReachTheirCommands) {
  HACCEL table = LoadAcceleratorsA(Program(), "VELDRAN");
  ASSERT_TRUE(table);
  ACCEL keys[64];
  int n = CopyAcceleratorTableA(table, keys, 64);
  EXPECT_EQ(n, 30);
  auto find = [&](WORD key, BYTE flags) -> int {
    for (int i = 0; i < n; ++i)
      if (keys[i].key == key && (keys[i].fVirt & ~FNOINVERT) == flags) return keys[i].cmd;
    return -1;
  };
  EXPECT_EQ(find('Q', FVIRTKEY | FCONTROL), 114);
  EXPECT_EQ(find(VK_F4, FVIRTKEY | FALT), 114);
  EXPECT_EQ(find(VK_F1, FVIRTKEY), 701);
  EXPECT_EQ(find(0xBB, FVIRTKEY | FCONTROL | FSHIFT), 320);
  EXPECT_EQ(find('/', FALT), 705);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(keys[i].fVirt & FNOINVERT) << keys[i].cmd;
  DestroyAcceleratorTable(table);
}

TEST(ProgramArt, IconCursorsAndBitmapsLoadAtTheirSizes) {
  EXPECT_TRUE(LoadIconA(Program(), "VELDRAN"));
  for (int n : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 2001})
    EXPECT_TRUE(LoadCursorA(Program(), MAKEINTRESOURCEA(n))) << n;
  for (int base : {1500, 1600, 1700}) {
    for (int tool = 0; tool < 12; ++tool) {
      HBITMAP b = LoadBitmapA(Program(), MAKEINTRESOURCEA(base + tool));
      ASSERT_TRUE(b) << base + tool;
      BITMAP info;
      GetObjectA(b, sizeof info, &info);
      EXPECT_EQ(info.bmWidth, 32);
      EXPECT_EQ(info.bmHeight, 31);
      DeleteObject(b);
    }
  }
  EXPECT_TRUE(LoadBitmapA(Program(), MAKEINTRESOURCEA(128)));
}

// Fonts installed in the Wine prefix by the build.
int CALLBACK NoteFound(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM found) {
  *(int*)found = (type & TRUETYPE_FONTTYPE) && font->lfCharSet == SYMBOL_CHARSET ? 1 : 2;
  return 0;
}

TEST(SymbolFonts, BothFacesAreInstalledTrueTypeSymbolFonts) {
  HDC dc = GetDC(nullptr);
  for (const char* face : {"ZAVIDAVU", "VELDRANP"}) {
    int found = 0;
    EnumFontFamiliesA(dc, face, NoteFound, (LPARAM)&found);
    EXPECT_EQ(found, 1) << face << " (2: found but not a TrueType symbol font)";
  }
  ReleaseDC(nullptr, dc);
}

TEST(SymbolFonts, EachByteDrawsItsGlyphAndTwoTwentyIsSolid) {
  DrawingCanvas canvas(40, 40);
  ASSERT_TRUE(canvas.ok());
  HFONT font = CreateFontA(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, DEFAULT_PITCH, "ZAVIDAVU");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  char face[64] = "";
  GetTextFaceA(canvas.dc(), sizeof face, face);
  EXPECT_STREQ(face, "ZAVIDAVU");
  SetBkMode(canvas.dc(), TRANSPARENT);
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
  EXPECT_EQ(canvas.Rows(16, 16, 24, 18), "########|########");
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

}  // namespace
