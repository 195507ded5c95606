// Solid fills painted by the program into a DIB section: each pixel as the
// device's region of the same rings (and its polygon, for one ring) paints
// it, under clips and pen modes, and pixels probed where the fill rule puts
// them: a pixel whose centre lies on a left or top edge is inside, on a
// right or bottom edge outside; even-odd, so an overlap and a hole are
// left empty. A fill the program cannot paint exactly is left to the
// device, nothing painted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/ring_fill.h"

namespace {

const i32 kSide = 64;
const COLORREF kFill = RGB(192, 192, 192);
const u32 kWhite = 0xFFFFFF;

struct Rings {
  std::vector<POINT> points;
  std::vector<INT> counts;
  Rings& Add(std::vector<POINT> ring) {
    points.insert(points.end(), ring.begin(), ring.end());
    counts.push_back((INT)ring.size());
    return *this;
  }
};

// A DIB section of kSide square selected into its own DC, white, with a
// solid brush of kFill.
class Canvas {
 public:
  explicit Canvas(bool topDown = true, COLORREF background = RGB(255, 255, 255)) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = NewDIBSection32(dc_, kSide, kSide, topDown, &bits_);
    old_ = SelectObject(dc_, bitmap_);
    brush_ = CreateSolidBrush(kFill);
    oldBrush_ = SelectObject(dc_, brush_);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    topDown_ = topDown;
    u32 bg = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    for (i32 i = 0; i < kSide * kSide; ++i) static_cast<u32*>(bits_)[i] = bg;
  }
  ~Canvas() {
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, old_);
    DeleteObject(brush_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // The pixel at (x, y) from the top, as 0xRRGGBB.
  u32 At(i32 x, i32 y) const {
    GdiFlush();
    i32 row = topDown_ ? y : kSide - 1 - y;
    return static_cast<const u32*>(bits_)[(size_t)row * kSide + x] & 0xFFFFFF;
  }
  bool Filled(i32 x, i32 y) const { return At(x, y) != kWhite; }
  std::vector<u32> Pixels() const {
    std::vector<u32> out;
    for (i32 y = 0; y < kSide; ++y)
      for (i32 x = 0; x < kSide; ++x) out.push_back(At(x, y));
    return out;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HBRUSH brush_;
  HGDIOBJ old_, oldBrush_;
  void* bits_ = nullptr;
  bool topDown_;
};

// The pixels where the two canvases differ, as "(x,y)" texts, the first few.
std::string Differences(const Canvas& a, const Canvas& b, int* count) {
  std::string out;
  *count = 0;
  for (i32 y = 0; y < kSide; ++y)
    for (i32 x = 0; x < kSide; ++x)
      if (a.At(x, y) != b.At(x, y) && ++*count <= 8) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return out;
}

// Rings whose radius jumps from point to point, as a coastline's does.
std::vector<POINT> Jagged(i32 cx, i32 cy, i32 radius, i32 n, u32 seed) {
  std::vector<POINT> ring;
  for (i32 i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    double r = radius * (0.5 + 0.5 * ((seed >> 16) % 1000) / 1000.0);
    double a = 2 * 3.14159265358979 * i / n;
    ring.push_back(POINT{cx + (LONG)std::lround(r * std::cos(a)), cy + (LONG)std::lround(r * std::sin(a))});
  }
  ring.push_back(ring[0]);
  return ring;
}

struct Case {
  const char* what;
  Rings rings;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"a square, level and upright edges", Rings().Add({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}})});
  cases.push_back({"a triangle with its slope on pixel centres", Rings().Add({{0, 0}, {30, 30}, {0, 30}, {0, 0}})});
  cases.push_back({"shallow and steep edges both ways",
                   Rings().Add({{2, 5}, {60, 9}, {50, 12}, {61, 58}, {33, 40}, {4, 62}, {9, 30}, {2, 5}})});
  cases.push_back({"a square with a hole", Rings()
                                                .Add({{5, 5}, {55, 5}, {55, 55}, {5, 55}, {5, 5}})
                                                .Add({{20, 20}, {40, 22}, {38, 41}, {19, 39}, {20, 20}})});
  cases.push_back({"a ring touching itself at a point",
                   Rings().Add({{32, 32}, {50, 20}, {60, 32}, {50, 44}, {32, 32}, {14, 20}, {4, 32}, {14, 44}, {32, 32}})});
  cases.push_back({"a star crossing itself", Rings().Add({{32, 2}, {50, 60}, {2, 22}, {62, 22}, {14, 60}, {32, 2}})});
  cases.push_back({"overlapping islands", Rings().Add(Jagged(25, 30, 22, 60, 3)).Add(Jagged(40, 35, 20, 50, 5))});
  cases.push_back({"a coastline of many short edges", Rings().Add(Jagged(32, 32, 30, 400, 9))});
  cases.push_back({"a ring reaching beyond every edge of the bitmap",
                   Rings().Add({{-30, 10}, {40, -25}, {95, 30}, {50, 90}, {-10, 70}, {-30, 10}})});
  cases.push_back({"a ring left open (closed as the device closes it)", Rings().Add({{8, 3}, {58, 14}, {20, 59}})});
  cases.push_back({"thin slivers a pixel wide", Rings()
                                                     .Add({{3, 3}, {4, 3}, {4, 60}, {3, 60}, {3, 3}})
                                                     .Add({{10, 10}, {60, 11}, {60, 12}, {10, 11}, {10, 10}})})
  ;
  return cases;
}

