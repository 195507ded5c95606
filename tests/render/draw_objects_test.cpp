// Every object type with its graphics, drawn through DrawMap straight into
// a DIB canvas and probed pixel by pixel.
#include <gtest/gtest.h>

#include <functional>

#include "drawing_fixture.h"
#include "picture_fixtures.h"
#include "render/object_draw.h"

namespace {

// One row of the table that drives DrawsTypeWithGraphics. The name becomes the last part of the
// test's name, so it has to be unique and made of letters, digits or underscores, as gtest
// requires.
struct ObjectCase {
  const char* name;
  std::function<void(DrawingTest*)> place;
  std::function<void(const DrawingCanvas&)> check;
  // An initializer_list only points at its array, so the copies gtest takes of a case share the
  // array of the original. That holds because kCases has static storage; a case built inside a
  // function would leave the list dangling.
  std::initializer_list<int> flags;
};

class ObjectDrawing : public DrawingTest, public ::testing::WithParamInterface<ObjectCase> {
 public:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Shapes"}});
    WriteFile("MAPA\\red.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    WriteFilledMetaFile(PathOf("MAPA\\plain.wmf"), RGB(0, 0, 255), false);
    WriteFilledMetaFile(PathOf("MAPA\\placed.wmf"), RGB(0, 0, 255), true);
    // The bytes are a readable bitmap under a .gif name, so the pattern expected by
    // OtherPictureTypeFillsPattern comes from the extension and not from broken contents.
    WriteFile("MAPA\\photo.gif", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    // Names a Windows file may have, drawn as stored.
    for (const char* name : {"my photo.bmp", "a+b=c;d.bmp", ".harbour.bmp", "dock.bmp"})
      WriteFile(std::string("MAPA\\") + name, SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    // Written one folder above MAPA as a readable bitmap. A red square in
    // PictureNameLeavingTheMapFolderFillsPattern would therefore mean that the "..\\" name was
    // followed.
    WriteFile("outside.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  }
  // The text follows the object's name in AddBox. It holds the letters of a text object or the
  // file name of a picture.
  i32 Box(u8 type, const WRect& area, ObjectGraphics g, const char* text = nullptr) {
    return AddBox("Shapes", type, area, g, "", text);
  }
  i32 Line(u8 type, const std::vector<PixelVertex>& vs, ObjectGraphics g, const char* name = "",
           const LineCodes& codes = {}) {
    return AddLine("Shapes", type, vs, g, name, codes);
  }
};

// Compares the exact RGB value, so a blended or slightly shifted colour does not count as red.
bool Red(const DrawingCanvas& c, int x, int y) { return c.At(x, y) == RGB(255, 0, 0); }
bool Blue(const DrawingCanvas& c, int x, int y) { return c.At(x, y) == RGB(0, 0, 255); }
// Both drawn and white pixels inside: a pattern, not a solid fill.
bool Patterned(const DrawingCanvas& c, int l, int t, int r, int b) {
  int drawn = 0, area = (r - l) * (b - t);
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) drawn += !c.IsWhite(x, y);
  // Between a tenth and nine tenths of the pixels must be drawn. For the 80 by 30 probe of
  // RectHatched that is more than 240 and fewer than 2160 of 2400, so neither an outline nor a
  // solid fill passes.
  return drawn > area / 10 && drawn < area * 9 / 10;
}

// The flag true starts a ring, and each ring repeats its first vertex to close itself. Both rings
// run the same way round, so a nonzero winding fill would cover the inner square; the hole appears
// only under an even-odd rule, where (150, 150) lies inside two rings.
const std::vector<PixelVertex> kSquareWithHole = {
    {50, 50, true},   {250, 50, false},  {250, 250, false}, {50, 250, false},  {50, 50, false},
    {100, 100, true}, {200, 100, false}, {200, 200, false}, {100, 200, false}, {100, 100, false}};

// The place functions receive a DrawingTest and cast it down to reach Box and Line, which is valid
// because DrawsTypeWithGraphics passes an ObjectDrawing. In Graphics the third argument picks the
// line pattern and the fourth the fill: here 1 is solid, 4 hatched and 2 none.
const ObjectCase kCases[] = {
    {"RectOutline",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectRect, PixelWRect(50, 50, 150, 100), Graphics(kRed));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 100, 50));
       EXPECT_TRUE(Red(c, 50, 75));
       EXPECT_TRUE(c.IsWhite(100, 75));
     },
     {}},
    {"RectSolid",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectRect, PixelWRect(50, 50, 150, 100), Graphics(kRed, 1, 1, 1));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 100, 75));
       EXPECT_TRUE(c.IsWhite(160, 75));
     },
     {}},
    {"RectHatched",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectRect, PixelWRect(50, 50, 150, 100), Graphics(kRed, 1, 1, 4));
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 60, 60, 140, 90)); },
     {}},
    {"CircleSolid",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectCircle, PixelWRect(100, 100, 200, 200), Graphics(kRed, 1, 1, 1));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 150, 150));
       EXPECT_TRUE(c.IsWhite(103, 103));  // the box's corner lies outside the oval
       // This pixel is 49 above the centre, just within the radius of 50, so the oval has to reach
       // the top of its box.
       EXPECT_TRUE(Red(c, 150, 101));
     },
     {}},
    {"Symbol",
     [](DrawingTest* t) {
       // A point's rect has no width or height, so the size of the symbol cannot come from it.
       static_cast<ObjectDrawing*>(t)->Box(kObjectPoint, PixelWRect(200, 150, 200, 150), Graphics(kRed, 1, 1, 2, 'A'));
     },
     [](const DrawingCanvas& c) {
       int red = 0;
       for (int y = 120; y < 180; ++y)
         for (int x = 170; x < 230; ++x) red += Red(c, x, y);
       // The threshold is low because the number of pixels depends on the font's glyph; the window
       // reaches about 30 pixels to either side of the point.
       EXPECT_GT(red, 5);
       EXPECT_EQ(DrawingTest::CountColour(c, kRed, 0, 0, 150, 300), 0);
     },
     {}},
    {"DottedPolyline",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolyline, {{20, 200, true}, {380, 200, false}},
                                            Graphics(kRed, 1, 4));
     },
     [](const DrawingCanvas& c) {
       int red = 0;
       for (int x = 20; x < 380; ++x) red += Red(c, x, 200);
       // Of the 360 probed pixels a solid line would colour all, so the two bounds accept a broken
       // line without fixing the exact dot length.
       EXPECT_GT(red, 60);
       EXPECT_LT(red, 300);  // gaps between the dots
     },
     {}},
    {"RailroadTies",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolyline, {{20, 200, true}, {380, 200, false}},
                                            Graphics(kRed, 1, 10));
     },
     [](const DrawingCanvas& c) {
       int ties = 0;
       // Looks five pixels above and below the line, clear of the line itself. With a tie every 10
       // pixels the 360 columns give about 36 hits, while a continuous band would give 360.
       for (int x = 20; x < 380; ++x) ties += Red(c, x, 195) || Red(c, x, 205);
       EXPECT_GE(ties, 30);   // one tie every 10 pixels
       EXPECT_LT(ties, 120);  // ties, not a band
       EXPECT_TRUE(Red(c, 200, 200));
     },
     {}},
    {"VectorArrow",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolyline, {{100, 150, true}, {300, 150, false}}, Graphics(kRed),
                                            "1 in = 1", VectorCodes(125000));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 210, 150));  // the vector starts at the pair's midpoint
       // The segment begins at x = 100, so red left of 190 would mean that the stored pair was
       // drawn as an ordinary line.
       EXPECT_EQ(DrawingTest::CountColour(c, kRed, 0, 140, 190, 160), 0);
       EXPECT_EQ(DrawingTest::CountColour(c, kRed, 290, 140, 400, 160), 0);
       // The two windows leave out the rows around 150, so the shaft adds nothing to the count.
       int head = DrawingTest::CountColour(c, kRed, 200, 140, 290, 149) +
                  DrawingTest::CountColour(c, kRed, 200, 152, 290, 160);
       EXPECT_GT(head, 4);  // the arrowhead's wedge beside the shaft
     },
     {}},
    {"VectorWithoutPaperScale",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolyline, {{100, 100, true}, {300, 200, false}}, Graphics(kRed),
                                            "no scale", VectorCodes(125000));
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 105, 105, 295, 195)); },
     {}},
    {"PolygonSolidWithHole",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolygon, kSquareWithHole, Graphics(kRed, 1, 1, 1));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 75, 75));
       EXPECT_TRUE(c.IsWhite(150, 150));
       EXPECT_TRUE(c.IsWhite(300, 150));
     },
     {}},
    {"PolygonHatchedWithHole",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolygon, kSquareWithHole, Graphics(kRed, 1, 1, 4));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Patterned(c, 55, 55, 95, 245));
       // The window stays 10 pixels inside the inner ring, so the ring's own outline is not
       // counted.
       EXPECT_EQ(DrawingTest::CountDrawnIn(c, 110, 110, 190, 190), 0);
     },
     {}},
    {"PolygonPrintedRingByRing",
     [](DrawingTest* t) {
       // The same object as in PolygonSolidWithHole; only the print flags below make the inner
       // square come out filled.
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolygon, kSquareWithHole, Graphics(kRed, 1, 1, 1));
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 75, 75));
       EXPECT_TRUE(Red(c, 150, 150));  // the inner ring is filled on its own
     },
     {kDrawVector, kDrawNotHatched}},
    {"PolygonNoPenNoFillIsDottedOutline",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Line(kObjectPolygon, kSquareWithHole, Graphics(kRed, 1, 2, 2));
     },
     [](const DrawingCanvas& c) {
       int red = 0;
       for (int x = 50; x < 250; ++x) red += Red(c, x, 50);
       // A solid top edge would give 200 red pixels and an undrawn one none. A polygon with
       // neither pen nor fill has to remain visible as dots.
       EXPECT_GT(red, 30);
       EXPECT_LT(red, 190);
       EXPECT_TRUE(c.IsWhite(75, 75));
     },
     {}},
    {"FittedText",
     [](DrawingTest* t) {
       // The carriage return splits the text into two lines, which share the box's height: rows 50
       // to 100 and 100 to 150.
       static_cast<ObjectDrawing*>(t)->Box(kObjectText, PixelWRect(50, 50, 350, 150), Graphics(kRed), "HELLO\rWORLD");
     },
     [](const DrawingCanvas& c) {
       EXPECT_GT(DrawingTest::CountColour(c, kRed, 50, 50, 350, 100), 20);
       EXPECT_GT(DrawingTest::CountColour(c, kRed, 50, 100, 350, 150), 20);
       // The two counts agree only if no pixel lies outside the box; the extra 1 takes in its
       // right and bottom edges.
       EXPECT_EQ(c.CountDrawn(), DrawingTest::CountDrawnIn(c, 50, 50, 351, 151));
     },
     {}},
    {"EmptyTextShowsPatternBox",
     [](DrawingTest* t) {
       // The text consists of line breaks alone, so there is no glyph to show and the box is
       // patterned instead.
       static_cast<ObjectDrawing*>(t)->Box(kObjectText, PixelWRect(50, 50, 150, 100), Graphics(kRed), "\r\r");
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 52, 52, 148, 98)); },
     {}},
    {"BitmapPicture",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack), "red.bmp");
     },
     [](const DrawingCanvas& c) {
       // The file is 4 by 4 pixels, so red at the centre of the 100 pixel box shows that it was
       // stretched.
       EXPECT_TRUE(Red(c, 150, 150));
       EXPECT_TRUE(Red(c, 101, 101));
       EXPECT_TRUE(c.IsWhite(210, 150));
     },
     {}},
    {"BitmapFoundForNameWithoutExtension",
     [](DrawingTest* t) {
       // SetUp writes no RED.PIC. The picture appears only if red.bmp is found by its base name,
       // and Windows ignores the difference in case.
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack), "RED.PIC");
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Red(c, 150, 150)); },
     {}},
    {"PlainMetafilePicture",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack),
                                           "plain.wmf");
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Blue(c, 150, 150));
       EXPECT_TRUE(Blue(c, 105, 195));
       EXPECT_TRUE(c.IsWhite(220, 150));
     },
     {}},
    {"PlaceableMetafilePicture",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack),
                                           "placed.wmf");
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Blue(c, 150, 150));
       EXPECT_TRUE(Blue(c, 195, 105));
       EXPECT_TRUE(c.IsWhite(220, 150));
     },
     {}},
    {"PictureNamedWithBlanksAndSigns",
     [](DrawingTest* t) {
       ObjectDrawing* d = static_cast<ObjectDrawing*>(t);
       d->Box(kObjectPicture, PixelWRect(20, 20, 80, 80), Graphics(kBlack), "my photo.bmp");
       d->Box(kObjectPicture, PixelWRect(120, 20, 180, 80), Graphics(kBlack), "a+b=c;d.bmp");
       d->Box(kObjectPicture, PixelWRect(20, 120, 80, 180), Graphics(kBlack), ".harbour.bmp");
       // Stored as dock.bmp; Win32 paths drop a trailing dot, so this name has to reach the same
       // file.
       d->Box(kObjectPicture, PixelWRect(120, 120, 180, 180), Graphics(kBlack), "dock.bmp.");
     },
     [](const DrawingCanvas& c) {
       EXPECT_TRUE(Red(c, 50, 50)) << "my photo.bmp";
       EXPECT_TRUE(Red(c, 150, 50)) << "a+b=c;d.bmp";
       EXPECT_TRUE(Red(c, 50, 150)) << ".harbour.bmp";
       EXPECT_TRUE(Red(c, 150, 150)) << "dock.bmp.";
     },
     {}},
    {"PictureNameLeavingTheMapFolderFillsPattern",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack),
                                           "..\\outside.bmp");
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 102, 102, 198, 198)); },
     {}},
    {"MissingPictureFillsPattern",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack),
                                           "gone.bmp");
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 102, 102, 198, 198)); },
     {}},
    {"OtherPictureTypeFillsPattern",
     [](DrawingTest* t) {
       static_cast<ObjectDrawing*>(t)->Box(kObjectPicture, PixelWRect(100, 100, 200, 200), Graphics(kBlack),
                                           "photo.gif");
     },
     [](const DrawingCanvas& c) { EXPECT_TRUE(Patterned(c, 102, 102, 198, 198)); },
     {}},
};

