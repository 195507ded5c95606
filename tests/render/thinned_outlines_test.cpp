// At a coarse scale a large outline is drawn from a thinned copy of its
// vertices: the picture must hold the pixels the full outline paints, to
// within a pixel, tiny islands and holes included; a change to the object
// or its layer file read anew drops the copy; output that is not the
// screen's bitmap, and scales where the vertices lie pixels apart, draw
// every vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drawing_fixture.h"
#include "render/object_draw.h"
#include "render/thinned_outlines.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"

namespace {

// World units to the pixel of the coarse view: in the band from 77,936 to
// 92,682, whose copies keep vertices 31,174 units (0.35 pixels here) apart.
constexpr i32 kCoarse = 90000;

WRect CoarseView() { return WRect{kX0, kY0, kX0 + kCanvasW * kCoarse, kY0 + kCanvasH * kCoarse}; }

// The world point at (h, v) pixels of the coarse view, to the world unit.
WPoint CoarsePoint(double h, double v) {
  return WPoint{(i32)std::lround(kX0 + h * kCoarse), (i32)std::lround(kY0 + (kCanvasH - v) * kCoarse)};
}

// A ring of n vertices about (h, v) in coarse pixels whose radius swings by
// swing k times round, and by a ripple of ripple pixels every two or three
// pixels along it, as a coast's small bays and points do.
void AddRing(std::vector<WPoint>* out, double h, double v, double r, double swing, int k, int n, double ripple = 0) {
  const int ripples = (int)(r * 2.5);
  for (int i = 0; i <= n; ++i) {
    double a = 2 * 3.14159265358979 * (i % n) / n;
    double radius = r + swing * std::sin(k * a) + ripple * std::sin(ripples * a);
    WPoint p = CoarsePoint(h + radius * std::cos(a), v + radius * std::sin(a));
    if (i == 0) p.x = (i32)((u32)p.x | kPieceStartFlag);
    out->push_back(p);
  }
}

// A shoal a tenth of a pixel wide across the line between pixels 329 and
// 330 of row 41 (pixel h holds h to h + 1), its vertices a twentieth of a
// pixel apart: out west from 330.4 to 329.75 and back. Its westmost vertex
// lies 0.3 pixels from the one kept at 330.05, so thinning by distance
// alone would leave all it keeps in pixel 330.
void AddShoal(std::vector<WPoint>* out, double dh) {
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i <= 12; ++i) at.push_back({330.4 - 0.05 * i, 40.5});
  at.push_back({329.75, 40.55});
  for (int i = 0; i <= 11; ++i) at.push_back({329.8 + 0.05 * i, 40.6});
  at.push_back({330.4, 40.5});
  for (size_t i = 0; i < at.size(); ++i) {
    WPoint p = CoarsePoint(at[i].first + dh, at[i].second);
    if (i == 0) p.x = (i32)((u32)p.x | kPieceStartFlag);
    out->push_back(p);
  }
}

// A wavy island of 100 pixels' radius with a lake in it, an islet of a
// pixel and a half across (30 vertices) off its coast, and a shoal.
std::vector<WPoint> Coast(double dh = 0) {
  std::vector<WPoint> all;
  AddRing(&all, 180 + dh, 150, 100, 6, 40, 8000, 1.2);
  AddRing(&all, 170 + dh, 140, 30, 2, 9, 2000, 1.2);
  AddRing(&all, 330 + dh, 60, 0.8, 0.2, 3, 30);
  AddShoal(&all, dh);
  return all;
}

// Sets the file's last write the given minutes back: a file written just
// now is read through its window, not whole, and gets no thinned copies.
void WrittenMinutesAgo(const std::string& path, int minutes) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= (unsigned long long)minutes * 60 * 10000000ull;
  FILETIME written = {t.LowPart, t.HighPart};
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
  CloseHandle(h);
}

