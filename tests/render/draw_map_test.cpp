// The map walk: layer order, scale ranges, clipping at the image edges,
// background and print passes, labels, and what DrawMap reports when it
// draws nothing.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "render/object_labels.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/settings_block.h"

namespace {

class MapDrawing : public DrawingTest {};

TEST_F(MapDrawing, FirstLayerOfTheListEndsOnTop) {
  MakeMap({{"Top"}, {"Bottom"}});
  AddBox("Bottom", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kBlue, 1, 1, 1));
  AddBox("Top", kObjectRect, PixelWRect(100, 100, 200, 200), Graphics(kRed, 1, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(75, 75), kBlue));
  EXPECT_TRUE(IsColour(canvas.At(125, 125), kRed));
  EXPECT_TRUE(IsColour(canvas.At(175, 175), kRed));
}

TEST_F(MapDrawing, LayerOutsideItsScaleRangeIsNotDrawn) {
  MakeMap({{"Near", 1, 0, 1}, {"Far", 1, 0, 1}});
  AddBox("Near", kObjectRect, PixelWRect(50, 50, 100, 100), Graphics(kRed, 1, 1, 1));
  AddBox("Far", kObjectRect, PixelWRect(200, 50, 250, 100), Graphics(kBlue, 1, 1, 1));
  i32 scale = GetMapScale();
  LayerRecord* nearLayer = EditLayerAt(LayerIDToIndex(Layer("Near")));
  nearLayer->lowScale = 500;
  nearLayer->highScale = scale / 2;  // shown only when zoomed in further
  LayerRecord* farLayer = EditLayerAt(LayerIDToIndex(Layer("Far")));
  farLayer->lowScale = scale / 2;
  farLayer->highScale = scale * 2;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(CountColour(canvas, kRed), 0);
  EXPECT_TRUE(IsColour(canvas.At(225, 75), kBlue));

  // Drawing all layers ignores the ranges.
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas, Flags({kDrawAllLayers})), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(75, 75), kRed));
}

TEST_F(MapDrawing, PointsTurnToDotsFromTheDotScaleOn) {
  MakeMap({{"Sites"}});
  AddBox("Sites", kObjectPoint, PixelWRect(200, 150, 200, 150), Graphics(kRed, 1, 1, 2, 'A'));
  const i32 scale = GetMapScale();
  const struct {
    const char* what;
    i32 dotScale;
    bool dot;
  } cases[] = {{"just below the dot scale", scale + 1, false},
               {"at the dot scale", scale, true},
               {"beyond the dot scale", scale - 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditLayerAt(LayerIDToIndex(Layer("Sites")))->dotScale = c.dotScale;
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    ASSERT_EQ(Draw(canvas), kMapDrawn);
    const int red = CountColour(canvas, kRed);
    if (c.dot) {
      EXPECT_EQ(red, 1);  // one pixel at the point's place
      EXPECT_EQ(CountColour(canvas, kRed, 199, 149, 202, 152), 1);
    } else {
      EXPECT_GT(red, 5);  // the symbol itself
    }
  }
}

TEST_F(MapDrawing, ShapesCrossingTheImageEdgesAreClippedToIt) {
  MakeMap({{"Shapes"}});
  // A solid polygon reaching far beyond three edges, with many vertices
  // along its outside edges, and a polyline crossing the whole image.
  std::vector<WPoint> ring;
  for (int i = 0; i <= 150; ++i) ring.push_back({WX(-2000 + 20 * i), WY(-3000)});
  ring.push_back({WX(1000), WY(150)});
  ring.push_back({WX(-2000), WY(150)});
  ring.push_back({WX(-2000), WY(-3000)});
  ring[0].x = (i32)((u32)ring[0].x | kPieceStartFlag);
  AddWorldLine("Shapes", kObjectPolygon, ring, Graphics(kBlue, 1, 1, 1));
  AddLine("Shapes", kObjectPolyline, {{-500, 250, true}, {900, 250, false}}, Graphics(kRed, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  for (int x : {0, 200, 399}) {
    EXPECT_TRUE(IsColour(canvas.At(x, 0), kBlue)) << x;
    EXPECT_TRUE(IsColour(canvas.At(x, 149), kBlue)) << x;
    EXPECT_TRUE(canvas.IsWhite(x, 152)) << x;
    EXPECT_TRUE(IsColour(canvas.At(x, 250), kRed)) << x;
  }
  EXPECT_FALSE(IsDrawIncomplete());
}

TEST_F(MapDrawing, BackgroundColourIsPaintedAndObjectsOfThatColourMoveToTheNext) {
  MakeMap({{"Shapes"}});
  AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kBlue, 1, 1, 1));
  EditSettings().backgroundColour = 4;  // blue
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(canvas.At(300, 250), RGB(0, 0, 255));
  EXPECT_FALSE(IsColour(canvas.At(100, 100), kBlue));
  EXPECT_FALSE(canvas.At(100, 100) == RGB(0, 0, 255));
  EXPECT_EQ(gSettings.backgroundColour, 4);
}

TEST_F(MapDrawing, PrintModeTakesWhiteBackgroundAndAllBlackLines) {
  MakeMap({{"Shapes"}});
  AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kRed));
  EditSettings().backgroundColour = 2;  // black
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas, Flags({kDrawVector, kDrawNotHatched, kDrawAllBlack})), kMapDrawn);
  EXPECT_TRUE(canvas.IsWhite(300, 250));  // not painted black
  EXPECT_EQ(CountColour(canvas, kRed), 0);
  EXPECT_EQ(canvas.At(100, 50), RGB(0, 0, 0));
  EXPECT_EQ(gSettings.backgroundColour, 2);

  // Without the black option the print pass keeps the colour.
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas, Flags({kDrawVector, kDrawNotHatched})), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(100, 50), kRed));
}

