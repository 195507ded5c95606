// Edit > Insert Picture Object... in the running program over the sample
// map, photographed as a user sees it: the question of which map takes the
// picture, Object Settings on the new picture object, and the picture
// drawn on the map once the idle step has shown it. Only the Xvfb run
// (insert_picture_screenshots in CTest, through startup_screenshot.sh)
// gives the test a file to write; under the null driver it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/objects/insert_picture.h"
#include "shell/objects/picture_file_choice.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "support/piped_program.h"
#include "tests/render/picture_fixtures.h"
#include "support/window_picture.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/dialogs/standard_file.h"

namespace {

constexpr int kPictureW = 240, kPictureH = 160;
const COLORREF kFrameColour = RGB(200, 30, 150), kInnerColour = RGB(30, 60, 200);

struct InsertRun {
  std::string base;  // the picture path without ".bmp"
  std::vector<std::string> saved;
  bool inserted = false, shot = false, copied = false;
  POINT middle = {}, inner = {};  // screen points of the drawn picture
  WindowPicture onMap;
} gRun;

// A 24-bit bitmap: a frame of one colour around a block of another.
std::string FramedBmp() {
  std::vector<uint8_t> b = SolidBmpBytes(kPictureW, kPictureH, kFrameColour);
  int row = (kPictureW * 3 + 3) & ~3;
  for (int y = kPictureH / 4; y < kPictureH * 3 / 4; ++y)
    for (int x = kPictureW / 4; x < kPictureW * 3 / 4; ++x) {
      size_t at = 54 + (size_t)y * row + (size_t)x * 3;
      b[at] = GetBValue(kInnerColour);
      b[at + 1] = GetGValue(kInnerColour);
      b[at + 2] = GetRValue(kInnerColour);
    }
  return std::string(b.begin(), b.end());
}

WindowPicture Photograph(const char* what) { return SaveScreenPicture(gRun.base, what, &gRun.saved); }
void PhotographDialog(HWND dialog, const char* what) { SaveDialogScreenPicture(dialog, gRun.base, what, &gRun.saved); }

// In the running program: a view over the middle of the country with the
// focus in its middle, an unlocked layer, then Edit > Insert Picture Object....
void CALLBACK PrepareAndInsert(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetWindowPos(MainWindow, HWND_TOP, 0, 0, 1024, 740, SWP_SHOWWINDOW);
  i32 states = LayerIDToIndex(LayerNameToID("States"));
  ASSERT_GE(states, 0);
  EditLayerAt(states)->lockState = kLockOwnUnlocked;
  EditSettings().LastEditLayerID = LayerAt(states)->layerID;
  EditSettings().EditPermission = 1;
  WRect view;
  SetWRect(&view, 180000000 - 105000000, 90000000 + 33000000, 180000000 - 90000000, 90000000 + 43000000);
  SetViewWRect(view, 1, 1, 0);
  SetFocusPoint(WPoint{view.xMin / 2 + view.xMax / 2, view.yMin / 2 + view.yMax / 2});
  PumpMessagesFor(1500);
  PostMessageA(MainWindow, WM_COMMAND, kCmdInsertPictureObject, 0);
}

// Once the idle step has selected and shown the new object: the map with
// the picture on it, then the program is closed.
void CALLBACK PhotographWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  if (!gRun.inserted || !SelectionList || CountSelectedObjects() == 0) return;
  KillTimer(nullptr, id);
  PumpMessagesFor(2500);  // the map redrawn with the picture
  const ObjectRef ref = *(const ObjectRef*)*SelectionList;
  i32 mi, fi;
  WRect r = {};
  if (AllocateSpaceForFile(ref.mapID, ref.layerID, kObjFileType, 1024, &mi, &fi) == 0)
    FSGetObjectWorldRect(CurrentObjFile(), ref.position, &r);
  char folder[MAX_PATH + 2] = "";
  i32 map = MapIDToIndex(ref.mapID);
  if (map >= 0 && GetDirectoryFromID(MapAt(map)->folder, folder))
    gRun.copied = GetFileAttributesA((std::string(folder) + "survey.bmp").c_str()) != INVALID_FILE_ATTRIBUTES;
  Rect screen = WorldToScreenRect(r);
  // A point in the frame, halfway between the edge and the inner block, and the block's middle.
  gRun.middle = {(screen.left + screen.right) / 2, screen.top + (screen.bottom - screen.top) / 8};
  gRun.inner = {(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
  ClientToScreen(MainWindow, &gRun.middle);
  ClientToScreen(MainWindow, &gRun.inner);
  gRun.onMap = Photograph("on-map");
  gRun.shot = true;
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ADD_FAILURE() << "the run did not show the inserted picture";
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

COLORREF ToColorRef(DWORD pixel) { return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF); }

class InsertPictureScreens : public StartUp {};

TEST_F(InsertPictureScreens, QuestionSettingsAndThePictureOnTheSampleMap) {
  const char* path = getenv("VELDRAN_SCREENSHOT");
  if (!path || !*path) GTEST_SKIP() << "runs on Xvfb through startup_screenshot.sh";
  std::string sample = BuiltSampleFolder();
  if (GetFileAttributesA((sample + "USA\\NAME.MAP").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "the build has not written the sample map at " << sample;
  CopyTree(sample, folder_);
  CreateDirectoryA((folder_ + "PICS").c_str(), nullptr);
  WriteFile("PICS\\survey.bmp", FramedBmp());
  partners_.closeAfterHola = false;
  gRun = InsertRun();
  gRun.base = path;
  if (gRun.base.size() > 4 && gRun.base.substr(gRun.base.size() - 4) == ".bmp") gRun.base.resize(gRun.base.size() - 4);

  AlertScript script;
  script.Dialog(kInsertPictureDialog)
      .Call([](HWND d) { PhotographDialog(d, "question"); })
      .Click(kInsertPictureUseExistingMap);
  i16 fileTemplate =
      (i16)(kChoosePictureTemplate + (UsesExplorerForm(kChoosePictureTemplate) ? kExplorerTemplateOffset : 0));
  script.ChooseFile(fileTemplate, folder_ + "PICS\\survey.bmp");
  script.Dialog(kPictureSettingsDialog)
      .Call([](HWND d) { PhotographDialog(d, "object-settings"); })
      .Call([](HWND) { gRun.inserted = true; })
      .Click(kObjectSettingsOK);
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  SetTimer(nullptr, 0, 2500, PrepareAndInsert);
  SetTimer(nullptr, 0, 500, PhotographWhenShown);
  SetTimer(nullptr, 0, 120000, GiveUp);
  EXPECT_EQ(Run(""), 0);

  EXPECT_TRUE(gRun.shot);
  EXPECT_EQ(gRun.saved.size(), 3u);
  for (const std::string& s : gRun.saved) std::printf("picture: %s\n", s.c_str());
  for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "alert: " << b.text;
  EXPECT_TRUE(gRun.copied) << "copied into the map's folder";
  EXPECT_EQ(ToColorRef(gRun.onMap.At(gRun.middle.x, gRun.middle.y)), kFrameColour);
  EXPECT_EQ(ToColorRef(gRun.onMap.At(gRun.inner.x, gRun.inner.y)), kInnerColour);
}

}  // namespace
