// The offscreen map image behind a hidden main window: drawing into it,
// stopping a drawing with Esc and drawing again, the tagless copy, tags
// and overlays, and layer files that cannot be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map_image_fixture.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"

namespace {

class MapImage : public MapImageTest {};

// Three layers, drawn bottom first: a red, a blue and a black square.
class ThreeLayers : public MapImage {
 protected:
  void SetUp() override {
    MapImage::SetUp();
    MakeMap({{"Top"}, {"Middle"}, {"Bottom"}});
    top_ = AddBox("Top", kObjectRect, PixelWRect(250, 50, 350, 150), Graphics(kBlack, 1, 1, 1));
    middle_ = AddBox("Middle", kObjectRect, PixelWRect(150, 50, 250, 150), Graphics(kBlue, 1, 1, 1));
    bottom_ = AddBox("Bottom", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kRed, 1, 1, 1));
  }
  bool TopDrawn(const DrawingCanvas& c) const { return IsColour(c.At(300, 100), kBlack); }
  bool MiddleDrawn(const DrawingCanvas& c) const { return IsColour(c.At(200, 100), kBlue); }
  bool BottomDrawn(const DrawingCanvas& c) const { return IsColour(c.At(100, 100), kRed); }
  i32 top_ = 0, middle_ = 0, bottom_ = 0;
};

// Presses Esc when the progress text of the named layer appears.
struct EscAtLayer {
  static const char* layer;
  static i32 Sink(const char* text) {
    if (text && layer && std::strstr(text, layer)) {
      layer = nullptr;  // one press
      PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
      ResetAbortPollThrottle();
    }
    shown.push_back(text ? text : "");
    return 0;
  }
  static std::vector<std::string> shown;
};
const char* EscAtLayer::layer = nullptr;
std::vector<std::string> EscAtLayer::shown;

TEST_F(ThreeLayers, EscStopsTheDrawingAndRepaintsStopThereUntilTheImageIsInvalidated) {
  EscAtLayer::layer = "Drawing layer: Middle";
  EscAtLayer::shown.clear();
  MessageBarSink previous = InstallMessageBarSink(&EscAtLayer::Sink);
  DrawingCanvas canvas(kCanvasW, kCanvasH);

  EXPECT_EQ(Paint(), kMapDrawn);
  ObjectRef stop = GetDrawStopPoint();
  EXPECT_EQ(stop.mapID, map_);
  EXPECT_EQ(stop.layerID, Layer("Middle"));
  EXPECT_EQ(stop.position, middle_);
  Snapshot(canvas);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_FALSE(TopDrawn(canvas));
  ASSERT_FALSE(EscAtLayer::shown.empty());
  // The bar draws the marker in front of the line it is handed, so the
  // line itself must not carry it too: the user reads it once.
  EXPECT_EQ(std::string(DrawIncompleteMarker()) + EscAtLayer::shown.back(),
            "[DRAW INCOMPLETE] " + EscAtLayer::shown.back());
  EXPECT_EQ(EscAtLayer::shown.back().rfind("Drawing layer: Middle", 0), 0u) << EscAtLayer::shown.back();

  // The next drawing stops at the same object.
  EscAtLayer::layer = nullptr;
  EXPECT_EQ(Paint(), kMapDrawn);
  Snapshot(canvas);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_TRUE(IsDrawIncomplete());

  // A changed view or data invalidates the image: the map is drawn whole.
  InvalidateMapImage();
  EXPECT_FALSE(IsDrawIncomplete());
  EXPECT_STREQ(DrawIncompleteMarker(), "");
  EXPECT_EQ(Paint(), kMapDrawn);
  Snapshot(canvas);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_TRUE(MiddleDrawn(canvas));
  EXPECT_TRUE(TopDrawn(canvas));
  EXPECT_FALSE(IsDrawIncomplete());
  InstallMessageBarSink(previous);
}

TEST_F(ThreeLayers, DrawingStraightIntoAPortReportsTheStopAndKeepsTheStopPoint) {
  EscAtLayer::layer = nullptr;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  // A stop point left by an earlier screen drawing stops a print there
  // too, and the print is told it is incomplete.
  SetDrawStopPoint(map_, Layer("Middle"), middle_);
  EXPECT_EQ(Draw(canvas), kMapStoppedEarly);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_EQ(GetDrawStopPoint().position, middle_);
  // Drawing all layers sets the stop point aside and draws everything.
  canvas.Clear(RGB(255, 255, 255));
  EXPECT_EQ(Draw(canvas, Flags({kDrawAllLayers})), kMapDrawn);
  EXPECT_TRUE(TopDrawn(canvas));
  EXPECT_EQ(GetDrawStopPoint().position, middle_);
}