TEST_F(MapDrawing, TwoPrintPassesDrawEachObjectOnceHatchedFirst) {
  MakeMap({{"Shapes"}});
  AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kRed, 1, 1, 4));    // hatched
  AddBox("Shapes", kObjectRect, PixelWRect(200, 50, 300, 150), Graphics(kBlue, 1, 1, 1));  // solid
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas, Flags({kDrawVector, kDrawHatchedOnly})), kMapDrawn);
  EXPECT_GT(CountColour(canvas, kRed, 50, 50, 150, 150), 0);
  EXPECT_EQ(CountDrawnIn(canvas, 190, 40, 310, 160), 0);
  ASSERT_EQ(Draw(canvas, Flags({kDrawVector, kDrawNotHatched})), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(250, 100), kBlue));
  EXPECT_GT(CountColour(canvas, kRed, 50, 50, 150, 150), 0);  // the second pass does not erase
}

TEST_F(MapDrawing, NamesAreLabelledBelowBoxesAndRepeatedNamesOncePerLayer) {
  MakeMap({{"Lakes", 1, 0, 3}});
  AddBox("Lakes", kObjectRect, PixelWRect(20, 20, 80, 60), Graphics(kBlue), "Crater Lake");
  AddBox("Lakes", kObjectRect, PixelWRect(150, 20, 210, 60), Graphics(kBlue), "Pond (1)");
  AddBox("Lakes", kObjectRect, PixelWRect(150, 150, 210, 190), Graphics(kBlue), "Pond (2)");
  AddBox("Lakes", kObjectRect, PixelWRect(300, 150, 360, 190), Graphics(kBlue), "Pond (3)");
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_GT(CountDrawnIn(canvas, 0, 62, 100, 80), 5);      // below the first box
  EXPECT_GT(CountDrawnIn(canvas, 130, 62, 230, 80), 5);    // the one "Pond" label
  EXPECT_EQ(CountDrawnIn(canvas, 130, 192, 230, 210), 0);  // none for the others
  EXPECT_EQ(CountDrawnIn(canvas, 280, 192, 380, 210), 0);
}

TEST_F(MapDrawing, PolylineLabelFollowsItsSegmentAndAnOffscreenOneHasNone) {
  MakeMap({{"Roads", 1, 0, 3}});
  AddLine("Roads", kObjectPolyline, {{40, 260, true}, {360, 60, false}}, Graphics(kRed), "Diagonal Road");
  AddLine("Roads", kObjectPolyline, {{-600, -400, true}, {-300, -400, false}}, Graphics(kRed), "Lost Road");
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  // The rotated label starts at the segment's left end, just above the
  // line and along it; nothing lies in the corners away from it.
  int besideLine = 0;
  for (int x = 45; x < 100; ++x) {
    int lineV = 260 - (x - 40) * 200 / 320;
    besideLine += CountDrawnIn(canvas, x, lineV - 14, x + 1, lineV - 2);
  }
  EXPECT_GT(besideLine, 20);
  EXPECT_EQ(CountDrawnIn(canvas, 0, 0, 120, 120), 0);
  EXPECT_EQ(CountDrawnIn(canvas, 280, 180, 400, 300), 0);
}

