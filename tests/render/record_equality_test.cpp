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

// In the program's own symbol font every character is one em wide, 16
// pixels at size 12, with 13 above the baseline, 3 below and no leading:
// two lines whose longer has 11 characters make a box of 11 x 16 + 10 = 186
// by 2 x 16 = 32 pixels, centred on the rectangle's centre.
TEST_F(ViewTest, TextBoxesDependOnTheScale) {
  DrawingCanvas canvas(100, 100);
  ObjectGraphics g = {{0, 1, 1, 1, 1, -1, 0, 1}};
  const char* text = "Main Street\rDepot";
  WRect r = {180040000, 90020000, 180060000, 90040000};
  struct {
    WRect view;
    WRect box;  // 125 or 250 world units a pixel
  } cases[] = {
      // Centre at pixel (400, 260): 307-493 across, 244-276 down.
      {{180000000, 90000000, 180100000, 90062500}, {180038375, 90028000, 180061625, 90032000}},
      // Twice the view: the same box on the screen, twice the world box.
      // Centre at pixel (200, 380): 107-293 across, 364-396 down.
      {{180000000, 90000000, 180200000, 90125000}, {180026750, 90026000, 180073250, 90034000}},
  };
  for (const auto& c : cases) {
    SetCurrentView(c.view);
    WRect box = r;
    ComputeTextWRect(text, g, &box);
    EXPECT_TRUE(EqualWRects(box, c.box)) << box.xMin << " " << box.yMin << " " << box.xMax << " " << box.yMax;
  }
}

}  // namespace
