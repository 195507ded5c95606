// Line styles chosen in the Layer List's graphics pop-up: the pen the layer
// keeps, the line the map then draws with the layer's graphics, and the
// check mark the pop-up shows for a layer that holds a pen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/drawing_fixture.h"
#include "resources/resource.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_dialog.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/menu_choice.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/text/color_text.h"

namespace {

// Answers the graphics pop-up with one command and notes the entry the
// Line Style submenu (GRAPHICS' second) carries its check mark at.
struct GraphicsMenu {
  static inline i32 choose = 0;
  static inline std::vector<UINT> checked;
  static i32 Answer(HMENU menu) {
    checked.clear();
    HMENU styles = GetSubMenu(menu, 1);
    for (i32 i = 0, n = styles ? GetMenuItemCount(styles) : 0; i < n; ++i)
      if (GetMenuState(styles, (UINT)i, MF_BYPOSITION) & MF_CHECKED) checked.push_back(GetMenuItemID(styles, i));
    return choose;
  }
};

// How a drawn line looks along its length.
enum Look { kNothing, kSolid, kDots, kDashes, kDashDot, kDashDotDot, kRailroad, kUnclear };

const char* LookName(Look look) {
  static const char* const kNames[] = {"nothing", "solid",        "dots",     "dashes",
                                       "dash-dot", "dash-dot-dot", "railroad", "unclear"};
  return kNames[look];
}

// The line the map drew in the band of rows around y = 150 between x = 60
// and 340: how it looks, and how many pixels thick its line is where drawn.
struct DrawnLine {
  Look look = kUnclear;
  int thickness = 0;
  std::string rows;
};

DrawnLine ReadLine(const DrawingCanvas& canvas) {
  const int left = 60, right = 340, top = 138, bottom = 163;
  DrawnLine line;
  line.rows = canvas.Rows(left, 143, left + 60, 158);
  std::vector<int> drawn;
  for (int x = left; x < right; ++x) {
    int n = 0;
    for (int y = top; y < bottom; ++y) n += !canvas.IsWhite(x, y);
    drawn.push_back(n);
  }
  int on = 0, tall = 0, thin = 0;
  for (int n : drawn) {
    on += n > 0;
    tall += n >= 9;
    thin = n > 0 && (thin == 0 || n < thin) ? n : thin;
  }
  line.thickness = thin;
  if (on == 0) {
    line.look = kNothing;
    return line;
  }
  if (on == (int)drawn.size()) {
    // Cross ties 5 pixels to each side every 10 pixels, or a plain line.
    line.look = tall >= 25 && tall <= 30 ? kRailroad : tall == 0 ? kSolid : kUnclear;
    return line;
  }
  // The runs of drawn columns, less the first and last (cut by the band's ends).
  std::vector<int> runs;
  int run = 0;
  for (size_t i = 0; i <= drawn.size(); ++i) {
    if (i < drawn.size() && drawn[i] > 0) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (runs.size() < 5) return line;
  runs.erase(runs.begin());
  runs.pop_back();
  int shortRuns = 0, longRuns = 0;
  for (int r : runs) {
    if (r <= 4)
      ++shortRuns;
    else if (r >= 7)
      ++longRuns;
    else
      return line;
  }
  if (longRuns == 0)
    line.look = kDots;
  else if (shortRuns == 0)
    line.look = kDashes;
  else if (shortRuns * 4 >= longRuns * 7)
    line.look = kDashDotDot;
  else if (shortRuns * 4 <= longRuns * 5)
    line.look = kDashDot;
  return line;
}

class LayerLineStyles : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Locked, as the start leaves every layer; its objects drawn with the
    // layer's default graphics (the Default column).
    MakeMap({{"Roads"}});
    line_ = AddLine("Roads", kObjectPolyline, {{20, 150, true}, {380, 150, false}}, Graphics(kBlue, 1, 1));
    FlushBufferedFiles();
    roads_ = EditLayerAt(LayerIDToIndex(Layer("Roads")));
    roads_->commonGraphics = 1;
    previous_ = InstallMenuChoiceAnswer(&GraphicsMenu::Answer);
  }
  void TearDown() override {
    InstallMenuChoiceAnswer(previous_);
    DrawingTest::TearDown();
  }
  // The layer's default graphics: red, the given pen type and width.
  void SetLayerPen(i16 penType, i16 width) {
    roads_ = EditLayerAt(LayerIDToIndex(Layer("Roads")));
    roads_->defaultGraphics = Graphics(kRed, width, penType);
  }
  // One opening of the Layer List: Roads chosen, the graphics box's pop-up
  // answered with the command, then OK.
  void ChooseInLayerList(i32 command) {
    GraphicsMenu::choose = command;
    AlertScript script;
    script.Dialog(kLayerListDialog)
        .Call([](HWND dialog) {
          for (i32 row = 0; row < LayerIndexCount; ++row)
            if (std::string(LayerIndexRowName(row)) == "Roads")
              VLSelectAndNotify(GetDlgItem(dialog, kLayerListList), row);
        })
        .Click(kLayerListSetGraphics)
        .Click(command ? kLayerListOK : kLayerListCancel);
    EXPECT_EQ(LayerListDialog(), 0);
    roads_ = EditLayerAt(LayerIDToIndex(Layer("Roads")));
  }

