// Texts of dialogs made from the program's own templates, measured in the
// dialog's font at the screen's 96 dpi against the places the templates
// give them: nothing is clipped, and nothing lies over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/layers/scale_ranges.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/window_classes.h"
#include "toolbox/text/resource_strings.h"

namespace {

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One dialog of the program, made and never shown.
class TemplateDialog {
 public:
  explicit TemplateDialog(const char* name, DLGPROC procedure = QuietDialog) {
    // The greeting's procedure loads its picture from the program's module.
    SetProgramInstance(GetModuleHandleA(nullptr));
    RegisterWindowClasses(GetModuleHandleA(nullptr));
    RegisterRangeGraphicsClasses();
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), name, nullptr, procedure, 0);
  }
  ~TemplateDialog() {
    if (dialog_) DestroyWindow(dialog_);
  }
  HWND get() const { return dialog_; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The item's rectangle in the dialog's client coordinates.
  RECT Place(int id) const {
    RECT r = {};
    HWND item = Item(id);
    if (!item) return r;
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, dialog_, (POINT*)&r, 2);
    return r;
  }
  // Each line of the text in the item's own font.
  std::vector<SIZE> Measure(int id, const std::string& text) const {
    std::vector<SIZE> lines;
    HWND item = Item(id);
    HDC dc = GetDC(item);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(item, WM_GETFONT, 0, 0));
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      SIZE size = {};
      GetTextExtentPoint32A(dc, text.c_str() + start, (int)(end - start), &size);
      lines.push_back(size);
      start = end + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(item, dc);
    return lines;
  }

 private:
  HWND dialog_ = nullptr;
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool OverlapAcross(const RECT& a, const RECT& b) { return a.left < b.right && b.left < a.right; }

TEST(DialogTexts, ShareCheckBoxOfTheViewNameDialogsShowsItsWholeText) {
  ASSERT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), 96);
  for (const char* name : {MAKEINTRESOURCEA(2700), MAKEINTRESOURCEA(2701)}) {
    TemplateDialog d(name);
    ASSERT_TRUE(d.get());
    char text[128] = "";
    GetDlgItemTextA(d.get(), 8, text, sizeof text);
    EXPECT_STREQ(text, "share view with other users");
    SIZE size = d.Measure(8, text)[0];
    RECT box = d.Place(8);
    // The check mark and its gap come before the text.
    int textRoom = Width(box) - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    EXPECT_LE(size.cx, textRoom) << (intptr_t)name;
    EXPECT_LE(size.cy, Height(box)) << (intptr_t)name;
    // Nothing else of the dialog lies over it.
    for (int other : {1, 3, 4, 5, 6, 7}) {
      RECT o = d.Place(other), meet;
      EXPECT_FALSE(IntersectRect(&meet, &box, &o)) << "item " << other;
    }
  }
}

TEST(DialogTexts, CurrentScaleOfTheScaleRangesFitsBesideTheAxis) {
  TemplateDialog d(MAKEINTRESOURCEA(900));
  ASSERT_TRUE(d.get());
  char label[256];
  GetMessageString(kMsgCurrentScale, label);  // "current scale:\n"
  RECT place = d.Place(8);
  for (const char* scale : {"1 in = 126.26 mi", "1 in = 4,137.43 mi", "1:262,144,000", "1 cm = 2,621.44 km"}) {
    std::string text = std::string(label) + scale;
    std::vector<SIZE> lines = d.Measure(8, text);
    int height = 0;
    for (const SIZE& line : lines) {
      EXPECT_LE(line.cx, Width(place)) << scale;
      height += line.cy;
    }
    EXPECT_LE(height, Height(place)) << scale;
  }
  // The text moves up and down with the current scale; across, it keeps
  // clear of the arrow, the scale line, the axis and its ticks and bars.
  for (int other : {14, 16, 17, 20, 23, 26, 29, 30, 49}) EXPECT_FALSE(OverlapAcross(place, d.Place(other))) << other;
}

