// A view test fixture: a fixed map rectangle and recording shell hooks, so
// that scale and conversions do not depend on the host's windows.
#pragma once
#include <gtest/gtest.h>

#include "render/display_settings.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "toolbox/drawing/draw_shapes.h"

// The hooks receive no pointer to the fixture, so what they answer and record is kept in statics,
// which the including .cpp file must define.
struct ViewTestState {
  static Rect mapRect;
  static int invalFlags;
  static int autoSelects;
  static int layouts;
  static int16_t legendChanges;
};

class ViewTest : public ::testing::Test {
 protected:
  static void MapRect(Rect* r) { *r = ViewTestState::mapRect; }
  static void AutoSelect() { ++ViewTestState::autoSelects; }
  // Keeps just the last call's flags; the -1 from SetUp shows that no call has come since.
  static void Inval(int32_t flags) { ViewTestState::invalFlags = flags; }
  static void Layout() { ++ViewTestState::layouts; }
  static int16_t Legend(int32_t, int32_t) { return ViewTestState::legendChanges; }

  void SetUp() override {
    ASSERT_EQ(GetScreenDPI(), 96) << "the expected figures are for a 96-dpi screen";
    SetMapRect(20, 40, 520, 840);  // 800 x 500 pixels
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    hooks.autoSelectReferenceView = &AutoSelect;
    hooks.invalMapAndBoxes = &Inval;
    hooks.layoutChildWindows = &Layout;
    hooks.legendChangesWithScale = &Legend;
    InstallViewShellHooks(&hooks);
    // Statics outlive a test, so the records start afresh for each one.
    ViewTestState::invalFlags = -1;
    ViewTestState::autoSelects = 0;
    ViewTestState::layouts = 0;
    ViewTestState::legendChanges = 0;
    // A fixed scale left set would override the one computed from the view and map heights.
    SetFixedScale(kNoFixedScale);
    SetDistanceUnit(5);
    SetScaleDisplayMode(1);
  }
  void TearDown() override {
    InstallViewShellHooks(nullptr);
    SetFixedScale(kNoFixedScale);
    SetDistanceUnit(5);
    SetScaleDisplayMode(1);
  }
  // The order is top, left, bottom, right, so (20, 40, 520, 840) is 500 pixels high and 800 wide.
  static void SetMapRect(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    ViewTestState::mapRect.top = top;
    ViewTestState::mapRect.left = left;
    ViewTestState::mapRect.bottom = bottom;
    ViewTestState::mapRect.right = right;
  }
};