// Every case, under no clip and under clips whose edges cut the rings,
// paints exactly the pixels the device's region paints, and a single ring
// those of the device's polygon too.
TEST(RingFill, PaintsThePixelsOfTheDevicesRegionUnderEveryClip) {
  const RECT clips[] = {{0, 0, 0, 0}, {11, 7, 41, 50}, {0, 30, 64, 31}, {31, 0, 33, 64}};
  for (const Case& c : Cases()) {
    for (const RECT& clip : clips) {
      for (bool topDown : {true, false}) {
        Canvas own(topDown), device(topDown), polygon(topDown);
        bool clipped = clip.right > 0;
        if (clipped) {
          for (const Canvas* k : {&own, &device, &polygon}) {
            HRGN r = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
            SelectClipRgn(k->dc(), r);
            DeleteObject(r);
          }
        }
        std::string label = std::string(c.what) + (clipped ? ", clipped to " + std::to_string(clip.left) + "," +
                                                                 std::to_string(clip.top) + "-" + std::to_string(clip.right) +
                                                                 "," + std::to_string(clip.bottom)
                                                           : "") +
                            (topDown ? ", top-down" : ", bottom-up");
        i64 before = RingFillsPainted();
        ASSERT_TRUE(PaintEvenOddRings(own.dc(), c.rings.points.data(), c.rings.counts.data(), (i32)c.rings.counts.size()))
            << label;
        EXPECT_EQ(RingFillsPainted(), before + 1) << label;
        HRGN region = CreatePolyPolygonRgn(c.rings.points.data(), c.rings.counts.data(), (int)c.rings.counts.size(), ALTERNATE);
        ASSERT_TRUE(region) << label;
        PaintRgn(device.dc(), region);
        DeleteObject(region);
        int differ = 0;
        std::string where = Differences(own, device, &differ);
        EXPECT_EQ(differ, 0) << label << ": " << where;
        if (c.rings.counts.size() == 1) {
          SetPolyFillMode(polygon.dc(), ALTERNATE);
          Polygon(polygon.dc(), c.rings.points.data(), c.rings.counts[0]);
          where = Differences(own, polygon, &differ);
          EXPECT_EQ(differ, 0) << label << " against the device's polygon: " << where;
        }
      }
    }
  }
}