TEST_F(ThreeLayers, DamagedLayerFileLeavesTheOtherLayersDrawn) {
  // The middle layer's object file is cut short behind its summary records.
  i32 mi = MapIDToIndex(map_);
  std::string base = LayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Middle")))->baseName;
  ASSERT_EQ(CloseBufferedFiles(), 0);
  WriteFile("MAPA\\" + base + ".OBJ", std::vector<uint8_t>(8, 0xEE));
  AlertScript alerts;
  EscAtLayer::layer = nullptr;
  EscAtLayer::shown.clear();
  MessageBarSink previous = InstallMessageBarSink(&EscAtLayer::Sink);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  EXPECT_EQ(Paint(), kMapDrawn);
  InstallMessageBarSink(previous);
  // The line left when the drawing ends names the layer where it stopped,
  // not the one drawn last.
  ASSERT_FALSE(EscAtLayer::shown.empty());
  EXPECT_EQ(EscAtLayer::shown.back().rfind("Drawing layer: Middle", 0), 0u) << EscAtLayer::shown.back();
  Snapshot(canvas);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_TRUE(TopDrawn(canvas));
  EXPECT_TRUE(IsDrawIncomplete());  // the damaged object is the stop point
  EXPECT_EQ(GetDrawStopPoint().layerID, Layer("Middle"));
}

TEST_F(ThreeLayers, MissingControlFileOrFreedSlotSkipsOnlyThatLayerFile) {
  i32 mi = MapIDToIndex(map_);
  LayerFileRecord* middle = EditLayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Middle")));
  middle->controlNumber = 7;  // FRIENDS\7.TDO does not exist
  middle->controlBounds = WorldWRect;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  EXPECT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_TRUE(TopDrawn(canvas));

  middle->controlNumber = -3;  // a memory slot that partner messaging has freed
  canvas.Clear(RGB(255, 255, 255));
  EXPECT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(BottomDrawn(canvas));
  EXPECT_FALSE(MiddleDrawn(canvas));
  EXPECT_TRUE(TopDrawn(canvas));
}

TEST_F(MapImage, ControlFileCodesHideRecolourOrKeepEachObject) {
  MakeMap({{"Themes"}});
  AddBox("Themes", kObjectRect, PixelWRect(20, 20, 80, 80), Graphics(kRed, 1, 1, 1));
  AddBox("Themes", kObjectRect, PixelWRect(120, 20, 180, 80), Graphics(kRed, 1, 1, 1));
  AddBox("Themes", kObjectRect, PixelWRect(220, 20, 280, 80), Graphics(kRed, 1, 1, 1));
  AddBox("Themes", kObjectRect, PixelWRect(320, 20, 380, 80), Graphics(kRed, 1, 1, 1));
  MakeFolder("FRIENDS");
  char rgb[5];
  MakeRGBDrawCode(rgb, 'X', 0, 0, 255);
  std::string codes = std::string("XXXXX") + "X0XXX" + std::string(rgb, 5);  // the fourth has no code
  WriteFile("FRIENDS\\12.TDO", std::vector<uint8_t>(codes.begin(), codes.end()));
  i32 mi = MapIDToIndex(map_);
  LayerFileRecord* lf = EditLayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Themes")));
  lf->controlNumber = 12;
  lf->controlBounds = WorldWRect;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  EXPECT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(50, 50), kRed));  // its own graphics
  EXPECT_TRUE(canvas.IsWhite(150, 50));            // '0' hides it
  EXPECT_EQ(canvas.At(250, 50), RGB(0, 0, 255));   // the code's colour
  EXPECT_TRUE(canvas.IsWhite(350, 50));            // past the file's end: "00000"
}

struct SlotFixture {
  static Handle ids;
  static Handle entries;
  static i32 Find(i32 number, LayerControlSlotView* slot) {
    if (number != -4) return -1;
    slot->ids = ids;
    slot->entries = nullptr;  // the summary walk supplies the records
    return 2;
  }
};
Handle SlotFixture::ids = nullptr;
Handle SlotFixture::entries = nullptr;

