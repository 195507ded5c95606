// What an on-screen test (Wine's x11 driver on Xvfb) asserts of the window
// it keeps up for its script's picture: the title, the controls that must
// be there with their texts, and pixels of the client area. Each pixel
// checked is also printed with its place on the screen,
//   screen probe PICTURE NAME X Y #RRGGBB
// so that the script finds the same colour there in the picture it takes
// (check_screen_probes in xvfb_prefix.sh).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "support/window_picture.h"
#include "toolbox/dialogs/vlist.h"

// A control of a dialog; text null when its text is not asked about.
struct ShownItem {
  int id;
  const char* text;
};

inline std::string WindowTitle(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The window is up, visible, titled so, and each item is there, visible
// and holding its text.
inline void ExpectWindowShows(HWND window, const char* title, std::initializer_list<ShownItem> items) {
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
  if (title) {
    EXPECT_EQ(WindowTitle(window), title);
  }
  for (const ShownItem& item : items) {
    HWND control = GetDlgItem(window, item.id);
    EXPECT_NE(control, nullptr) << "item " << item.id;
    if (!control) continue;
    EXPECT_TRUE(IsWindowVisible(control)) << "item " << item.id;
    if (item.text) {
      EXPECT_EQ(WindowTitle(control), item.text) << "item " << item.id;
    }
  }
}

// 0x00RRGGBB of a COLORREF, as WindowPicture holds its pixels.
inline DWORD PictureColour(COLORREF c) { return (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c); }

// Prints the pixel (client coordinates of the window the picture was
// taken of) for the script's picture named `picture`.
inline void ReportScreenProbe(const char* picture, const char* name, HWND window, const WindowPicture& shot, int x,
                              int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  printf("screen probe %s %s %ld %ld #%06lX\n", picture, name, (long)p.x, (long)p.y, (unsigned long)shot.At(x, y));
  fflush(stdout);
}

// The pixel at (the window's client point) has the colour; reported for
// the script either way.
inline void ExpectScreenPixel(const char* picture, const char* name, HWND window, const WindowPicture& shot, POINT at,
                              COLORREF colour) {
  const int x = at.x, y = at.y;
  EXPECT_EQ(shot.At(x, y), PictureColour(colour)) << name << " at (" << x << ", " << y << ")";
  ReportScreenProbe(picture, name, window, shot, x, y);
}

// The first pixel of the band (rows top to bottom, each scanned from left
// to right, the right and bottom edges outside) whose colour passes; false
// when none does.
template <typename Test>
bool FindPixel(const WindowPicture& shot, const RECT& band, Test test, POINT* found) {
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x)
      if (test(shot.At(x, y))) {
        *found = POINT{x, y};
        return true;
      }
  return false;
}

inline int Brightness(DWORD p) { return (int)((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)); }

// A list's rows as drawn on screen: the selected row lit in the highlight
// colour with text of another colour on it, and a plain row with dark
// window text on the window colour. Returns the list's picture.
inline WindowPicture ExpectListRowsShown(const char* picture, HWND dialog, int listItem, int plainRow) {
  HWND window = GetDlgItem(dialog, listItem);
  VListRec* list = window ? VLFromWindow(window) : nullptr;
  EXPECT_NE(list, nullptr) << "list " << listItem;
  if (!list) return WindowPicture();
  WindowPicture shot = TakeWindowPicture(window);
  auto band = [&](int row, int* y0, int* y1) {
    *y0 = list->rect.top + (row - list->firstRow) * list->rowHeight;
    *y1 = *y0 + list->rowHeight;
  };
  const int left = list->rect.left + 1, right = list->rect.right - 1;
  int y0, y1;
  const int selected = list->selectedRow;
  EXPECT_GE(selected, list->firstRow) << "a row is selected and in view";
  if (selected >= list->firstRow) {
    band(selected, &y0, &y1);
    const DWORD lit = PictureColour(GetSysColor(COLOR_HIGHLIGHT));
    int litPixels = 0;
    POINT first = {-1, -1}, text = {-1, -1};
    for (int y = y0; y < y1; ++y)
      for (int x = left; x < right; ++x) {
        if (shot.At(x, y) != lit) continue;
        if (!litPixels++) first = POINT{x, y};
      }
    EXPECT_GT(litPixels, list->rowHeight * 20) << "the selected row is lit";
    if (first.x >= 0) {
      ReportScreenProbe(picture, "selected-row", window, shot, first.x, first.y);
      // Its text: pixels of another colour inside the lit part.
      FindPixel(
          shot, RECT{first.x, y0 + 1, right, y1 - 1}, [&](DWORD p) { return p != lit; }, &text);
      EXPECT_GE(text.x, 0) << "the selected row has its text";
      if (text.x >= 0) ReportScreenProbe(picture, "selected-text", window, shot, text.x, text.y);
    }
  }
  band(plainRow, &y0, &y1);
  POINT dark = {-1, -1};
  FindPixel(
      shot, RECT{left, y0, right, y1}, [](DWORD p) { return Brightness(p) < 3 * 0x60; }, &dark);
  EXPECT_GE(dark.x, 0) << "row " << plainRow << " has dark text";
  if (dark.x >= 0) ReportScreenProbe(picture, "plain-text", window, shot, dark.x, dark.y);
  // Most of a plain row is the window colour.
  const DWORD paper = PictureColour(GetSysColor(COLOR_WINDOW));
  int paperPixels = 0, all = 0;
  POINT some = {-1, -1};
  for (int y = y0; y < y1; ++y)
    for (int x = left; x < right; ++x, ++all)
      if (shot.At(x, y) == paper && !paperPixels++) some = POINT{x, y};
  EXPECT_GT(paperPixels, all / 2) << "row " << plainRow << " is on the window colour";
  if (some.x >= 0) ReportScreenProbe(picture, "plain-paper", window, shot, some.x, some.y);
  return shot;
}