// Pixels probed where the rule puts them, whatever either painter does.
TEST(RingFill, PaintsPixelsWhereTheRulePutsThem) {
  const u32 grey = 0xC0C0C0;
  Canvas c;
  Rings square;
  square.Add({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  ASSERT_TRUE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1));
  EXPECT_EQ(c.At(10, 10), grey) << "the top-left corner's pixel is inside";
  EXPECT_EQ(c.At(19, 19), grey) << "the last pixel before the right and bottom edges";
  EXPECT_EQ(c.At(15, 10), grey) << "the top edge's row";
  EXPECT_EQ(c.At(10, 15), grey) << "the left edge's column";
  EXPECT_FALSE(c.Filled(20, 15)) << "the right edge's column is outside";
  EXPECT_FALSE(c.Filled(15, 20)) << "the bottom edge's row is outside";
  EXPECT_FALSE(c.Filled(9, 15));
  EXPECT_FALSE(c.Filled(15, 9));

  // A right triangle whose slope passes through pixel centres: on row y
  // the slope meets x = y at a centre, which is the run's right end.
  Canvas t;
  Rings tri;
  tri.Add({{40, 40}, {60, 60}, {40, 60}, {40, 40}});
  ASSERT_TRUE(PaintEvenOddRings(t.dc(), tri.points.data(), tri.counts.data(), 1));
  for (i32 y : {41, 45, 50, 59}) {
    EXPECT_EQ(t.At(40, y), grey) << "row " << y << ": the left edge's pixel";
    EXPECT_EQ(t.At(40 + (y - 40) - 1, y), grey) << "row " << y << ": the pixel before the slope's";
    EXPECT_FALSE(t.Filled(40 + (y - 40), y)) << "row " << y << ": the pixel whose centre is on the slope";
  }
  EXPECT_FALSE(t.Filled(40, 40)) << "the apex's row holds a run of no pixels";
  EXPECT_FALSE(t.Filled(45, 60)) << "the bottom edge's row";

  // Even-odd: a hole and the middle of a star are left empty, even when the
  // DC is set to fill by winding.
  Canvas h;
  SetPolyFillMode(h.dc(), WINDING);
  Rings holed;
  holed.Add({{2, 2}, {30, 2}, {30, 30}, {2, 30}, {2, 2}}).Add({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  holed.Add({{47, 33}, {56, 62}, {32, 43}, {62, 43}, {38, 62}, {47, 33}});
  ASSERT_TRUE(PaintEvenOddRings(h.dc(), holed.points.data(), holed.counts.data(), 3));
  EXPECT_EQ(h.At(5, 15), grey);
  EXPECT_FALSE(h.Filled(15, 15)) << "the hole";
  EXPECT_EQ(h.At(10, 9), grey) << "the row above the hole";
  EXPECT_EQ(h.At(20, 15), grey) << "the hole's right edge's column belongs to the ring around it";
  EXPECT_FALSE(h.Filled(47, 48)) << "the middle of the star, inside two of its points";
  EXPECT_EQ(h.At(47, 38), grey) << "the star's top point";

  // A clip's edges: its right column and bottom row are outside it.
  Canvas k;
  HRGN r = CreateRectRgn(12, 14, 16, 18);
  SelectClipRgn(k.dc(), r);
  DeleteObject(r);
  ASSERT_TRUE(PaintEvenOddRings(k.dc(), square.points.data(), square.counts.data(), 1));
  EXPECT_EQ(k.At(12, 14), grey);
  EXPECT_EQ(k.At(15, 17), grey);
  EXPECT_FALSE(k.Filled(16, 15));
  EXPECT_FALSE(k.Filled(13, 18));
  EXPECT_FALSE(k.Filled(11, 15));
  EXPECT_FALSE(k.Filled(13, 13));
}

// The pen modes the map's fills use paint each pixel as the device does:
// copying over any background, masking a grey background.
TEST(RingFill, PaintsInThePenModeAsTheDeviceDoes) {
  Rings star;
  star.Add({{32, 2}, {50, 60}, {2, 22}, {62, 22}, {14, 60}, {32, 2}});
  for (int rop : {R2_COPYPEN, R2_MASKPEN, R2_MERGEPEN}) {
    Canvas own(true, RGB(100, 150, 250)), device(true, RGB(100, 150, 250));
    SetROP2(own.dc(), rop);
    SetROP2(device.dc(), rop);
    ASSERT_TRUE(PaintEvenOddRings(own.dc(), star.points.data(), star.counts.data(), 1)) << "mode " << rop;
    HRGN region = CreatePolyPolygonRgn(star.points.data(), star.counts.data(), 1, ALTERNATE);
    PaintRgn(device.dc(), region);
    DeleteObject(region);
    EXPECT_EQ(own.Pixels(), device.Pixels()) << "mode " << rop;
    EXPECT_NE(own.At(32, 10), 0x6496FAu) << "mode " << rop << ": the star painted";
  }
}

// Where the program cannot paint the device's pixels, nothing is painted
// and the caller is told to have the device fill.
TEST(RingFill, LeavesToTheDeviceWhatItCannotPaintExactly) {
  Rings square;
  square.Add({{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}});
  const std::vector<u32> blank = Canvas().Pixels();
  {
    Canvas c;
    SetROP2(c.dc(), R2_XORPEN);
    EXPECT_FALSE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1)) << "an exclusive-or mode";
    EXPECT_EQ(c.Pixels(), blank);
  }
  {
    Canvas c;
    WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    HGDIOBJ old = SelectObject(c.dc(), brush);
    EXPECT_FALSE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1)) << "a pattern brush";
    EXPECT_EQ(c.Pixels(), blank);
    SelectObject(c.dc(), old);
    DeleteObject(brush);
    DeleteObject(pattern);
  }
  {
    Canvas c;
    HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateRectRgn(30, 30, 50, 50);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(c.dc(), a);
    DeleteObject(a);
    DeleteObject(b);
    EXPECT_FALSE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1)) << "a clip of two rectangles";
    EXPECT_EQ(c.Pixels(), blank);
  }
  {
    Canvas c;
    SetViewportOrgEx(c.dc(), 3, 4, nullptr);
    EXPECT_FALSE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1)) << "a moved origin";
    EXPECT_EQ(c.Pixels(), blank);
  }
  {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP ddb = CreateCompatibleBitmap(screen, kSide, kSide);
    HGDIOBJ old = SelectObject(dc, ddb);
    EXPECT_FALSE(PaintEvenOddRings(dc, square.points.data(), square.counts.data(), 1)) << "a device's own bitmap";
    SelectObject(dc, old);
    DeleteObject(ddb);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  SetOwnRingFills(0);
  {
    Canvas c;
    EXPECT_FALSE(PaintEvenOddRings(c.dc(), square.points.data(), square.counts.data(), 1)) << "own fills turned off";
    EXPECT_EQ(c.Pixels(), blank);
  }
  SetOwnRingFills(1);
}

}  // namespace
