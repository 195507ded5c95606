// The arrow tool's clicks, bands and double clicks on the fixture map, and
// the object line of the message bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/bars/message_object.h"
#include "render/vector_field.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/tools/object_message.h"
#include "toolbox/text/program_time.h"
#include "map_tools_fixture.h"

namespace {

// Puts two objects well apart on the layer Things: a_ fills pixels 50 to 100 both ways and b_ is a
// point at 300, 200. Both members hold object positions, and 200, 250 serves the tests as empty
// map.
class ArrowTool : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    EditSettings().arrowFromCorner = 1;
    a_ = AddBox("Things", kObjectRect, PixelWRect(50, 50, 100, 100), Graphics(kRed, 1, 1, 1), "Lake");
    b_ = AddBox("Things", kObjectPoint, PixelWRect(300, 200, 300, 200), Graphics(kBlue), "Tower");
    FlushBufferedFiles();
  }
  i32 a_ = -1, b_ = -1;
};

TEST_F(ArrowTool, ClicksReplaceShiftClicksToggleAndEmptyMapClears) {
  // The steps build on each other: each starts from the selection the one before it left. A Shift
  // click on empty map keeps that selection, and only the plain click there clears it.
  struct Step {
    i16 h, v;
    i32 shift;
    std::vector<i32> selected;
  } steps[] = {
      {75, 75, 0, {a_}},   {300, 200, 0, {b_}}, {75, 75, 1, {a_, b_}},
      {300, 200, 1, {a_}}, {200, 250, 1, {a_}}, {200, 250, 0, {}},
  };
  // Steps are 100 ticks apart and none hits the same object as the one before, so no double click
  // is meant; the empty settings list at the end confirms it.
  u32 ticks = 1000;
  for (const Step& s : steps) {
    ClickAt(s.h, s.v, ticks += 100, s.shift);
    std::vector<i32> want = s.selected;
    // Selected() is compared in ascending order of position, whatever order the table lists the
    // objects in.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Selected(), want) << s.h << "," << s.v << " shift " << s.shift;
  }
  EXPECT_TRUE(dialogs_.settings.empty());
}

TEST_F(ArrowTool, AHitNamesTheObjectAndAMissClearsTheLine) {
  ClickAt(75, 75);
  // rfind with start 0 tests for a prefix, so whatever follows the name, layer and map is left
  // open.
  EXPECT_EQ(std::string(LastMessageText()).rfind("Lake (Things, Alpha)", 0), 0u) << LastMessageText();
  EXPECT_EQ(MessageObject.position, a_);
  ClickAt(200, 250, 2000);
  EXPECT_STREQ(LastMessageText(), "");
}

TEST_F(ArrowTool, ADoubleClickOpensTheSettingsOfTheOneObject) {
  ClickAt(75, 75, 1000);
  ClickAt(300, 200, 1010, 1);  // both selected
  ClickAt(75, 75, 2000);       // on a selected object, no double click yet
  // A plain click on an object that is already selected keeps the whole selection, whereas one on
  // an unselected object replaces it.
  ASSERT_EQ(Selected().size(), 2u);
  EXPECT_TRUE(dialogs_.settings.empty());
  // Five ticks after the last click on the same object, this one counts as the second of a double
  // click: it opens the settings and narrows the selection to that object.
  ClickAt(75, 75, 2005);
  ASSERT_EQ(dialogs_.settings.size(), 1u);
  EXPECT_FALSE(dialogs_.settings[0].isNew);
  EXPECT_EQ(dialogs_.settings[0].ref.position, a_);
  EXPECT_EQ(Selected(), std::vector<i32>{a_});
}

TEST_F(ArrowTool, ASecondClickOnAnotherObjectOrTooLateIsNoDoubleClick) {
  ClickAt(75, 75, 1000);
  // Quick enough for a double click, but on another object. The third click hits the same object
  // again one tick past the limit, so neither pair counts.
  ClickAt(300, 200, 1003);
  ClickAt(300, 200, 1003 + GetDblTime() + 1);
  EXPECT_TRUE(dialogs_.settings.empty());
}

