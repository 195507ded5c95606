// A real drag in the real main window: xdotool presses, moves and releases
// the mouse button on a private Xvfb screen (startup_screenshot.sh), first
// with the slide tool, then with the measure tool. The tools poll the
// button while they track, so the test ends only when they saw the
// release; the picture shows the measure's line left in the message bar.
// Under the null driver there is no screen and it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/set_view.h"
#include "render/view.h"
#include "main_window_on_screen.h"
#include "shell/message_bar.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "support/piped_program.h"
#include "support/window_picture.h"

namespace {

// Tells the script where to drag: the screen point and the offset.
void AskForDrag(const std::string& file, POINT at, int dx, int dy) {
  std::string tmp = file + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  ASSERT_NE(f, nullptr) << tmp;
  fprintf(f, "%ld %ld %d %d\n", at.x, at.y, dx, dy);
  fclose(f);
  MoveFileExA(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Runs the message loop, as the program does, until done() or the time is up.
template <typename Done>
bool PumpUntil(Done done, DWORD milliseconds) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      SetLoopMessageRecord(&m);
      TranslateMessage(&m);
      DispatchMessageA(&m);
      SetLoopMessageRecord(nullptr);
    }
    Sleep(20);
  }
  return true;
}

TEST(MapDragScreenshot, RealDragsAreTrackedToTheirRelease) {
  const char* picture = getenv("VELDRAN_DRAG_SCREENSHOT");
  const char* ready = getenv("VELDRAN_DRAG_READY");
  if (!picture || !*picture || !ready || !*ready) GTEST_SKIP() << "runs on Xvfb through startup_screenshot.sh";
  SetSettingsDefaults(&EditSettings());
  MainWindowOnScreen window("vdrag");
  ASSERT_TRUE(window.made());
  LayoutChildWindows();
  WRect usa;
  SetWRect(&usa, 180000000 - 125000000, 90000000 + 24000000, 180000000 - 66000000, 90000000 + 50000000);
  SetViewWRect(usa, 1, 1, 0);
  PumpMessagesFor(1500);

  Rect map = GetMapRect();
  POINT centre = {(map.left + map.right) / 2, (map.top + map.bottom) / 2};
  ClientToScreen(MainWindow, &centre);

  // The slide: the view follows the map 100 pixels east and 50 south.
  EditSettings().CurrentTool = ToolSlide;
  RedrawToolPalette();
  WRect before = CurrentView;
  double unitsPerPixel = (double)((i64)before.xMax - before.xMin) / (map.right - map.left);
  AskForDrag(ready, centre, 100, 50);
  ASSERT_TRUE(PumpUntil([&] { return !EqualWRects(CurrentView, before); }, 60000)) << "the slide never ended";
  // The view keeps the map's aspect at its new latitude: compare centres.
  double dxCentre = ((double)before.xMin + before.xMax - CurrentView.xMin - CurrentView.xMax) / 2;
  double dyCentre = ((double)CurrentView.yMin + CurrentView.yMax - before.yMin - before.yMax) / 2;
  double vUnitsPerPixel = (double)((i64)before.yMax - before.yMin) / (map.bottom - map.top);
  EXPECT_NEAR(dxCentre, 100 * unitsPerPixel, 3 * unitsPerPixel);
  EXPECT_NEAR(dyCentre, 50 * vUnitsPerPixel, 3 * vUnitsPerPixel);

  // The measure: its line stays in the message bar after the release.
  EditSettings().CurrentTool = ToolMeasure;
  RedrawToolPalette();
  ForgetLastMessage();
  AskForDrag(std::string(ready) + ".2", centre, 120, 0);
  ASSERT_TRUE(PumpUntil([&] { return LastMessageText()[0] != 0 && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }, 60000))
      << "the measure never ended";
  PumpMessagesFor(1500);
  EXPECT_NE(std::string(LastMessageText()).find("radius = "), std::string::npos) << LastMessageText();
  EXPECT_NE(std::string(LastMessageText()).find(",    90\xB0"), std::string::npos) << LastMessageText();
  EXPECT_TRUE(SaveBitmapFile(TakeWindowPicture(nullptr), picture)) << picture;
}

}  // namespace
