// What an edit or a selection change leaves for the next paint: the store's
// changes reach the map window through the hooks start-up installs, so the
// offscreen image is out of date, the window holds the object's area to
// paint, and the paint handler (the one WM_PAINT runs) draws it again with
// the change. Probes read the offscreen image, the DIB the window shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/store_redraw_hooks.h"
#include "render/drawing_fixture.h"
#include "shell/main_window.h"
#include "shell/window_classes.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "store/edits/object_create.h"
#include "store/edits/selection_edits.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/records/object_id.h"
#include "store/tables/layer_lock.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "support/alert_script.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

class MapRedraw : public DrawingTest {
 protected:
  static constexpr i16 kLeft = 40, kTop = 20;
  void SetUp() override {
    DrawingTest::SetUp();
    // The shell's map area lies 40 pixels right of the client's edge and
    // between two 20-pixel bars: the canvas' 400 x 300 pixels exactly.
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kCanvasW + kLeft, kCanvasH + 2 * kTop,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    NoteMainWindow(window_);
    SetMainWindow(window_);
    QDSetRect(&DrawingTestState::mapRect, kLeft, kTop, kLeft + kCanvasW, kTop + kCanvasH);
    ASSERT_TRUE(QDEqualRect(GetMapRect(), DrawingTestState::mapRect));
    SetMapDrawingEnabled(1);
    SetBatchMode(0);
    MakeMap({{"Things"}});
    things_ = Layer("Things");
    EditLayerAt(LayerIDToIndex(things_))->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    InstallStoreRedrawHooks();
    FlushBufferedFiles();
  }
  void TearDown() override {
    RemoveStoreRedrawHooks();
    SetUndoNothing();
    DisposeUndoList();
    DisposeObjectLists();
    DisposeMapImages();
    SetMapDrawingEnabled(0);
    NoteMainWindow(nullptr);
    SetMainWindow(nullptr);
    QDSetPort(nullptr);
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    DrawingTest::TearDown();
  }

  // The object as the Object Settings dialog and the tools make one.
  ObjectRef MakeBox(int left, int top, int right, int bottom, i16 colour) {
    ObjectParams p = {};
    p.mapID = map_;
    p.layerID = things_;
    p.type = kObjectRect;
    p.prefix = "";
    p.name = "box";
    NewObjectID(&p.id);
    p.graphics = Graphics(colour, 1, 1, 1);
    p.digitizationScale = 24000;
    p.rect = PixelWRect(left, top, right, bottom);
    i32 position = -1;
    p.outPosition = &position;
    EXPECT_EQ(CreateObject(p), 0);
    ObjectRef r;
    return *MakeObjectRef(&r, map_, things_, position);
  }

  static i32 Current() {
    i32 current = 0;
    GetMapImage(nullptr, &current);
    return current;
  }
  // True when the window has the canvas pixel among what it must paint.
  bool WaitsForPaint(int h, int v) const {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int kind = GetUpdateRgn(window_, region, FALSE);
    bool in = kind != ERROR && kind != NULLREGION && PtInRegion(region, h + kLeft, v + kTop);
    DeleteObject(region);
    return in;
  }
  // What WM_PAINT does.
  static void Paint() {
    FlushBufferedFiles();
    PaintMainWindow();
  }
  // The offscreen image as the window gets it.
  static void Snapshot(DrawingCanvas& canvas) {
    canvas.Clear(RGB(0, 255, 0));
    Point from = {kTop, kLeft}, to = {kTop + kCanvasH, kLeft + kCanvasW};
    Point tl = {0, 0}, br = {kCanvasH, kCanvasW};
    CopyOffscreen(&MapImages.main, canvas.dc(), from, to, tl, br);
  }
  static COLORREF ImagePixel(int h, int v) {
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    Snapshot(canvas);
    return canvas.At(h, v);
  }
  // The image pixels of the rectangle, for telling what a step changed.
  static std::vector<COLORREF> ImagePixels(int left, int top, int right, int bottom) {
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    Snapshot(canvas);
    std::vector<COLORREF> out;
    for (int v = top; v < bottom; ++v)
      for (int h = left; h < right; ++h) out.push_back(canvas.At(h, v));
    return out;
  }

  HWND window_ = nullptr;
  i32 things_ = 0;
};