// The pixels of a that no pixel of b of the same colour within one pixel matches.
int PixelsApart(const DrawingCanvas& a, const DrawingCanvas& b) {
  int apart = 0;
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) {
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          int xx = x + dx, yy = y + dy;
          matched = xx >= 0 && yy >= 0 && xx < kCanvasW && yy < kCanvasH && b.At(xx, yy) == a.At(x, y);
        }
      if (!matched && apart++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") has no match within a pixel";
    }
  }
  return apart;
}

class ThinnedOutlines : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    DropThinnedOutlines();
    SetOutlineThinning(1);
    MakeMap({{"Land"}});
    start_ = CountThinnedOutlines();
  }
  void TearDown() override {
    SetOutlineThinning(1);
    DropThinnedOutlines();
    DrawingTest::TearDown();
  }
  // The object written, its layer file's parts set back as a file settled
  // long ago is, and the coarse view.
  i32 AddCoast(ObjectGraphics g) {
    i32 pos = AddWorldLine("Land", kObjectPolygon, Coast(), g);
    Settle();
    SetCurrentView(CoarseView());
    return pos;
  }
  std::string LayerFilePath(const char* extension) const {
    i32 mi = MapIDToIndex(map_);
    i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, Layer("Land"));
    return fi < 0 ? std::string() : PathOf(std::string("MAPA\\") + LayerFileAt(mi, fi)->baseName + extension);
  }
  void Settle() {
    EXPECT_EQ(CloseBufferedFiles(), 0);
    for (const char* part : {".OBJ", ".SUM", ".LYR"}) WrittenMinutesAgo(LayerFilePath(part), 20);
  }
  // The counts, copies made and dropped since the test began.
  ThinningCounts Counts() const {
    ThinningCounts c = CountThinnedOutlines();
    c.made -= start_.made;
    c.dropped -= start_.dropped;
    return c;
  }
  ThinningCounts start_ = {};
};

struct CoastCase {
  const char* what;
  ObjectGraphics g;
};

void PrintTo(const CoastCase& c, std::ostream* os) { *os << c.what; }

class ThinnedCoasts : public ThinnedOutlines, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(ThinnedCoasts, AThinnedCoastDrawsThePixelsOfTheFullOne) {
  AddCoast(GetParam().g);
  SetOutlineThinning(0);
  DrawingCanvas full(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(full), kMapDrawn);
  EXPECT_EQ(Counts().made, 0u);

  SetOutlineThinning(1);
  DrawingCanvas thin(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(thin), kMapDrawn);
  ThinningCounts c = Counts();
  ASSERT_EQ(c.made, 1u) << "the coast is drawn from a thinned copy";
  // Of the 10,060 vertices, most a tenth to a fifth of a pixel apart, fewer
  // than half are kept.
  EXPECT_LT(c.vertices, 5000u);
  EXPECT_GT(c.vertices, 100u);

  EXPECT_EQ(PixelsApart(full, thin), 0);
  EXPECT_EQ(PixelsApart(thin, full), 0);
  // What the coast's own geometry puts where: land, the lake, the sea, the
  // islet and the shoal.
  struct Probe {
    int h, v;
    bool drawn;
  } probes[] = {{130, 150, GetParam().g.v[kGraphicsFill] == 1}, {170, 140, false}, {20, 280, false}, {395, 5, false}};
  for (const Probe& p : probes) {
    EXPECT_EQ(!thin.IsWhite(p.h, p.v), p.drawn) << "pixel (" << p.h << ", " << p.v << ")";
    EXPECT_EQ(!full.IsWhite(p.h, p.v), p.drawn) << "pixel (" << p.h << ", " << p.v << ")";
  }
  EXPECT_GT(CountDrawnIn(full, 327, 57, 334, 64), 0) << "the islet";
  EXPECT_GT(CountDrawnIn(thin, 327, 57, 334, 64), 0) << "the islet";
  EXPECT_GT(CountDrawnIn(full, 329, 39, 330, 43), 0) << "the shoal's west end";
  EXPECT_GT(CountDrawnIn(thin, 329, 39, 330, 43), 0) << "the shoal's west end";
}