TEST(DialogTexts, GreetingShowsItsWholePictureWithTheLinesOnTheSky) {
  // The greeting's own procedure: it fits the dialog to the picture.
  TemplateDialog d("Greet", GreetDlgProc);
  ASSERT_TRUE(d.get());
  HWND splash = d.Item(kGreetSplash);
  ASSERT_TRUE(splash);
  RECT client;
  GetClientRect(splash, &client);
  HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
  ASSERT_TRUE(picture);
  BITMAP info;
  GetObjectA(picture, sizeof info, &info);
  HDC screen = GetDC(nullptr);
  HDC pictureDC = CreateCompatibleDC(screen);
  HGDIOBJ oldPicture = SelectObject(pictureDC, picture);
  HDC textDC = CreateCompatibleDC(screen);
  HFONT font = CreateGreetingFont();
  HGDIOBJ oldFont = SelectObject(textDC, font);
  TEXTMETRICA metrics;
  GetTextMetricsA(textDC, &metrics);
  POINT origin = GreetingPictureOrigin(client);
  // Nothing of the picture is cut and no strip of the control is left bare.
  EXPECT_EQ(origin.x, client.left);
  EXPECT_EQ(origin.y, client.top);
  EXPECT_EQ(client.right - client.left, info.bmWidth);
  EXPECT_EQ(client.bottom - client.top, info.bmHeight);
  RECT ok = d.Place(kGreetOK), splashPlace = d.Place(kGreetSplash);
  RECT okInside;
  IntersectRect(&okInside, &ok, &splashPlace);
  EXPECT_TRUE(EqualRect(&okInside, &ok)) << "OK lies outside the picture";
  int lines = 0;
  for (int i = 0; i < 16; ++i) {
    char line[256];
    GetIndStringQuiet(line, 128, (i16)i);
    if (!line[0]) continue;
    ++lines;
    SIZE size;
    GetTextExtentPoint32A(textDC, line, lstrlenA(line), &size);
    POINT at = GreetingLineOrigin(client, i);
    RECT text = {at.x, at.y - metrics.tmAscent, at.x + size.cx, at.y + metrics.tmDescent};
    RECT inside;
    IntersectRect(&inside, &text, &client);
    EXPECT_TRUE(EqualRect(&inside, &text)) << "line " << i << " \"" << line << "\" leaves the greeting";
    // Under the text only the sky's white.
    int covered = 0;
    for (int y = text.top; y < text.bottom; ++y)
      for (int x = text.left; x < text.right; ++x) {
        COLORREF c = GetPixel(pictureDC, x - origin.x, y - origin.y);
        if (c != RGB(255, 255, 255)) ++covered;
      }
    EXPECT_EQ(covered, 0) << "line " << i << " \"" << line << "\" lies over the picture";
  }
  EXPECT_GE(lines, 5);
  SelectObject(textDC, oldFont);
  DeleteObject(font);
  DeleteDC(textDC);
  SelectObject(pictureDC, oldPicture);
  DeleteDC(pictureDC);
  DeleteObject(picture);
  ReleaseDC(nullptr, screen);
}

// The OK button lies on the picture: what the picture paints must leave the
// button's place to the button, or the greeting has no OK to see.
TEST(DialogTexts, TheGreetingsPictureNeverPaintsOverItsOKButton) {
  TemplateDialog d("Greet", GreetDlgProc);
  ASSERT_TRUE(d.get());
  ShowWindow(d.get(), SW_SHOWNA);
  HWND splash = d.Item(kGreetSplash), ok = d.Item(kGreetOK);
  ASSERT_TRUE(splash && ok);
  RECT button;
  GetWindowRect(ok, &button);
  MapWindowPoints(nullptr, splash, (POINT*)&button, 2);
  RECT picture;
  GetClientRect(splash, &picture);
  RECT both;
  ASSERT_TRUE(IntersectRect(&both, &button, &picture)) << "OK is not on the picture";
  // The picture's own DC, as its paint gets it: the button's points are not in it.
  HDC dc = GetDC(splash);
  int reached = 0;
  for (int y = both.top; y < both.bottom; y += 2)
    for (int x = both.left; x < both.right; x += 2) reached += PtVisible(dc, x, y) ? 1 : 0;
  // Beside the button the picture paints as ever.
  EXPECT_TRUE(PtVisible(dc, picture.left + 20, picture.top + 20));
  ReleaseDC(splash, dc);
  EXPECT_EQ(reached, 0) << "the picture paints over the OK button";
  ShowWindow(d.get(), SW_HIDE);
}

}  // namespace