TEST_F(MapRedraw, EachEditLeavesTheChangedAreaForTheNextPaintWhichShowsIt) {
  AlertScript script;
  Paint();
  ASSERT_EQ(Current(), 1);
  const COLORREF background = ImagePixel(100, 100);
  ASSERT_FALSE(IsColour(background, kRed));

  ObjectRef box = MakeBox(90, 90, 110, 110, kRed);
  struct Step {
    const char* what;
    void (*edit)(const ObjectRef&);
    i16 colour;  // the colour the next paint shows in the middle of the box, 0 the background
  } steps[] = {
      {"a new object", [](const ObjectRef&) {}, kRed},
      {"a colour change",
       [](const ObjectRef& r) {
         RemoveAllSelectedObjects();
         AddSelectedObject(r.mapID, r.layerID, r.position);
         ASSERT_EQ(ModifySelectedObjects(kEditColour, ColorIndexToNum(kBlue)), 0);
       },
       kBlue},
      {"its undo", [](const ObjectRef&) { ASSERT_EQ(Undo(), 0); }, kRed},
      {"a deletion",
       [](const ObjectRef& r) {
         RemoveAllSelectedObjects();
         AddSelectedObject(r.mapID, r.layerID, r.position);
         ASSERT_EQ(DeleteSelectedObjects2(), 0);
       },
       0},
      {"its undo", [](const ObjectRef&) { ASSERT_EQ(Undo(), 0); }, kRed},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.edit) s.edit(box);
    RemoveAllSelectedObjects();
    EXPECT_EQ(Current(), 0) << "the image must be drawn again";
    EXPECT_TRUE(WaitsForPaint(100, 100)) << "the window must paint the object's area";
    Paint();
    EXPECT_EQ(Current(), 1);
    EXPECT_FALSE(WaitsForPaint(100, 100));
    COLORREF seen = ImagePixel(100, 100);
    if (s.colour)
      EXPECT_TRUE(IsColour(seen, s.colour)) << std::hex << seen;
    else
      EXPECT_EQ(seen, background) << std::hex << seen;
  }
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(MapRedraw, SelectingDrawsTheTagsAtOnceAndDeselectingTakesThemAway) {
  AlertScript script;
  ObjectRef box = MakeBox(90, 90, 110, 110, kRed);
  Paint();
  ASSERT_EQ(Current(), 1);
  const std::vector<COLORREF> plain = ImagePixels(80, 80, 120, 120);
  auto changed = [&] {
    std::vector<COLORREF> now = ImagePixels(80, 80, 120, 120);
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != plain[i];
    return n;
  };
  AddSelectedObject(box.mapID, box.layerID, box.position);
  EXPECT_GT(changed(), 0) << "the tags are drawn into the image";
  EXPECT_EQ(Current(), 1) << "tags need no new drawing of the map";
  RemoveAllSelectedObjects();
  EXPECT_EQ(changed(), 0) << "the tags are gone again";
  AddSelectedObject(box.mapID, box.layerID, box.position);
  RemoveSelectedObject(box.mapID, box.layerID, box.position, 1);
  EXPECT_EQ(changed(), 0) << "one deselected object loses its tags";
}

TEST_F(MapRedraw, APaintOfPartOfTheWindowAfterADialogClosesShowsTheTagsAgain) {
  AlertScript script;
  ObjectRef box = MakeBox(90, 90, 110, 110, kRed);
  Paint();
  const std::vector<COLORREF> plain = ImagePixels(80, 80, 120, 120);
  AddSelectedObject(box.mapID, box.layerID, box.position);
  const std::vector<COLORREF> tagged = ImagePixels(80, 80, 120, 120);
  ASSERT_NE(tagged, plain);
  // The part a dialog uncovered: half the box, its right-hand tags outside.
  RECT uncovered = {kLeft + 80, kTop + 80, kLeft + 100, kTop + 120};
  InvalidateRect(window_, &uncovered, TRUE);
  Paint();
  EXPECT_TRUE(ImagePixels(80, 80, 120, 120) == tagged) << "the paint took the tags out of the image";
  HDC dc = GetDC(window_);
  int differ = 0;
  for (int v = 80; v < 120; ++v)
    for (int h = 80; h < 100; ++h) differ += GetPixel(dc, h + kLeft, v + kTop) != tagged[(v - 80) * 40 + (h - 80)];
  ReleaseDC(window_, dc);
  EXPECT_EQ(differ, 0) << "the uncovered part of the window does not show the tagged image";
}

}  // namespace