const CoastCase kCoasts[] = {
    {"SolidFillOnePixelOutline", Graphics(kBlue, 1, 1, 1)},
    {"OutlineOnlyOnePixel", Graphics(kRed, 1, 1, 2)},
    {"SolidFillThreePixelOutline", Graphics(kBlue, 3, 1, 1)},
};

INSTANTIATE_TEST_SUITE_P(Styles, ThinnedCoasts, ::testing::ValuesIn(kCoasts),
                         [](const ::testing::TestParamInfo<CoastCase>& info) { return info.param.what; });

// A copy thinned from the whole copy a finer view made is the copy thinned
// from the file's vertices.
TEST_F(ThinnedOutlines, ACopyThinnedFromTheWholeCopyIsTheOneFromTheFile) {
  AddCoast(Graphics(kBlue, 1, 1, 1));
  DrawingCanvas fromFile(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(fromFile), kMapDrawn);
  const u64 thinned = Counts().vertices;
  ASSERT_EQ(Counts().kept, 1u);

  DropThinnedOutlines();
  const WPoint shore = CoarsePoint(80, 150);
  SetCurrentView(WRect{shore.x - kCanvasW / 2 * 256, shore.y - kCanvasH / 2 * 256, shore.x + kCanvasW / 2 * 256,
                       shore.y + kCanvasH / 2 * 256});
  DrawingCanvas fine(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(fine), kMapDrawn);
  ASSERT_EQ(Counts().kept, 1u) << "the whole copy";
  const u64 whole = Counts().vertices;

  SetCurrentView(CoarseView());
  DrawingCanvas fromWhole(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(fromWhole), kMapDrawn);
  EXPECT_EQ(Counts().kept, 2u);
  EXPECT_EQ(Counts().vertices, whole + thinned);
  int differ = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) differ += fromWhole.At(x, y) != fromFile.At(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(ThinnedOutlines, EditingTheObjectDropsItsThinnedCopy) {
  i32 pos = AddCoast(Graphics(kBlue, 1, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ASSERT_EQ(Counts().kept, 1u);
  ASSERT_FALSE(canvas.IsWhite(130, 150));

  // The coast moved 40 pixels west through the store, as an edit moves it.
  std::vector<WPoint> moved = Coast(-40);
  BufferedFile* f = Obj(Layer("Land"));
  Handle h = MyNewHandle((i32)(moved.size() * sizeof(WPoint)));
  std::memcpy(*h, moved.data(), moved.size() * sizeof(WPoint));
  ASSERT_EQ(FSInitObjectSegments(f, pos, h), 0);
  DisposeHandle(h);
  ASSERT_EQ(RecomputeObjectWRect(map_, Layer("Land"), pos), 0);

  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ThinningCounts c = Counts();
  EXPECT_EQ(c.dropped, 1u);
  EXPECT_EQ(c.kept, 0u);
  // The coast's east shore was at 286 pixels and is now at 246 pixels.
  EXPECT_TRUE(canvas.IsWhite(270, 150));
  EXPECT_FALSE(canvas.IsWhite(200, 150));

  // Settled again, it is read whole and thinned anew where it now lies.
  Settle();
  canvas.Clear(RGB(255, 255, 255));
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  c = Counts();
  EXPECT_EQ(c.made, 2u);
  EXPECT_EQ(c.kept, 1u);
  EXPECT_TRUE(canvas.IsWhite(270, 150));
  EXPECT_FALSE(canvas.IsWhite(200, 150));
}

TEST_F(ThinnedOutlines, ALayerFileReadAnewDropsItsThinnedCopies) {
  AddCoast(Graphics(kBlue, 1, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ASSERT_EQ(Counts().made, 1u);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(Counts().made, 1u) << "the next drawing takes the same copy";

  // Another program wrote the .OBJ: its time is all that tells.
  WrittenMinutesAgo(LayerFilePath(".OBJ"), 10);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ThinningCounts c = Counts();
  EXPECT_EQ(c.dropped, 1u);
  EXPECT_EQ(c.made, 2u);
  EXPECT_EQ(c.kept, 1u);
}

// Where every vertex is wanted: a fine scale (the vertices pixels apart
// leave nothing to thin: the drawing reads a copy of all 10,060 from memory)
// and vector output (a printed page, a picture: the file's own). Each view
// is centred on the coast's west shore.
struct FullCase {
  const char* what;
  i32 unitsPerPixel;
  int flag;        // a drawing flag set, or -1
  u64 copies;      // copies held after the drawing
  u64 vertices;    // the vertices they hold
};

void PrintTo(const FullCase& c, std::ostream* os) { *os << c.what; }

class FullVertices : public ThinnedOutlines, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullVertices, EveryVertexIsDrawn) {
  const FullCase& c = GetParam();
  AddCoast(Graphics(kBlue, 1, 1, 1));
  const WPoint shore = CoarsePoint(80, 150);
  SetCurrentView(WRect{shore.x - kCanvasW / 2 * c.unitsPerPixel, shore.y - kCanvasH / 2 * c.unitsPerPixel,
                       shore.x + kCanvasW / 2 * c.unitsPerPixel, shore.y + kCanvasH / 2 * c.unitsPerPixel});
  SetOutlineThinning(0);
  DrawingCanvas fromFile(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(fromFile, c.flag >= 0 ? Flags({c.flag}) : Flags()), kMapDrawn);
  SetOutlineThinning(1);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas, c.flag >= 0 ? Flags({c.flag}) : Flags()), kMapDrawn);
  ThinningCounts n = Counts();
  EXPECT_EQ(n.kept, c.copies);
  EXPECT_EQ(n.vertices, c.vertices);
  EXPECT_GT(CountDrawnIn(canvas, 0, 0, kCanvasW, kCanvasH), 1000);
  int differ = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) differ += canvas.At(x, y) != fromFile.At(x, y);
  EXPECT_EQ(differ, 0) << "the same pixels as the vertices read from the file";
}

const FullCase kFullCases[] = {
    {"FineScale", 256, -1, 1, 10060},
    {"VectorOutput", kCoarse, kDrawVector, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FullVertices, ::testing::ValuesIn(kFullCases),
                         [](const ::testing::TestParamInfo<FullCase>& info) { return info.param.what; });

// A ring that leaves the view eastward and comes back, its long stretches
// beyond the view zig-zagging far out, drawn at the fixture's scale (its
// vertices pixels apart: the whole copy). In the view it is the rectangle
// its near vertices make, edges and fill alike: the near corners stand on
// pixel centres, so the pixels from 100 to 200 of the rows and from 100 to
// the canvas's edge of the columns are drawn, and no other.
std::vector<PixelVertex> Zigzag(int h0, int v0, int h1, int v1, int dh, int dv, int n) {
  std::vector<PixelVertex> out;
  for (int i = 0; i <= n; ++i)
    out.push_back({h0 + (h1 - h0) * i / n + (i % 2 ? dh : 0), v0 + (v1 - v0) * i / n + (i % 2 ? dv : 0), false});
  return out;
}

// Rings whose far stretches have n vertices each: one out east and back,
// one round the view's south-east and south-west corners back in from the
// west, so that its far runs lie beyond two sides at once near the corners.
std::vector<PixelVertex> EastRing(int n) {
  std::vector<PixelVertex> ring = {{100, 100, true}};
  for (const PixelVertex& p : Zigzag(700, 100, 700, 200, 3000, 0, n)) ring.push_back(p);
  ring.push_back({100, 200, false});
  ring.push_back({100, 100, false});
  return ring;
}

std::vector<PixelVertex> CornerRing(int n) {
  std::vector<PixelVertex> ring = {{100, 100, true}};
  for (const auto& z : {Zigzag(700, 100, 700, 3000, 3000, 0, n), Zigzag(700, 3000, -700, 3000, 0, 2000, n),
                        Zigzag(-700, 3000, -700, 200, -2000, 0, n)})
    for (const PixelVertex& p : z) ring.push_back(p);
  ring.push_back({100, 200, false});
  ring.push_back({100, 100, false});
  return ring;
}

struct FarRingCase {
  const char* what;
  std::vector<PixelVertex> (*ring)(int);
  bool (*drawn)(int h, int v);
};

void PrintTo(const FarRingCase& c, std::ostream* os) { *os << c.what; }

const FarRingCase kFarRings[] = {
    {"OutEastAndBack", &EastRing, [](int h, int v) { return h >= 100 && v >= 100 && v <= 200; }},
    {"RoundTwoCorners", &CornerRing, [](int h, int v) { return (h >= 100 && v >= 100) || v >= 200; }},
};

class FarRings : public ThinnedOutlines, public ::testing::WithParamInterface<FarRingCase> {
 protected:
  // The ring drawn filled and outlined in one colour; the vertices the
  // fill's walk of the copy looked at one by one in the second drawing.
  i64 DrawRing(int n, DrawingCanvas* canvas) {
    AddLine("Land", kObjectPolygon, GetParam().ring(n), Graphics(kBlue, 1, 1, 1));
    Settle();
    EXPECT_EQ(Draw(*canvas), kMapDrawn);
    EXPECT_EQ(Counts().kept, 1u) << "the ring is drawn from its copy";
    canvas->Clear(RGB(255, 255, 255));
    const i64 before = ThinnedVerticesVisited(), outlineBefore = OutlineVerticesLookedAt();
    EXPECT_EQ(Draw(*canvas), kMapDrawn);
    outline_ = OutlineVerticesLookedAt() - outlineBefore;
    return ThinnedVerticesVisited() - before;
  }
  i64 outline_ = 0;  // the vertices the outline's walk looked at one by one
};

TEST_P(FarRings, TheViewHoldsTheNearVerticesRectangle) {
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  DrawRing(3000, &canvas);
  int wrong = 0;
  for (int v = 0; v < kCanvasH; ++v)
    for (int h = 0; h < kCanvasW; ++h)
      if (canvas.IsWhite(h, v) == GetParam().drawn(h, v) && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << h << ", " << v << ") should be " << (GetParam().drawn(h, v) ? "drawn" : "white");
  EXPECT_EQ(wrong, 0);
}

// The fill's walk looks at the few vertices near the view one by one and
// passes over each far run of 32 by its bounds, for its two ends: of a
// stretch's 10,000 far vertices it looks at some 600 (before, at all), and
// at the runs the stretch's ends and corners share with near vertices. The
// outline's walk looks at those runs alone.
TEST_P(FarRings, TheWalksGrowWithTheVerticesNearTheView) {
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  const int n = 10000;
  const i64 visited = DrawRing(n, &canvas);
  const int stretches = std::string(GetParam().what) == "OutEastAndBack" ? 1 : 3;
  EXPECT_GT(visited, 0);
  EXPECT_LE(visited, stretches * (2 * n / 32 + 2 * 32) + 8);
  // The outline's walk looks at none of a far run's vertices.
  EXPECT_GT(outline_, 0);
  EXPECT_LE(outline_, stretches * 3 * 32 + 8);
  EXPECT_FALSE(canvas.IsWhite(250, 150));
  EXPECT_TRUE(canvas.IsWhite(250, 50));
}

INSTANTIATE_TEST_SUITE_P(Rings, FarRings, ::testing::ValuesIn(kFarRings),
                         [](const ::testing::TestParamInfo<FarRingCase>& info) { return info.param.what; });

}  // namespace
