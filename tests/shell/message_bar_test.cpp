/*
 * Checks what the message bar remembers and how it paints. The first two tests feed texts to
 * SetMessageText and read the result back through LastMessageText and IsLastMessageObjectLine;
 * that memory carries over from call to call, so the order of the texts matters. The last test
 * paints bars on an off-screen canvas and judges them by their pixels, with InkIn finding the
 * extent of the black text.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/message_bar.h"
#include "support/drawing_canvas.h"

namespace {

TEST(MessageBar, RemembersTextsExceptTemporaryOnes) {
  SetMessageText("Layer loaded");
  EXPECT_EQ(std::string(LastMessageText()), "Layer loaded");
  // The marker is not shown or remembered itself: it makes the text after it temporary, so
  // "Searching..." leaves "Layer loaded" in place.
  SetMessageText("NEXTMESSAGETEMP");
  SetMessageText("Searching...");
  EXPECT_EQ(std::string(LastMessageText()), "Layer loaded");
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText("Elm Street");
  EXPECT_EQ(std::string(LastMessageText()), "Elm Street");
  SetMessageText(nullptr);
  EXPECT_EQ(std::string(LastMessageText()), "Elm Street") << "null repaints the remembered text";
}

// Each step's text, then the remembered text and its object mark.
TEST(MessageBar, AnObjectMarkLastsUntilTheNextRememberedText) {
  ForgetLastMessage();
  const struct {
    const char* text;
    const char* remembered;
    i32 object;
  } steps[] = {
      {"NEXTMESSAGEOBJECT", "", 0},
      {"Elm Street (Roads, Alpha)", "Elm Street (Roads, Alpha)", 1},
      {nullptr, "Elm Street (Roads, Alpha)", 1},
      {"NEXTMESSAGETEMP", "Elm Street (Roads, Alpha)", 1},
      {"Searching...", "Elm Street (Roads, Alpha)", 1},
      {"Layer loaded", "Layer loaded", 0},
      {"NEXTMESSAGEOBJECT", "Layer loaded", 0},
      {"NEXTMESSAGETEMP", "Layer loaded", 0},
      {"Lake (Water, Alpha)", "Layer loaded", 0},
      {"Radius", "Radius", 0},
  };
  // The rows form one running sequence, so their order matters. Where both markers come before
  // "Lake (Water, Alpha)", the text is temporary, and the object mark is used up with it: "Radius"
  // is remembered as plain.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text ? step.text : "(null)");
    EXPECT_EQ(SetMessageText(step.text), 0);
    EXPECT_STREQ(LastMessageText(), step.remembered);
    EXPECT_EQ(IsLastMessageObjectLine(), step.object);
  }
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText("Elm Street (Roads, Alpha)");
  ForgetLastMessage();
  EXPECT_STREQ(LastMessageText(), "");
  EXPECT_EQ(IsLastMessageObjectLine(), 0);
}

// The drawn columns and rows of the canvas between left and right.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
};
Ink InkIn(const DrawingCanvas& canvas, int width, int height) {
  Ink ink;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      if (canvas.At(x, y) != RGB(0, 0, 0)) continue;
      // With no black pixel at all the four fields stay -1.
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  return ink;
}

TEST(MessageBar, PaintsItsTextInBlackOnWhiteFivePixelsIn) {
  const int kWidth = 240, kHeight = 40;
  DrawingCanvas canvas(kWidth, kHeight);
  ASSERT_TRUE(canvas.ok());
  const COLORREF kRed = RGB(255, 0, 0);
  const RECT bar = {10, 8, 210, 32};  // 200 x 24 pixels
  for (const char* text :
       {"", "Layer loaded", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}) {
    SCOPED_TRACE(text);
    // Red is a colour the bar does not paint with, so any red left inside is an unfilled pixel and
    // any other colour outside is a spill, as the long row of W's would cause if it were not
    // clipped.
    canvas.Clear(kRed);
    DrawMessageBar(canvas.dc(), bar, text);
    int inkInside = 0;
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++) {
        bool inside = x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom;
        COLORREF c = canvas.At(x, y);
        if (!inside) {
          ASSERT_EQ(c, kRed) << "outside the bar at " << x << "," << y;
        } else {
          // Text is drawn in black without a background: any other colour
          // is smoothing at a glyph's edge.
          ASSERT_NE(c, kRed) << "the bar is filled at " << x << "," << y;
          inkInside += c == RGB(0, 0, 0);
        }
      }
    Ink ink = InkIn(canvas, kWidth, kHeight);
    if (!text[0]) {
      EXPECT_EQ(inkInside, 0) << "an empty text leaves the bar white";
      continue;
    }
    ASSERT_GT(inkInside, 0);
    EXPECT_GE(ink.left, bar.left + 5) << "the text starts 5 pixels in";
    EXPECT_LE(ink.left, bar.left + 8);
    // The bar spans rows 8 to 32, so the middle of the ink must lie between 16 and 24.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (bar.top + bar.bottom) / 2.0, 4) << "centred in height";
  }
}

}  // namespace