  LayerRecord* roads_ = nullptr;
  i32 line_ = 0;
  MenuChoiceAnswer previous_ = nullptr;
};

// Each entry of Line Style sets the pen its line style stands for (pen
// type and width, the width kept where the style gives none), and the map
// draws the layer's line with that pen: solid of the width for the first
// five but "white", dotted for a line without a pen, the Windows dash
// patterns for the rest, ties every 10 pixels for the railroad.
TEST_F(LayerLineStyles, EachEntryKeepsItsPenAndTheMapDrawsIt) {
  const struct {
    i32 command;
    const char* text;
    i16 penType, width;  // width -1: left as it was (3 here)
    Look look;
    int thickness;
  } cases[] = {
      {kCmdLineStyleSolid, "1 pt", 1, 1, kSolid, 1},
      {kCmdLineStyleNone, "white", 2, -1, kDots, 1},
      {kCmdLineStyleMedium, "2pt", 1, 2, kSolid, 2},
      {kCmdLineStyleThick, "3pt", 1, 3, kSolid, 3},
      {kCmdLineStyleHeavy, "4 pt", 1, 4, kSolid, 4},
      {kCmdLineStyleDotted, "dots", 4, -1, kDots, 1},
      {kCmdLineStyleDashDotDot, "dotdotdash", 5, -1, kDashDot, 1},
      {kCmdLineStyleDashDot, "dotdash", 3, -1, kDashDotDot, 1},
      {kCmdLineStyleDashed, "dashes", 7, -1, kDashes, 1},
      {kCmdLineStyleRailroad, "railroad", 10, -1, kRailroad, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetLayerPen(1, 3);
    ChooseInLayerList(c.command);
    EXPECT_EQ(roads_->defaultGraphics.v[kGraphicsLineStyle], c.penType) << "pen type";
    EXPECT_EQ(roads_->defaultGraphics.v[kGraphicsSize], c.width < 0 ? 3 : c.width) << "width";
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    ASSERT_EQ(Draw(canvas), kMapDrawn);
    DrawnLine line = ReadLine(canvas);
    EXPECT_STREQ(LookName(line.look), LookName(c.look)) << line.rows;
    EXPECT_EQ(line.thickness, c.thickness) << line.rows;
    EXPECT_GT(CountColour(canvas, kRed), 100) << "in the layer's colour";
  }
}

// For a layer that holds a pen, the pop-up checks the line style that pen
// and width make, whatever set them (a stored map, Object Settings, import).
TEST_F(LayerLineStyles, PopUpChecksTheStyleOfTheLayersPen) {
  const struct {
    i16 penType, width;
    i32 checked;
  } cases[] = {
      {1, 1, kCmdLineStyleSolid},      {2, 1, kCmdLineStyleNone},       {1, 2, kCmdLineStyleMedium},
      {1, 3, kCmdLineStyleThick},      {1, 4, kCmdLineStyleHeavy},      {4, 1, kCmdLineStyleDotted},
      {5, 1, kCmdLineStyleDashDotDot}, {3, 1, kCmdLineStyleDashDot},    {7, 1, kCmdLineStyleDashed},
      {6, 2, kCmdLineStyleDashed},     {10, 1, kCmdLineStyleRailroad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.penType) + "/" + std::to_string(c.width));
    SetLayerPen(c.penType, c.width);
    ChooseInLayerList(0);
    ASSERT_EQ(GraphicsMenu::checked.size(), 1u);
    EXPECT_EQ((i32)GraphicsMenu::checked[0], c.checked);
    EXPECT_EQ(roads_->defaultGraphics.v[kGraphicsLineStyle], c.penType) << "a dismissed pop-up changes nothing";
  }
}

}  // namespace