TEST_F(ArrowTool, APlainClicksOneTimeSearchIsTakenOffAfterIt) {
  // The two layers get different flags so that putting each one back can be told from setting or
  // clearing them all. Both a hit and a miss must restore them.
  EditLayerAt(LayerIDToIndex(things_))->workingFlag = 1;
  EditLayerAt(LayerIDToIndex(locked_))->workingFlag = 0;
  ClickAt(75, 75);
  ClickAt(200, 250, 2000);
  EXPECT_EQ(LayerAt(LayerIDToIndex(things_))->workingFlag, 1);
  EXPECT_EQ(LayerAt(LayerIDToIndex(locked_))->workingFlag, 0);
}

TEST_F(ArrowTool, CtrlClicksAndBandsAskForTheLayersFirst) {
  struct Case {
    std::vector<TrackStep> track;
    i16 layersAnswer;
    std::vector<i32> selected;
  } cases[] = {
      {{{75, 75, 0, 1}, {75, 75, 0, 1}}, 1, {a_}},
      {{{75, 75, 0, 1}, {75, 75, 0, 1}}, 3, {b_}},           // Cancel keeps the selection
      {{{40, 40}, {70, 70}, {110, 110}}, 1, {a_}},           // a band
      {{{40, 40}, {70, 70}, {110, 110}}, 3, {b_}},           // cancelled band
      {{{40, 40}, {250, 250}, {320, 220, 1}}, 1, {a_, b_}},  // Shift was not held at the press
      {{{20, 250}, {24, 253}, {25, 254}}, 1, {}},            // a band under 10 pixels is a click
  };
  for (const Case& c : cases) {
    EditLayerAt(LayerIDToIndex(things_))->workingFlag = 1;
    RemoveAllSelectedObjects();
    // b_ is selected beforehand so that the outcomes differ: a cancelled dialog leaves b_, a
    // finished search replaces it, and a click on empty map clears it.
    AddSelectedObject(map_, things_, b_);
    dialogs_.layerDialogs = 0;
    dialogs_.layersAnswer = c.layersAnswer;
    Drag(c.track);
    std::vector<i32> want = c.selected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Selected(), want) << c.track.back().h << " answer " << c.layersAnswer;
    // The one three-step track ending at h 25 moves only 5 by 4 pixels, so it counts as a click
    // and asks for no layers.
    EXPECT_EQ(dialogs_.layerDialogs, c.track.size() == 3 && c.track.back().h == 25 ? 0 : 1);
  }
}

// The layers dialog itself ticks the layers a band looks at; after loading
// no layer is ticked yet.
TEST_F(ArrowTool, BandsSelectOnTheLayersTickedInTheLayersDialog) {
  // With no layers dialog of the fixture's installed, the program's own one runs and takes its
  // answers from the script.
  ToolDialogs real = {&SettingsDialog, nullptr};
  InstallToolDialogs(&real);
  // Pond lies inside the same band as a_ but on another layer, so only the ticked layers decide
  // whether it is selected.
  i32 other = AddBox("Locked", kObjectRect, PixelWRect(60, 60, 70, 70), Graphics(kBlue, 1, 1, 1), "Pond");
  FlushBufferedFiles();
  struct Case {
    const char* what;
    std::vector<std::pair<i16, i32>> clicks;  // (item, row); row -1 for a button
    std::vector<i32> selected;
    const char* message;
  } cases[] = {
      {"all layers", {{kSelectLayersAll, -1}, {kSelectLayersSelect, -1}}, {other, a_}, "2 objects selected"},
      {"the one layer Things", {{kSelectLayersList, 2}, {kSelectLayersSelect, -1}}, {a_}, "1 object selected"},  // rows: Locked, Temporary Layer, Things
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ticks outlast a pass: without this, the first case's choice of all layers would still hold
    // in the second.
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = 0;
    RemoveAllSelectedObjects();
    ForgetLastMessage();
    AlertScript script;
    auto& dialog = script.Dialog(kSelectLayersDialog);
    for (const auto& click : c.clicks) {
      if (click.second >= 0)
        dialog.Select(click.first, click.second);
      else
        dialog.Click(click.first);
    }
    Drag({{40, 40}, {70, 70}, {110, 110}});
    std::vector<i32> want = c.selected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Selected(), want);
    // The line reaches the bar through the shell's hook when start-up
    // installed it, else through the toolbox's sink that the script records.
    std::string shown = script.barTexts.empty() ? std::string(LastMessageText()) : script.barTexts.back();
    EXPECT_EQ(shown, c.message);
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].endCode, 1);
    // The streamed text is evaluated only when the check fails, so boxes[0] is not read while the
    // list is empty.
    EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
  }
}