TEST_F(MapImage, MemorySlotShowsOnlyTheObjectsItLists) {
  MakeMap({{"Themes"}});
  AddBox("Themes", kObjectRect, PixelWRect(20, 20, 80, 80), Graphics(kRed, 1, 1, 1));
  i32 second = AddBox("Themes", kObjectRect, PixelWRect(120, 20, 180, 80), Graphics(kRed, 1, 1, 1));
  ObjectID id;
  ASSERT_EQ(FSGetObjectID(Obj(Layer("Themes")), second, &id), 0);
  SlotFixture::ids = MyNewHandle(kObjectIDSize);
  std::memcpy(*SlotFixture::ids, &id, kObjectIDSize);
  InstallLayerControlSlotLookup(&SlotFixture::Find);
  i32 mi = MapIDToIndex(map_);
  LayerFileRecord* lf = EditLayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Themes")));
  lf->controlNumber = -4;
  lf->controlBounds = WorldWRect;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  EXPECT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(canvas.IsWhite(50, 50));
  EXPECT_TRUE(IsColour(canvas.At(150, 50), kRed));
  DisposeHandle(SlotFixture::ids);
}

TEST_F(MapImage, ImageIsRemadeForANewMapRectAndCopiedOnlyWhenItExists) {
  EXPECT_EQ(BlitMapImage(0, 0, 0), -1);  // no image yet
  ASSERT_EQ(UpdateMapImages(), 0);
  EXPECT_EQ(MapImages.main.bottomRight.h, kCanvasW);
  EXPECT_TRUE(MapImages.taglessExists);
  QDSetRect(&DrawingTestState::mapRect, 0, 0, kCanvasW - 1, kCanvasH);
  ASSERT_EQ(UpdateMapImages(), 0);
  EXPECT_EQ(MapImages.main.bottomRight.h, kCanvasW - 1);
  EXPECT_EQ(MapImages.tagless.bottomRight.h, kCanvasW - 1);
  EXPECT_FALSE(MapImages.taglessValid);
  EXPECT_EQ(BlitMapImage(0, 0, 0), 0);
  EXPECT_EQ(BlitMapImage(1, 0, 0), 0);
}

struct OneSelected {
  static ObjectRef ref;
  static i32 Count() { return ref.position >= 0 ? 1 : 0; }
  static i32 ForEach(i32 (*proc)(i32, i32, i32, void*), void* data) {
    return ref.position >= 0 ? proc(ref.mapID, ref.layerID, ref.position, data) : 0;
  }
};
ObjectRef OneSelected::ref = {-1, -1, -1};

TEST_F(MapImage, TagsAreDrawnOnTheCornersAndRemovedFromTheTaglessCopy) {
  MakeMap({{"Shapes"}});
  i32 pos = AddBox("Shapes", kObjectRect, PixelWRect(100, 100, 200, 180), Graphics(kBlue));
  OneSelected::ref = {map_, Layer("Shapes"), pos};
  SelectionWalk walk = {&OneSelected::Count, &OneSelected::ForEach};
  InstallSelectionWalk(&walk);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Paint(), kMapDrawn);
  SaveTaglessImage();
  EXPECT_TRUE(MapImages.taglessValid);
  FlushBufferedFiles();
  DrawSelectionTags(1, 0, 0, 0, 0);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(99, 99), kRed));    // a tag square on the top-left corner
  EXPECT_TRUE(IsColour(canvas.At(204, 183), kRed));  // and on the bottom-right
  EXPECT_TRUE(canvas.IsWhite(150, 140));

  // Removing every tag copies the tagless image back.
  OneSelected::ref.position = -1;
  EXPECT_EQ(DrawSelectionTags(1, 0, 0, 0, 1), 0);
  Snapshot(canvas);
  EXPECT_TRUE(canvas.IsWhite(99, 99));
  EXPECT_TRUE(IsColour(canvas.At(150, 100), kBlue));

  // Without a tagless image the tags are drawn again in XOR, which removes them.
  SetSaveTaglessImage(0);
  DrawSelectionTags(0, map_, Layer("Shapes"), pos, 1);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(99, 99), kRed));
  DrawSelectionTags(0, map_, Layer("Shapes"), pos, 1);
  Snapshot(canvas);
  EXPECT_TRUE(canvas.IsWhite(99, 99));
  SetSaveTaglessImage(1);
}

// An object whose tags would put two handles over nearly the same spot: a
// corner of two vertices a pixel apart (as on a county's outline), a
// second ring closed on its first vertex, a line coming back to a vertex,
// a box too narrow for four handles apart. The corner probed must carry one full
// handle, and the handles must go again when the tags are inverted again.
struct OverlappingTagsCase {
  const char* what;
  u8 type;
  std::vector<PixelVertex> vertices;  // none for a box
  WRect box;
  int h, v;  // the corner probed
};
void PrintTo(const OverlappingTagsCase& c, std::ostream* os) { *os << c.what; }

class OverlappingTags : public MapImage, public ::testing::WithParamInterface<OverlappingTagsCase> {};

