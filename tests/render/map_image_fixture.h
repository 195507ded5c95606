// A hidden main window with the drawing fixture's map rect, so tests draw
// into the main offscreen image as the paint routine does and read it back.
#pragma once
#include "drawing_fixture.h"
#include "render/partner_draw_codes.h"
#include "render/overlays.h"
#include "toolbox/glue/shell_hooks.h"

class MapImageTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kCanvasW, kCanvasH, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    SetMainWindow(window_);
  }
  void TearDown() override {
    DisposeMapImages();
    InstallSelectionWalk(nullptr);
    InstallLayerControlSlotLookup(nullptr);
    SetMainWindow(nullptr);
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    DrawingTest::TearDown();
  }

  // Draws the current view into the main image, as the paint routine does.
  i32 Paint() {
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    DrawFlags flags = {};
    return DrawMap(window_, DrawingTestState::mapRect, CurrentView, flags);
  }
  // The main image's pixels.
  void Snapshot(DrawingCanvas& canvas) {
    canvas.Clear(RGB(0, 255, 0));
    Point tl = {0, 0}, br = {kCanvasH, kCanvasW};
    CopyOffscreen(&MapImages.main, canvas.dc(), tl, br, tl, br);
  }

  HWND window_ = nullptr;
};