struct RepeatedLabelCase {
  const char* name;
  i32 result;
  const char* stored;  // "" when nothing is stored
};

TEST(RepeatedLabels, NamesEndingInANumberInParenthesesAreStoredOnce) {
  const RepeatedLabelCase cases[] = {
      {"Route (66)", 1, "Route"}, {"Route(66)", 1, "Route"}, {"(3)", 1, "(3)"},
      {"Main St", 0, ""},         {"Exit (A)", 0, ""},       {"Lane (1) (2)", 1, "Lane (1)"},
  };
  for (const RepeatedLabelCase& c : cases) {
    ClearLabelTable();
    EXPECT_EQ(AddRepeatedLabel(c.name, 10, 20, 3), c.result) << c.name;
    EXPECT_STREQ(DrawingState.labels[0].name, c.stored) << c.name;
  }
  ClearLabelTable();
  EXPECT_EQ(AddRepeatedLabel("Pond (1)", 1, 1, 3), 1);
  EXPECT_EQ(AddRepeatedLabel("Pond (2)", 2, 2, 3), 1);
  EXPECT_EQ(DrawingState.labels[0].h, 1);  // the first position stays
  EXPECT_EQ(DrawingState.labels[1].name[0], 0);
  for (int i = 0; i < 25; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Name%d (1)", i);
    EXPECT_EQ(AddRepeatedLabel(name, 0, 0, 3), 1);
  }
  EXPECT_STREQ(DrawingState.labels[kLabelTableSize - 1].name, "Name18");  // the 21st distinct name is dropped
}

TEST_F(MapDrawing, HeldOrCancelledDrawingReportsNotDrawn) {
  MakeMap({{"Shapes"}});
  AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kRed, 1, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  EXPECT_EQ(DrawMap(nullptr, DrawingTestState::mapRect, CurrentView, Flags()), kMapNotDrawn);
  SetDrawingBlocked(1);
  EXPECT_EQ(Draw(canvas), kMapNotDrawn);
  SetDrawingBlocked(0);
  for (i32 i = 0; i < 2; ++i) SuspendDrawing();
  EXPECT_EQ(Draw(canvas), kMapNotDrawn);
  EXPECT_EQ(canvas.CountDrawn(), 0);
  // A partner import's suspension ends at the next drawing while the program is active.
  SuspendDrawingUntilShown();
  EXPECT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(GetDrawSuspendCount(), 0);
  EXPECT_TRUE(IsColour(canvas.At(100, 100), kRed));

  // Esc waiting before the first object: nothing drawn, stop point (0, 0, 0).
  canvas.Clear(RGB(255, 255, 255));
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Draw(canvas), kMapNotDrawn);
  EXPECT_EQ(canvas.CountDrawn(), 0);
  ObjectRef stop = GetDrawStopPoint();
  EXPECT_EQ(stop.mapID, 0);
  EXPECT_EQ(stop.position, 0);
  EXPECT_TRUE(IsDrawIncomplete());
}

// The folder path of the layer's layer file on map Alpha with the extension.
std::string LayerFilePart(i32 mapID, i32 layerID, const char* extension) {
  i32 mi = MapIDToIndex(mapID);
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, layerID);
  return fi < 0 ? std::string() : std::string("MAPA\\") + LayerFileAt(mi, fi)->baseName + extension;
}