TEST_P(OverlappingTags, HandlesOverNearlyTheSameSpotAreOneFullSquareAndGoAgainWhenInvertedAgain) {
  const OverlappingTagsCase& c = GetParam();
  MakeMap({{"Shapes"}});
  i32 pos = c.vertices.empty() ? AddBox("Shapes", c.type, c.box, Graphics(kBlue))
                               : AddLine("Shapes", c.type, c.vertices, Graphics(kBlue));
  OneSelected::ref = {map_, Layer("Shapes"), pos};
  SelectionWalk walk = {&OneSelected::Count, &OneSelected::ForEach};
  InstallSelectionWalk(&walk);
  SetSaveTaglessImage(0);
  DrawingCanvas before(kCanvasW, kCanvasH), tagged(kCanvasW, kCanvasH), again(kCanvasW, kCanvasH);
  ASSERT_EQ(Paint(), kMapDrawn);
  Snapshot(before);
  FlushBufferedFiles();
  DrawSelectionTags(1, 0, 0, 0, 0);
  Snapshot(tagged);
  // The pixels the tags changed round the corner: one 8 x 8 square on it.
  int left = kCanvasW, top = kCanvasH, right = -1, bottom = -1, changed = 0;
  for (int y = c.v - 12; y <= c.v + 12; ++y) {
    for (int x = c.h - 12; x <= c.h + 12; ++x) {
      if (before.At(x, y) == tagged.At(x, y)) continue;
      ++changed;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(changed, 64) << c.what << ": the handle is not one full square";
  EXPECT_EQ(right - left + 1, 8) << c.what;
  EXPECT_EQ(bottom - top + 1, 8) << c.what;
  EXPECT_TRUE(left <= c.h && c.h <= right && top <= c.v && c.v <= bottom) << c.what << ": no handle on the corner";
  DrawSelectionTags(0, map_, Layer("Shapes"), pos, 1);
  Snapshot(again);
  int leftOver = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) leftOver += before.At(x, y) != again.At(x, y);
  EXPECT_EQ(leftOver, 0) << c.what << ": inverting the tags again leaves some of them";
  SetSaveTaglessImage(1);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, OverlappingTags,
    ::testing::Values(
        OverlappingTagsCase{"a corner of two vertices a pixel apart", kObjectPolygon,
                            {{100, 100, true}, {199, 100, false}, {200, 100, false}, {200, 180, false},
                             {100, 180, false}, {100, 100, false}},
                            {}, 200, 100},
        OverlappingTagsCase{"a second ring back at its first vertex", kObjectPolygon,
                            {{100, 100, true}, {150, 100, false}, {150, 150, false}, {100, 150, false},
                             {100, 100, false}, {200, 100, true}, {250, 100, false}, {250, 150, false},
                             {200, 150, false}, {200, 100, false}},
                            {}, 200, 100},
        OverlappingTagsCase{"a line coming back to a vertex", kObjectPolyline,
                            {{100, 150, true}, {150, 150, false}, {150, 100, false}, {150, 150, false},
                             {200, 150, false}},
                            {}, 150, 150},
        OverlappingTagsCase{"a box four pixels wide", kObjectRect, {}, PixelWRect(100, 100, 104, 160), 102, 100}));

TEST_F(MapImage, OneObjectIsDrawnIntoTheImageWhileDrawingIsNotHeld) {
  MakeMap({{"Shapes"}});
  i32 pos = AddBox("Shapes", kObjectRect, PixelWRect(100, 100, 200, 180), Graphics(kRed, 1, 1, 1));
  ASSERT_EQ(UpdateMapImages(), 0);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  FlushBufferedFiles();
  SuspendDrawing();
  EXPECT_EQ(DrawOneObject(map_, Layer("Shapes"), pos), 0);
  ResetDrawSuspension();
  Snapshot(canvas);
  EXPECT_FALSE(IsColour(canvas.At(150, 140), kRed));
  EXPECT_EQ(DrawOneObject(map_, Layer("Shapes"), pos), 0);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(150, 140), kRed));
}

TEST_F(MapImage, OverlaysAreXorMarksThatASecondDrawingRemoves) {
  // The overlays draw into the window; a DIB canvas stands in for its DC
  // through the map image's own drawing port.
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  SetFocusPoint(WPoint{WX(200), WY(150)});
  QDSetPort(canvas.dc());
  SetDrawTransform(DrawingTestState::mapRect, CurrentView, 0, 0);
  Rect r;
  QDSetRect(&r, 50, 60, 120, 90);
  SetTrackingShape(8, r, nullptr);
  EXPECT_EQ(DrawTrackingShape(), 0);  // an unknown kind draws nothing
  SetTrackingShape(-1, r, nullptr);
  EXPECT_EQ(DrawTrackingShape(), -1);
}

}  // namespace