TEST_F(ArrowTool, TheSecondaryButtonShowsTheIDAndTheCode) {
  char plain[512], withID[512];
  ASSERT_EQ(FormatObjectMessage(map_, things_, a_, plain), 0);
  {
    // The secondary button counts as held only while this object lives, so the braces limit it to
    // the one call.
    ToolTrack secondary({{0, 0}}, 1);
    ASSERT_EQ(FormatObjectMessage(map_, things_, a_, withID), 0);
  }
  std::string s(withID);
  // Checked first because substr throws when it starts past the end. The prefix is "[", sixteen
  // characters and "] ", so the name starts at 19.
  ASSERT_GE(s.size(), 19u);
  EXPECT_EQ(s[0], '[');
  EXPECT_EQ(s.substr(17, 2), "] ");
  EXPECT_EQ(s.substr(19).rfind("Lake (Things, Alpha)", 0), 0u) << s;
  EXPECT_EQ(std::string(plain).rfind("Lake (Things, Alpha)", 0), 0u) << plain;
}

TEST_F(ArrowTool, AVectorObjectsLengthComesOnlyFromAHitOnIt) {
  i32 v = AddLine("Things", kObjectPolyline, {{100, 150, true}, {200, 150, false}}, Graphics(kBlack), "1 in = 10 mi",
                  VectorCodes(100000));
  char text[512];
  ASSERT_EQ(FormatObjectMessage(map_, things_, v, text), 0);
  // Without a hit the line starts with the object's name: 12 characters and a space put the
  // bracket at 13.
  EXPECT_EQ(std::string(text).find("(Things, Alpha)"), std::string("1 in = 10 mi").size() + 1) << text;
  RememberVectorHit(map_, things_, a_, 3, 4);  // a hit on another object
  ASSERT_EQ(FormatObjectMessage(map_, things_, v, text), 0);
  EXPECT_NE(std::string(text).find("(Things, Alpha)"), std::string::npos) << text;
  RememberVectorHit(map_, things_, v, 3, 4);
  ASSERT_EQ(FormatObjectMessage(map_, things_, v, text), 0);
  // Components 3 and 4 give a length of 5, which now replaces the name, layer and map.
  EXPECT_STREQ(text, "5.000000 mi");
}

TEST_F(ArrowTool, ClickingAVectorShowsTheLengthOfTheVectorUnderTheClick) {
  i32 v = AddLine("Things", kObjectPolyline, {{100, 150, true}, {200, 150, false}}, Graphics(kBlack), "1 in = 10 mi",
                  VectorCodes(50000));
  ASSERT_EQ(FSSetObjectDigitizationScale(Obj(things_), v, 1000), 0);
  FlushBufferedFiles();
  Segment drawn = {WX(100), WY(150), WX(200), WY(150)};
  // Changes the segment in place from the digitized line to the vector as drawn, so the click
  // below aims at the middle of the drawn one. The scale 1000 and the 50000 must match those given
  // to the object above.
  ASSERT_EQ(ComputeVectorSegment(&drawn, 10, 1000, 50000), 1);
  float u = 0, w = 0;
  // The components come from the digitized line, not the drawn one. As the expected text uses the
  // same function, this checks that the click passes the right values on, not the arithmetic
  // itself.
  ComputeVectorComponents(Segment{WX(100), WY(150), WX(200), WY(150)}, 1000, 50000, &u, &w);
  Point mid = WorldToScreenPoint((drawn.x1 + drawn.x2) / 2, drawn.y1);
  ClickAt(mid.h, mid.v);
  ASSERT_EQ(Selected(), std::vector<i32>{v});
  char expected[64];
  std::snprintf(expected, sizeof expected, "%f mi", std::sqrt((double)u * u + (double)w * w));
  EXPECT_STREQ(LastMessageText(), expected);
  ClickAt(75, 75, 3000);  // another object: the vector's components are forgotten
  EXPECT_NE(VectorHit.ref.position, v);
}

}  // namespace