TEST_F(MapDrawing, ALayerFileJustDrawnCanBeRewrittenRenamedAndDeletedAndIsDrawnAsItIsNow) {
  AlertScript alerts;
  MakeMap({{"Shapes"}});
  i32 pos = AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 150), Graphics(kRed, 1, 1, 1));
  ASSERT_EQ(CloseBufferedFiles(), 0);
  std::string sum = LayerFilePart(map_, Layer("Shapes"), ".SUM"), obj = LayerFilePart(map_, Layer("Shapes"), ".OBJ");
  std::vector<uint8_t> atFirst[2] = {ReadFile(sum), ReadFile(obj)};
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(100, 100), kRed));

  // The program moves the box; another program then writes the files back
  // as they were, each opened for itself alone.
  WRect moved = PixelWRect(250, 50, 350, 150);
  ASSERT_EQ(ChangeObjectWRect(map_, Layer("Shapes"), pos, &moved, 0, 0), 0);
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(300, 100), kRed));
  EXPECT_FALSE(IsColour(canvas.At(100, 100), kRed));
  ASSERT_EQ(CloseBufferedFiles(), 0);
  WriteFile(sum, atFirst[0]);
  WriteFile(obj, atFirst[1]);
  ASSERT_EQ(ReadFile(sum), atFirst[0]) << "the drawing kept " << sum << " open";
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(100, 100), kRed));
  EXPECT_FALSE(IsColour(canvas.At(300, 100), kRed));

  // Nothing of the drawing holds them: they can be renamed and deleted.
  EXPECT_TRUE(MoveFileA(PathOf(obj).c_str(), PathOf(obj + "X").c_str()));
  EXPECT_TRUE(MoveFileA(PathOf(obj + "X").c_str(), PathOf(obj).c_str()));
  EXPECT_TRUE(DeleteFileA(PathOf(sum).c_str()));
  EXPECT_TRUE(alerts.boxes.empty());
}

// Another program rewrites a layer file in place at the same sizes (only
// the write times change, long enough ago that drawings read the files from
// copies) and writes a new .SM2: the next drawing reads the files and the
// block rects anew and draws every object where it now is.
namespace {

void SetFileTimesMinutesAgo(const std::string& path, int creationMinutes, int writeMinutes) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto ago = [&](int minutes) {
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= (unsigned long long)minutes * 60 * 10000000ull;
    return FILETIME{t.LowPart, t.HighPart};
  };
  const FILETIME created = ago(creationMinutes), written = ago(writeMinutes);
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  ASSERT_TRUE(SetFileTime(h, creationMinutes ? &created : nullptr, nullptr, &written));
  CloseHandle(h);
}

// Overwrites the file's bytes in place, as another program does: the file
// stays the same file, of the same creation time.
void RewriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD put = 0;
  ASSERT_TRUE(::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
}

}  // namespace

