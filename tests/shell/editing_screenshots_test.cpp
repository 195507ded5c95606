// The editing dialogs as real windows on Xvfb, for editing_screenshot.sh:
// each test opens its dialog, says so in a file and keeps it on screen
// until the script has taken its picture. The scale ranges test waits with
// a bar under the mouse that xdotool then drags. Skipped without the
// script's folder (VELDRAN_EDITING_ON_SCREEN).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/view.h"
#include "resources/resource.h"
#include "shell/choosers/move_to_layer_dialog.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/choosers/pick_layer_dialog.h"
#include "shell/editing/polygon_commands.h"
#include "shell/editing/polygon_geometry.h"
#include "shell/editing/segment_settings_dialog.h"
#include "shell/layers/scale_ranges.h"
#include "store/records/object_vertex_edit.h"
#include "street_editing_fixture.h"

namespace {

constexpr i32 kX = 100000000, kY = 50000000;

std::string Folder() {
  const char* folder = getenv("VELDRAN_EDITING_ON_SCREEN");
  return folder ? folder : "";
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    Pump();
    Sleep(20);
  }
}

// Puts the dialog at (60, 40) on top and lets it paint.
void PlaceForPicture(HWND dialog) {
  SetWindowPos(dialog, HWND_TOP, 60, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
  PumpFor(800);
}

// Writes NAME.ready (holding the text) and keeps the dialog answering until
// NAME.taken appears, at most 60 seconds.
void HoldForPicture(HWND dialog, const char* name, const std::string& text = "") {
  PlaceForPicture(dialog);
  std::string base = Folder() + "\\" + name;
  FILE* f = fopen((base + ".ready").c_str(), "w");
  if (f) {
    fputs(text.c_str(), f);
    fclose(f);
  }
  DWORD end = GetTickCount() + 60000;
  while (!Exists(base + ".taken") && GetTickCount() < end) PumpFor(20);
}

class EditingOnScreen : public StreetEditingTest {
 protected:
  void SetUp() override {
    StreetEditingTest::SetUp();
    if (Folder().empty()) GTEST_SKIP() << "runs on Xvfb through editing_screenshot.sh";
    ResetNewPolygonChoices();
  }
  // 5000/5001 read-only (a locked layer), 5002/5003 editable; 5000 and
  // 5002 for a street running north, the others east.
  void ShowSegment(bool locked, bool northward, i16 dialog, const char* name) {
    std::vector<Pt> pts = northward ? std::vector<Pt>{{kX, kY, true}, {kX, kY + 10000}, {kX, kY + 20000}}
                                    : std::vector<Pt>{{kX, kY, true}, {kX + 10000, kY}, {kX + 20000, kY}};
    ObjectRef r = Street(locked ? locked_ : roads_, pts);
    Select({r});
    SetFocusPoint(WPoint{(pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2});
    AlertScript script;
    script.Dialog(dialog).Call([name](HWND d) { HoldForPicture(d, name); }).Click(kSegmentSettingsCancel);
    EXPECT_EQ(EditSegmentSettings(), 0);
    EXPECT_EQ(script.dialogs.size(), 1u) << dialog;
  }
};

TEST_F(EditingOnScreen, PickLayer4001) {
  AlertScript script;
  script.Dialog(kPickLayerDialog).Call([](HWND d) { HoldForPicture(d, "4001"); }).Click(kPickLayerCancel);
  i32 layer = 0;
  EXPECT_EQ(PickLayerDialog(&layer), -1);
}

TEST_F(EditingOnScreen, MoveToLayer4002) {
  Select({MakeRect(alpha_, roads_, {kX, kY}, {kX + 10000, kY + 10000})});
  AlertScript script;
  script.Dialog(kMoveToLayerDialog).Call([](HWND d) { HoldForPicture(d, "4002"); }).Click(kMoveToLayerCancel);
  EXPECT_EQ(MoveToLayerDialog(-1, false), -1);
}

TEST_F(EditingOnScreen, MoveToMap4003) {
  Select({MakeRect(alpha_, roads_, {kX, kY}, {kX + 10000, kY + 10000})});
  AlertScript script;
  script.Dialog(kMoveToMapDialog).Call([](HWND d) { HoldForPicture(d, "4003"); }).Click(kMoveToMapCancel);
  EXPECT_EQ(MoveToMapDialog(-1, true, false, false, nullptr, "Move Selected Objects to Map..."), -1);
}

TEST_F(EditingOnScreen, SegmentSettings5000) { ShowSegment(true, true, kSegmentSettingsDialog, "5000"); }
TEST_F(EditingOnScreen, SegmentSettings5001) { ShowSegment(true, false, kSegmentSettingsNorthSouth, "5001"); }
TEST_F(EditingOnScreen, SegmentSettings5002) { ShowSegment(false, true, kSegmentSettingsEditDialog, "5002"); }

TEST_F(EditingOnScreen, Envelope6300) {
  Select({Make(alpha_, roads_, kObjectPolyline, {{kX, kY, true}, {kX + 10000, kY}}, "line")});
  AlertScript script;
  script.Dialog(kEnvelopeDialog).Call([](HWND d) { HoldForPicture(d, "6300"); }).Click(kEnvelopeCancel);
  EXPECT_EQ(MakeNewPolygon(), 0);
}

TEST_F(EditingOnScreen, Combination6400) {
  Select({MakeRect(alpha_, roads_, {kX, kY}, {kX + 10000, kY + 10000}),
          MakeRect(alpha_, places_, {kX + 5000, kY + 5000}, {kX + 15000, kY + 15000})});
  AlertScript script;
  script.Dialog(kCombinationDialog).Call([](HWND d) { HoldForPicture(d, "6400"); }).Click(kCombinationCancel);
  EXPECT_EQ(MakeNewPolygon(), 0);
}

// The Show Names bar (23) waits under the mouse: the ready file gives its
// screen point and how far down to drag it (towards the zoomed-in end);
// the script presses there, drags, photographs the outline and releases.
TEST_F(EditingOnScreen, ScaleRangesDrag900) {
  LayerRecord roads = *LayerAt(LayerIDToIndex(roads_));
  roads.lowScale = 2000;
  roads.highScale = 4096000;
  roads.nameScale = 128000;
  roads.dotScale = 1024000;
  SetScaleRangesLayer(roads);
  AlertScript script;
  script.Dialog(kScaleRangesDialog)
      .Call([](HWND d) {
        PlaceForPicture(d);
        RECT bar, bottom;
        GetWindowRect(GetDlgItem(d, kScaleRangesNamesBar), &bar);
        GetWindowRect(GetDlgItem(d, kScaleRangesBottomTick), &bottom);
        long x = (bar.left + bar.right) / 2, y = (bar.top + bar.bottom) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%ld %ld 0 %ld\n", x, y, (bottom.top - y) / 2);
        HoldForPicture(d, "900", text);
      })
      .Click(kScaleRangesOK);
  EXPECT_EQ(ScaleRangesDialog(0), 1);
  if (getenv("VELDRAN_EDITING_DRAGGED")) EXPECT_LT(ScaleRangesLayer.nameScale, 128000) << "dragged towards 1:500";
}

}  // namespace
