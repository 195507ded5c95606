// Shows the Preferences dialog on each of its six pages for
// preferences_screenshot.sh, which photographs the screen whenever a page
// says it is ready. Skipped unless the script runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/boxes/box_frame.h"
#include "render/picture_fixtures.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/preferences/preferences_tabs.h"
#include "shell/window_classes.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/drawing_canvas.h"
#include "support/map_tree.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// Opens the real dialog and steps it through its pages with scripted clicks. The test first
// prepares layers, settings and a legend picture, then queues a click and a check for each page;
// the queue runs while PreferencesDialog is open. Each check compares the visible items and the
// tabs' screen pixels with the bitmap resources before the page is photographed.
class PreferencesScreenshot : public MapTreeTest {};

// How many pixels of the tab on screen differ from the bitmap ANDed onto
// the box colour along its bottom, the black line excepted; -1 without it.
int TabDifferences(const WindowPicture& shot, i16 bitmapNumber) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapNumber));
  // Callers ask for exactly 0 differences, so a missing resource fails the check instead of
  // passing as a match.
  if (!bitmap) return -1;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  DrawingCanvas canvas(info.bmWidth, info.bmHeight);
  HDC source = CreateCompatibleDC(canvas.dc());
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(canvas.dc(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
  // GDI may batch its calls; the copy has to be finished before its pixels are read.
  GdiFlush();
  const DWORD back = PictureColour(GetBoxBackColor());
  // The picture sits at the bottom of the tab's window, so row 0 of the bitmap is matched with
  // this row of the shot. It is negative when the window is shorter than the picture, and the loop
  // skips those rows.
  const int top = shot.height - kTabPictureHeight;
  int differences = 0;
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth && x < shot.width; ++x) {
      const int v = top + y;
      if (v < 0 || v >= shot.height || (v == shot.height - 2 && x >= kTabLineStart)) continue;
      // ANDing leaves black as black and turns white into the box colour, so the expected pixel is
      // worked out the same way here.
      differences += shot.At(x, v) != (back & PictureColour(GetPixel(canvas.dc(), x, y)));
    }
  return differences;
}

// What page `page` shows: its title, its own first item and not another
// page's, every tab with its bitmap (the page's own as the current one).
void ExpectPageShown(HWND dialog, i16 page) {
  // One telltale item for each page: the shown page's must be visible and the other five hidden,
  // which catches items left over from the page before.
  const struct {
    i16 page;
    ShownItem first;
  } pages[] = {{kPrefsBackgroundTab, {kPrefsBackgroundLabel, "Background color:"}},
               {kPrefsToolsTab, {kPrefsArrowBox, "Arrow Tool Selection"}},
               {kPrefsCoordinatesTab, {kPrefsFormatBox, "Coordinate format"}},
               {kPrefsScaleTab, {kPrefsScaleFormatBox, "Scale format"}},
               {kPrefsLegendTab, {kPrefsShowLegend, "show legend"}},
               {kPrefsStampTab, {kPrefsShowStamp, "show date/time stamp"}}};
  ExpectWindowShows(dialog, "Preferences", {{1, "OK"}, {3, "Cancel"}, {5, nullptr}});
  for (const auto& p : pages) {
    if (p.page == page) {
      ExpectWindowShows(dialog, nullptr, {p.first});
    } else {
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, p.first.id))) << "item " << p.first.id << " on page " << page;
    }
  }
  const std::string picture = "preferences-" + std::to_string(page);
  // A tab's number is at once its page number and its dialog item id, and its offset from the
  // first tab picks the bitmap in each of the three series.
  for (i16 tab = kPrefsBackgroundTab; tab <= kPrefsStampTab; ++tab) {
    HWND window = GetDlgItem(dialog, tab);
    ASSERT_TRUE(window && IsWindowVisible(window)) << "tab " << tab;
    WindowPicture shot = TakeWindowPicture(window);
    if (tab == page) {
      // Just clicked or drawn again since: either picture of the current tab.
      int now = TabDifferences(shot, (i16)(kPrefsBackgroundTabCurrentBitmap + tab - kPrefsBackgroundTab));
      int clicked = TabDifferences(shot, (i16)(kPrefsBackgroundTabClickedBitmap + tab - kPrefsBackgroundTab));
      EXPECT_TRUE(now == 0 || clicked == 0) << "tab " << tab << " shows its current bitmap: " << now << ", "
                                            << clicked << " pixels differ";
    } else {
      EXPECT_EQ(TabDifferences(shot, (i16)(kPrefsBackgroundTabBitmap + tab - kPrefsBackgroundTab)), 0)
          << "tab " << tab << " on page " << page;
    }
    POINT ink;
    // The search stops above the black base line at height - 2, so a dark pixel found belongs to
    // the tab's picture. Without one, no ink probe is reported.
    if (FindPixel(
            shot, RECT{0, shot.height - kTabPictureHeight, shot.width, shot.height - 3},
            [](DWORD p) { return Brightness(p) < 3 * 0x60; }, &ink)) {
      ReportScreenProbe(picture.c_str(), ("tab" + std::to_string(tab) + "-ink").c_str(), window, shot, ink.x, ink.y);
    }
    // The far right end of the base line: in a 90 by 36 tab this is (89, 34).
    ReportScreenProbe(picture.c_str(), ("tab" + std::to_string(tab) + "-line").c_str(), window, shot,
                      shot.width - 1, shot.height - 2);
  }
}

TEST_F(PreferencesScreenshot, EveryPageOnScreen) {
  const char* shots = getenv("VELDRAN_PREFS_SHOTS");
  if (!shots || !*shots) GTEST_SKIP() << "runs on Xvfb through preferences_screenshot.sh";
  const std::string folder = shots;
  WriteLayerList({{"Roads"}, {"Parks"}, {"Water"}, {"Railways"}});
  LoadTree();
  RegisterWindowClasses(GetModuleHandleA(nullptr));
  SetMainWindow(nullptr);
  WriteFile("legend.bmp", SolidBmpBytes(40, 30, RGB(0, 128, 128)));
  EditSettings().LegendShown = 1;
  EditSettings().GridShown = 1;
  EditSettings().ScaleBarShown = 1;
  EditSettings().TimeStampShown = 1;
  EditSettings().DateLineKind = 1;
  EditSettings().TimeLineKind = 2;
  SetPreferencesPage(kPrefsBackgroundTab);
  AlertScript script;
  DialogAnswers& steps = script.Dialog(kPreferencesDialog);
  // These steps are only queued here and run later, so page and folder are captured by value; a
  // reference to page would see the loop's final value.
  for (i16 page = kPrefsBackgroundTab; page <= kPrefsStampTab; ++page) {
    steps.Click(page).Call([folder, page](HWND dialog) {
      // Lets the paint messages of the click be handled before pixels are read.
      PumpFor(600);
      ExpectPageShown(dialog, page);
      Photograph(folder, "preferences-" + std::to_string(page));
    });
  }
  // Queued after the last page, so that the dialog closes and the call below returns.
  steps.Click(kPrefsCancel);
  PreferencesDialog();
}

}  // namespace
