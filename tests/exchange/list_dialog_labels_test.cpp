// The push buttons of the search collection, intersections and address
// dialogs, made from the program's own templates and measured in their own
// font at the screen's 96 dpi: each label is shown whole, none clipped at
// the button's edges.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "toolbox/dialogs/vlist.h"

namespace {

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// What a button shows of its text: "&&" is an ampersand, a lone "&" only
// underlines the letter after it.
std::string ShownLabel(const char* text) {
  std::string shown;
  for (const char* p = text; *p; ++p) {
    if (*p == '&' && p[1] == '&') {
      shown += '&';
      ++p;
    } else if (*p != '&') {
      shown += *p;
    }
  }
  return shown;
}

struct Button {
  int id;
  std::string label;
  int room;   // pixels inside the button's frame
  int width;  // pixels the label takes
};

BOOL CALLBACK CollectPushButton(HWND item, LPARAM data) {
  char cls[32] = "";
  GetClassNameA(item, cls, sizeof cls);
  LONG type = GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK;
  if (lstrcmpiA(cls, "Button") != 0 || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)) return TRUE;
  if (!IsWindowVisible(item)) return TRUE;
  char text[128] = "";
  GetWindowTextA(item, text, sizeof text);
  Button b = {GetDlgCtrlID(item), ShownLabel(text), 0, 0};
  RECT client;
  GetClientRect(item, &client);
  // The frame and the focus rectangle take three pixels on either side.
  b.room = client.right - client.left - 6;
  HDC dc = GetDC(item);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(item, WM_GETFONT, 0, 0));
  SIZE size = {};
  GetTextExtentPoint32A(dc, b.label.c_str(), (int)b.label.size(), &size);
  SelectObject(dc, old);
  ReleaseDC(item, dc);
  b.width = size.cx;
  reinterpret_cast<std::vector<Button>*>(data)->push_back(b);
  return TRUE;
}

TEST(StreetListDialogs, EveryButtonShowsItsWholeLabel) {
  ASSERT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), 96);
  RegisterToolboxClasses();
  const struct {
    int dialog;
    int buttons;  // visible push buttons
  } kCases[] = {{kSearchCollectionDialog, 9}, {kIntersectionsDialog, 3}, {kAddressDialog, 3}};
  for (const auto& c : kCases) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.dialog), nullptr, QuietDialog, 0);
    ASSERT_TRUE(dialog) << "dialog " << c.dialog;
    ShowWindow(dialog, SW_SHOWNA);
    std::vector<Button> buttons;
    EnumChildWindows(dialog, CollectPushButton, reinterpret_cast<LPARAM>(&buttons));
    EXPECT_EQ((int)buttons.size(), c.buttons) << "dialog " << c.dialog;
    for (const Button& b : buttons)
      EXPECT_LE(b.width, b.room) << "dialog " << c.dialog << ", button " << b.id << " \"" << b.label << "\"";
    DestroyWindow(dialog);
  }
}

}  // namespace
