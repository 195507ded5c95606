/*
 * Checks the lookup between font combo positions and font numbers in both directions, and the
 * shortening of a text to the room between two dialog items. The font calls take no window, so the
 * fake dialog must be the active one, while the column call is given its window and item ids.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "render/column_text.h"
#include "render/font_combo.h"
#include "toolbox/drawing/draw_text.h"
#include "support/drawing_canvas.h"

namespace {

// A window standing in for a dialog: the font combo box (item 25) and two
// column headers 100 pixels apart.
class FakeDialog {
 public:
  FakeDialog() {
    window_ = CreateWindowExA(0, "STATIC", "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    combo_ = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 100, window_,
                             (HMENU)(INT_PTR)kFontComboItem, GetModuleHandleA(nullptr), nullptr);
    // Without CBS_SORT the faces keep this order, which the item numbers in the test depend on.
    for (const char* face : {"Arial", "Courier New", "Times New Roman", "Modern"}) {
      SendMessageA(combo_, CB_ADDSTRING, 0, (LPARAM)face);
    }
    CreateWindowExA(0, "STATIC", "a", WS_CHILD | WS_VISIBLE, 10, 50, 20, 20, window_, (HMENU)101, nullptr, nullptr);
    CreateWindowExA(0, "STATIC", "b", WS_CHILD | WS_VISIBLE, 110, 50, 20, 20, window_, (HMENU)102, nullptr, nullptr);
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
  }
  ~FakeDialog() { DestroyWindow(window_); }
  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
  HWND combo_ = nullptr;
};

TEST(DialogHelpers, FontComboItemsAndTheirFontNumbers) {
  FakeDialog dialog;
  // Without activation the font lookups would not reach this combo box, so the test stops here.
  ASSERT_EQ(GetActiveWindow(), dialog.window());
  EXPECT_EQ(GetFontComboItem(1), 0) << "a face without a font number";
  EXPECT_EQ(GetFontComboItem(2), 4);
  EXPECT_EQ(GetFontComboItem(3), 20);
  EXPECT_EQ(GetFontComboItem(4), 21);
  // Items count from 1 and there are four, so 9 is out of range and gives 0.
  EXPECT_EQ(GetFontComboItem(9), 0);
  EXPECT_EQ(FindFontComboItem(21), 4);
  EXPECT_EQ(FindFontComboItem(20), 3);
  EXPECT_EQ(FindFontComboItem(23), 0);
}

TEST(DialogHelpers, ColumnTextsFitTheRoomBetweenTwoItems) {
  FakeDialog dialog;
  DrawingCanvas canvas(10, 10);
  char text[128] = "A rather long layer name that cannot fit in one column";
  FitTextToColumn(dialog.window(), 101, 102, text);
  // The headers' left edges are 100 pixels apart, at 10 and 110; the text must stay 2 pixels short
  // of that.
  EXPECT_LE(QDTextWidth(text), 98);
  EXPECT_NE(strstr(text, "..."), nullptr);
  char shortText[32] = "Roads";
  FitTextToColumn(dialog.window(), 101, 102, shortText);
  EXPECT_STREQ(shortText, "Roads");
}

}  // namespace
