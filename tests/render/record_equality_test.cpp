#include <gtest/gtest.h>

#include <cstring>

#include "render/record_equality.h"
#include "store/records/object_types.h"
#include "toolbox/drawing/port_fonts.h"
#include "render/world_screen.h"
#include "render/graphics_values.h"
#include "geometry/world_coords.h"
#include "render/text_metrics.h"
#include "support/drawing_canvas.h"
#include "view_fixture.h"

namespace {

TEST(RecordEquality, GraphicsAndAttributes) {
  ObjectGraphics a = {{1, 2, 3, 4, 5, 6, 7, 8}}, b = a;
  EXPECT_EQ(EqualObjectGraphics(a, b), 1);
  b.v[7] = 9;
  EXPECT_EQ(EqualObjectGraphics(a, b), 0);
  AttributeRecord r = {};
  r.x = 5;
  r.values[15] = 1;
  AttributeRecord s = r;
  EXPECT_EQ(EqualAttributeRecords(r, s), 1);
  s.values[15] = 0;
  EXPECT_EQ(EqualAttributeRecords(r, s), 0);
  s = r;
  s.mask = 1;
  EXPECT_EQ(EqualAttributeRecords(r, s), 0);
}

TEST(RecordEquality, ViewsByNameAndByFile) {
  ViewRecord a = {};
  strcpy(a.viewName, "Downtown");
  strcpy(a.mapName, "City");
  a.rect = {1, 2, 3, 4};
  strcpy(a.fileName, "DOWNTOWN.VEW");
  a.volume = 2;
  a.dirRef = 17;
  ViewRecord b = a;
  b.volume = 3;  // another folder, same names
  EXPECT_EQ(EqualViews(a, b, 1), 1);
  EXPECT_EQ(EqualViews(a, b, 0), 0);
  b = a;
  strcpy(b.viewName, "downtown");  // names compare exactly
  EXPECT_EQ(EqualViews(a, b, 1), 0);
  EXPECT_EQ(EqualViews(a, b, 0), 1);
  b = a;
  b.inUserFolder = 1;
  EXPECT_EQ(EqualViews(a, b, 1), 0);
  EXPECT_EQ(EqualViews(a, b, 0), 0);
}

// The box of the text as the text measures in the port, centred on the
// screen point of the rectangle's centre and taken back to the world.
WRect ExpectedTextWRect(const char* text, ObjectGraphics g, WRect r) {
  QDTextSize(12);
  QDTextFont(g.v[kGraphicsFont]);
  QDTextFace(StyleCodeToFace(g.v[kGraphicsTextStyle]));
  i16 lines = 1;
  i32 width = MeasureTextLines(text, &lines) + 10;
  FontInfo info;
  GetFontMetrics(&info);
  i32 height = (info.ascent + info.descent + info.leading) * lines + info.leading;
  QDTextFace(0);
  EXPECT_EQ(lines, 2);
  WPoint centre = WRectCenter(r.xMin, r.yMin, r.xMax, r.yMax);
  Point c = WorldToScreenPoint(centre.x, centre.y);
  Point topLeft, bottomRight;
  topLeft.h = (i16)(c.h - width / 2);
  topLeft.v = (i16)(c.v - height / 2);
  bottomRight.h = (i16)(topLeft.h + width);
  bottomRight.v = (i16)(topLeft.v + height);
  return ScreenToWorldRect(topLeft, bottomRight);
}

TEST_F(ViewTest, TextBoxesDependOnTheScale) {
  DrawingCanvas canvas(100, 100);
  ObjectGraphics g = {{0, 1, 1, 1, 1, 4, 0, 1}};
  const char* text = "Main Street\rDepot";
  WRect r = {180040000, 90020000, 180060000, 90040000};
  CurrentView = {180000000, 90000000, 180100000, 90062500};
  WRect box = r;
  ComputeTextWRect(text, g, &box);
  WRect expected = ExpectedTextWRect(text, g, r);
  EXPECT_TRUE(EqualWRects(box, expected)) << box.xMin << " " << box.yMin << " " << box.xMax << " " << box.yMax;
  EXPECT_NEAR((box.xMin + box.xMax) / 2.0, 180050000, 200);
  EXPECT_NEAR((box.yMin + box.yMax) / 2.0, 90030000, 200);
  EXPECT_GT(box.xMax - box.xMin, box.yMax - box.yMin) << "a wide two-line text";
  // Twice the view: the same box on the screen, twice the world box.
  CurrentView = {180000000, 90000000, 180200000, 90125000};
  WRect big = r;
  ComputeTextWRect(text, g, &big);
  WRect expectedBig = ExpectedTextWRect(text, g, r);
  EXPECT_TRUE(EqualWRects(big, expectedBig)) << big.xMin << " " << big.yMin << " " << big.xMax << " " << big.yMax;
  EXPECT_NEAR((double)(big.xMax - big.xMin) / (box.xMax - box.xMin), 2.0, 0.05);
}

}  // namespace