TEST_F(MapDrawing, ALayerFileRewrittenElsewhereAtItsSizeWithANewBlockFileIsDrawnAnew) {
  AlertScript alerts;
  MakeMap({{"Shapes"}});
  const i32 layer = Layer("Shapes");
  // 1,000 boxes fill the first block of the .SUM; a long blue box after
  // them keeps the layer file's bounds across the canvas.
  auto box = [](int k, int shift) {
    int h = 10 + (k % 25) * 6 + shift, v = 10 + (k / 25) * 6;
    return PixelWRect(h, v, h + 4, v + 4);
  };
  std::vector<i32> positions;
  BeginLayerFileBatch();
  for (int k = 0; k < 1000; ++k) positions.push_back(AddBox("Shapes", kObjectRect, box(k, 0), Graphics(kRed, 1, 1, 1)));
  AddBox("Shapes", kObjectRect, PixelWRect(10, 285, 390, 290), Graphics(kBlue, 1, 1, 1));
  ASSERT_EQ(EndLayerFileBatch(), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  const char* parts[] = {".SUM", ".OBJ", ".LYR"};
  std::vector<uint8_t> left[3], right[3];
  for (int i = 0; i < 3; ++i) left[i] = ReadFile(LayerFilePart(map_, layer, parts[i]));
  BeginLayerFileBatch();
  for (int k = 0; k < 1000; ++k) {
    WRect moved = box(k, 220);
    ASSERT_EQ(ChangeObjectWRect(map_, layer, positions[k], &moved, 0, 0), 0);
  }
  ASSERT_EQ(EndLayerFileBatch(), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  for (int i = 0; i < 3; ++i) right[i] = ReadFile(LayerFilePart(map_, layer, parts[i]));
  for (int i = 0; i < 2; ++i) ASSERT_EQ(left[i].size(), right[i].size()) << parts[i];
  const WRect leftBlock = UnionWRect(box(0, 0), box(999, 0)), rightBlock = UnionWRect(box(0, 220), box(999, 220));
  const std::string sm2 = LayerFilePart(map_, layer, ".SM2");

  // The start finds the boxes on the left, with their block rect.
  for (int i = 0; i < 3; ++i) WriteFile(LayerFilePart(map_, layer, parts[i]), left[i]);
  WriteFile(sm2, RectsBytes({leftBlock}));
  for (const char* part : {".SUM", ".OBJ", ".LYR", ".SM2"}) SetFileTimesMinutesAgo(PathOf(LayerFilePart(map_, layer, part)), 20, 20);
  ResetTables();
  LoadTree();
  map_ = MapAt(MapNameToIndex("Alpha"))->mapID;
  const WRect rightHalf = {WX(200), kY0, kX0 + kCanvasW * kUnitsPerPixel, kY0 + kCanvasH * kUnitsPerPixel};
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_GT(CountColour(canvas, kRed, 0, 0, 200, kCanvasH), 1000) << "the boxes on the left";
  EXPECT_EQ(CountColour(canvas, kRed, 200, 0, kCanvasW, kCanvasH), 0);
  SetCurrentView(rightHalf);
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(CountColour(canvas, kRed), 0) << "no box on the right yet";
  EXPECT_GT(CountColour(canvas, kBlue), 0);

  // The other program moves them to the right in place and writes the block rect anew.
  for (int i = 0; i < 3; ++i) RewriteInPlace(PathOf(LayerFilePart(map_, layer, parts[i])), right[i]);
  RewriteInPlace(PathOf(sm2), RectsBytes({rightBlock}));
  for (const char* part : {".SUM", ".OBJ", ".LYR", ".SM2"}) SetFileTimesMinutesAgo(PathOf(LayerFilePart(map_, layer, part)), 0, 19);
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_GT(CountColour(canvas, kRed), 1000) << "the boxes where the files put them now";
  DrawingTestState::InstallCanvasView();
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(CountColour(canvas, kRed, 0, 0, 200, kCanvasH), 0) << "none left where they were";
  EXPECT_GT(CountColour(canvas, kRed, 200, 0, kCanvasW, kCanvasH), 1000);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(MapDrawing, AnObjectFileIsOpenedOnlyWhenOneOfItsObjectsIsInView) {
  AlertScript alerts;
  MakeMap({{"Corners"}, {"Middle"}});
  AddBox("Corners", kObjectRect, PixelWRect(5, 5, 15, 15), Graphics(kRed, 1, 1, 1));
  AddBox("Corners", kObjectRect, PixelWRect(385, 285, 395, 295), Graphics(kRed, 1, 1, 1));
  AddBox("Middle", kObjectRect, PixelWRect(150, 100, 250, 200), Graphics(kBlue, 1, 1, 1));
  ASSERT_EQ(CloseBufferedFiles(), 0);
  std::string obj = LayerFilePart(map_, Layer("Corners"), ".OBJ");
  ASSERT_TRUE(DeleteFileA(PathOf(obj).c_str()));
  WRect whole = CurrentView;

  // The layer file's bounds meet the view, none of its objects do: drawn
  // without its .OBJ, and without a word about it.
  SetCurrentView(PixelWRect(100, 50, 300, 250));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_GT(CountColour(canvas, kBlue), 0);
  EXPECT_TRUE(alerts.boxes.empty());

  // With its objects in view the missing file is named, and the other
  // layer is still drawn.
  SetCurrentView(whole);
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(200, 150), kBlue));
  EXPECT_EQ(CountColour(canvas, kRed), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  std::string base = obj.substr(obj.find('\\') + 1);
  EXPECT_NE(alerts.boxes[0].text.find(base), std::string::npos) << alerts.boxes[0].text;
}

TEST(DrawingProgress, NamesArePrintedAsDataWithThePercentage) {
  char text[256], shown[512];
  MakeLayerProgressText(text, sizeof text, "100% Roads", "Map %s %n");
  FormatProgressPercent(text, 42, shown, sizeof shown);
  EXPECT_STREQ(shown, "Drawing layer: 100% Roads, Map %s %n (42 %) [press ESC or click to cancel].");
  FormatProgressPercent(text, 0, shown, sizeof shown);
  EXPECT_STREQ(shown, "Drawing layer: 100% Roads, Map %s %n          [press ESC or click to cancel].");
}

struct CoordCase {
  i32 w0, w1, x, p0, p1, expected;
};

TEST(DrawTransform, BisectionWidensByWholeSpansAndClamps) {
  const CoordCase cases[] = {
      {0, 1024, 512, 0, 1024, 511},               // a boundary value falls in the pixel below
      {0, 1024, 513, 0, 1024, 512},               // inside pixel 512
      {1000, 2024, 0, 0, 1024, -1001},            // one whole span to the left
      {0, 1024, 4096, 0, 1024, 4095},             // three spans to the right
      {0, 1000, 360000000, 0, 1024, 32000},       // far outside: clamped
      {359000000, 360000000, 0, 0, 512, -32000},  // far to the left: clamped
      {0, 2000000000, 2000000000, 0, 2, 1},       // sums beyond 32 bits
  };
  for (const CoordCase& c : cases) EXPECT_EQ(WorldToScreenCoord(c.w0, c.w1, c.x, c.p0, c.p1), c.expected) << c.x;
}

TEST(DrawTransform, ScreenSpansStretchToPowersOfTwo) {
  Rect r;
  QDSetRect(&r, 10, 20, 11, 420);  // 1 pixel wide, 400 high
  SetDrawTransform(r, WRect{1000, 5000, 2000, 105000}, 0, 0);
  EXPECT_EQ(DrawingState.hhi - DrawingState.hlo, 2);
  EXPECT_EQ(DrawingState.xhi - DrawingState.xlo, 2000);
  EXPECT_EQ(DrawingState.vhi - DrawingState.vlo, 512);
  EXPECT_EQ(DrawingState.yhi - DrawingState.ylo, 127999);  // 1.28 in single precision, cut
  EXPECT_EQ(GetDrawBufferHint(), 10000);
}

}  // namespace

namespace {

// The screen point of a drawing, each coordinate by the bisection itself.
Point BisectedPoint(i32 x, i32 y) {
  const DrawingStateRec& s = DrawingState;
  Point p;
  p.h = ClampCoordinate(WorldToScreenCoord(s.xlo, s.xhi, x, s.hlo, s.hhi) + s.offsetH);
  p.v = ClampCoordinate((i32)s.screen.top + s.screen.bottom - s.offsetV -
                        WorldToScreenCoord(s.ylo, s.yhi, y, s.vlo, s.vhi));
  return p;
}

TEST(DrawTransform, ScreenPointsAreTheBisectionsPixels) {
  struct View {
    i16 left, top, right, bottom;
    i32 xMin, yMin, xMax, yMax;
    i16 offsetH, offsetV;
  } views[] = {
      {0, 0, 1024, 768, 0, 0, 360000000, 180000000, 0, 0},                // the world
      {0, 0, 1024, 768, 254000000, 127000000, 254750000, 127400000, 0, 0},  // a county
      {0, 0, 1024, 768, 100000000, 50000000, 100000300, 50000200, 0, 0},    // fewer units than pixels
      {13, 7, 813, 607, 54000000, 30000000, 61000000, 37000000, 3, -2},     // offset window and pixels
      {0, 0, 1, 1, 1000, 1000, 1001, 1001, 0, 0},                          // one pixel
  };
  for (const View& v : views) {
    Rect r;
    QDSetRect(&r, v.left, v.top, v.right, v.bottom);
    SetDrawTransform(r, WRect{v.xMin, v.yMin, v.xMax, v.yMax}, v.offsetH, v.offsetV);
    i64 w = (i64)v.xMax - v.xMin, h = (i64)v.yMax - v.yMin;
    u32 seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 20000; ++i) {
      // Mostly inside the view, some far outside it, some on its edges.
      i64 x = v.xMin + (i64)(next() % (u32)(3 * w + 1)) - w, y = v.yMin + (i64)(next() % (u32)(3 * h + 1)) - h;
      if (i % 7 == 0) x = v.xMin + (i % 3) * w / 2;
      if (i % 11 == 0) y = v.yMax;
      if (x < 0 || y < 0) continue;
      Point fast = DrawScreenPoint((i32)x, (i32)y), slow = BisectedPoint((i32)x, (i32)y);
      ASSERT_EQ(fast.h, slow.h) << v.xMin << " " << x;
      ASSERT_EQ(fast.v, slow.v) << v.yMin << " " << y;
    }
  }
}

}  // namespace
