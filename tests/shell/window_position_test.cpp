/*
 * Checks how a stored window position, the desktop rectangle and the Ctrl state decide between a
 * placed and a maximised window. A table covers usable, off-screen and unreadable values, and a
 * second test formats a rectangle and feeds the text back through the same choice.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/window_position.h"

namespace {

TEST(WindowPlacement, StoredRectanglesOnAndOffTheDesktop) {
  // With this desktop, a left edge of 2000 or a top of 900 lies wholly outside, and the whole
  // desktop is the rectangle expected back.
  RECT desk = {0, 0, 1024, 768};
  struct Case {
    const char* stored;
    i32 ctrl;
    WindowPlacementChoice choice;
    RECT rect;
  } cases[] = {
      {"10, 20, 810, 620", 0, kPlaceAtRect, {10, 20, 810, 620}},
      {"10, 20, 810, 620", 1, kPlaceMaximised, {}},                 // Ctrl held
      {"2000, 20, 2800, 620", 0, kPlaceAtRect, {0, 0, 1024, 768}},  // a monitor no longer there
      {"10, 900, 810, 1500", 0, kPlaceAtRect, {0, 0, 1024, 768}},
      {"-1, 20, 800, 620", 0, kPlaceMaximised, {}},  // one pixel left of the desktop
      {"10, 20, 810", 0, kPlaceMaximised, {}},       // garbled
      {"ten, twenty", 0, kPlaceMaximised, {}},
      {"300, 20, 10, 620", 0, kPlaceMaximised, {}},  // no area
      {nullptr, 0, kPlaceMaximised, {}},
  };
  for (const Case& c : cases) {
    RECT out = {};
    EXPECT_EQ(ChooseWindowPlacement(c.stored, desk, c.ctrl, &out), c.choice) << (c.stored ? c.stored : "none");
    // The rectangle is compared only when the window is placed, since the maximised cases expect
    // nothing of it.
    if (c.choice == kPlaceAtRect) {
      EXPECT_EQ(out.left, c.rect.left) << c.stored;
      EXPECT_EQ(out.top, c.rect.top) << c.stored;
      EXPECT_EQ(out.right, c.rect.right) << c.stored;
      EXPECT_EQ(out.bottom, c.rect.bottom) << c.stored;
    }
  }
}

TEST(WindowPlacement, FormattedValueReadsBack) {
  char value[100];
  FormatWindowPosition(RECT{10, 20, 810, 620}, value, sizeof value);
  EXPECT_EQ(std::string(value), "10, 20, 810, 620");
  RECT out = {};
  EXPECT_EQ(ChooseWindowPlacement(value, RECT{0, 0, 1024, 768}, 0, &out), kPlaceAtRect);
  EXPECT_EQ(out.right, 810);
}

}  // namespace