TEST_P(ObjectDrawing, DrawsTypeWithGraphics) {
  const ObjectCase& c = GetParam();
  c.place(this);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_TRUE(canvas.ok());
  DrawFlags flags = Flags(c.flags);
  // EXPECT and not ASSERT, so the pixel checks still run and report when the result is wrong.
  EXPECT_EQ(Draw(canvas, flags), kMapDrawn);
  c.check(canvas);
  // This also holds for the missing and refused pictures: a pattern drawn in place of a picture
  // does not make the drawing incomplete.
  EXPECT_FALSE(IsDrawIncomplete());
}

// Tests are named after their case, such as Types/ObjectDrawing.DrawsTypeWithGraphics/RectSolid,
// so a single one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Types, ObjectDrawing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A backed symbol over a red area: the backing square clears the area
// behind the glyph to the background, and without backing (the shell's
// answer to a missing symbol font) the area stays whole around the glyph.
class SymbolBackingDrawing : public ObjectDrawing {
 protected:
  // The setting outlives the fixture, and a failed ASSERT in the second case would leave it at 0
  // for later tests. It is therefore restored here and not at the end of the test body.
  void TearDown() override {
    SetSymbolBacking(1);
    ObjectDrawing::TearDown();
  }
};

// A plain TEST_F on a parameterised fixture: it has no parameter, so GetParam must not be called
// here.
TEST_F(SymbolBackingDrawing, BackingClearsTheAreaBehindABackedSymbolOnlyWhileOn) {
  // Each case probes its own red square; the squares sit side by side.
  const struct {
    i32 backing;
    i16 symbol;
    int left;
    bool cleared;
  } cases[] = {{1, 42, 20, true}, {0, 42, 140, false}, {1, 'A', 260, false}};
  // The objects are placed once, before the first drawing. The square goes in ahead of its symbol,
  // so that the symbol lies on top.
  for (const auto& c : cases) {
    Box(kObjectRect, PixelWRect(c.left, 100, c.left + 100, 200), Graphics(kRed, 1, 1, 1));
    Box(kObjectPoint, PixelWRect(c.left + 50, 150, c.left + 50, 150), Graphics(kBlue, 1, 1, 2, c.symbol));
  }
  // The drawings show all three squares under the current setting, but a case looks only at its
  // own square.
  for (const auto& c : cases) {
    SetSymbolBacking(c.backing);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(Draw(canvas, Flags({})), kMapDrawn);
    int white = 0, blue = 0;
    // Starts and ends one pixel inside the square, so white canvas beyond its edge is never
    // counted; that matters because an uncleared square must show no white at all.
    for (int y = 101; y < 199; ++y)
      for (int x = c.left + 1; x < c.left + 99; ++x) {
        white += canvas.IsWhite(x, y);
        blue += Blue(canvas, x, y);
      }
    EXPECT_GT(blue, 0) << "the symbol is drawn (" << c.symbol << ", backing " << c.backing << ")";
    if (c.cleared)
      EXPECT_GT(white, 20) << c.symbol;
    else
      EXPECT_EQ(white, 0) << c.symbol << ", backing " << c.backing;
  }
}

}  // namespace
