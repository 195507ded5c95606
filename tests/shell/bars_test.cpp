/*
 * Checks the message bar and info bar through what they produce: text on the clipboard, check
 * marks and greying in pop-up menus, and pixels on a canvas. The copy tests add objects to a
 * fixture map, flush them, tie a message line to one and then issue menu commands. The drawing
 * tests paint a bar into a DrawingCanvas and look for ink or background at chosen pixels.
 * Settings, the draw stop point, noted separator positions and the message object are shared
 * globals, so a test has to set the ones it depends on. The last test covers only the arithmetic
 * that maps a press to a palette cell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <string>

#include "exchange/export/export_object.h"
#include "render/draw_progress.h"
#include "render/view.h"
#include "render/display_settings.h"
#include "render/latlong_text.h"
#include "resources/resource.h"
#include "store/records/object_delete.h"
#include "render/drawing_fixture.h"
#include "shell/bars/bar_drawing.h"
#include "shell/bars/copy_texts.h"
#include "shell/bars/message_object.h"
#include "shell/bars/bar_menus.h"
#include "shell/controls/small_controls.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Takes over the handle: it is disposed here, so a caller must not touch it again. The copy runs
// to the first NUL and ignores the handle's size, so the contents must be terminated. A null
// handle gives an empty string.
std::string Text(Handle h) {
  std::string s = h ? std::string((const char*)*h) : std::string();
  DisposeHandle(h);
  return s;
}

// An empty result can mean that the clipboard could not be opened, that it holds no CF_TEXT, or
// that its text is empty.
std::string ClipboardText() {
  std::string s;
  if (!OpenClipboard(nullptr)) return s;
  // This handle belongs to the clipboard, so it is not freed here, and its text is copied out
  // before CloseClipboard.
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data) {
    const char* p = (const char*)GlobalLock(data);
    if (p) s = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return s;
}

TEST(CoordinateLines, AreTwentyTwoCharactersOfLongitudeAndLatitude) {
  Handle h = MyNewHandle(1);
  // Coordinates are millionths of a degree, shifted so that they start at 0: longitude 0 is
  // 180000000 and latitude 0 is 90000000. Here x is 56500000, and (56500000 - 180000000) / 1000000
  // gives -123.5. The line is 11 characters, a tab and 10 characters, 22 in all.
  ASSERT_EQ(AddCoordToText(180000000 - 123500000, 90000000 + 45250000, 0, h), 0);
  EXPECT_EQ(Text(h), "-123.500000\t 45.250000");
  h = MyNewHandle(1);
  // With 1 as the third argument a call ends its line with CR LF. The next call adds to the same
  // handle after the text already there, so the two lines come out in call order.
  ASSERT_EQ(AddCoordToText(180000000 + 1000000, 90000000 - 2000000, 1, h), 0);
  ASSERT_EQ(AddCoordToText(180000000, 90000000, 1, h), 0);
  EXPECT_EQ(Text(h), "   1.000000\t -2.000000\r\n   0.000000\t  0.000000\r\n");
}

// Objects whose coordinates and record lines the message bar copies.
class CopyTexts : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Without WS_VISIBLE the window never appears on the screen.
    window_ =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    NoteMainWindow(window_);  // the clipboard's owner
    MakeMap({{"Things"}});
  }
  // The noted window is cleared before it is destroyed, so no stale HWND stays behind. The message
  // object and last message are global and refer to this test's map, so they go before the base
  // class tears down.
  void TearDown() override {
    NoteMainWindow(nullptr);
    DestroyWindow(window_);
    ForgetMessageObject();
    ForgetLastMessage();
    DrawingTest::TearDown();
  }
  // The flush comes first so that objects the test has just added are written out before the copy
  // reads them. Text disposes the returned handle.
  std::string Coordinates(i32 position) {
    FlushBufferedFiles();
    return Text(PopInfoCopyCoordinates(map_, Layer("Things"), position));
  }
  // Builds the expected line on its own rather than through AddCoordToText, so a mistake there
  // cannot hide in both. For x 181000000 the first column is "   1.000000". No line end is added;
  // callers append "\r\n" where they expect one.
  static std::string Line(i32 x, i32 y) {
    char s[64];
    std::snprintf(s, sizeof s, "%11f\t%10f", (x - 180000000) / 1000000.0, (y - 90000000) / 1000000.0);
    return s;
  }
  HWND window_ = nullptr;
};

TEST_F(CopyTexts, PointPolylineAndRectangleCoordinates) {
  i32 point = AddBox("Things", kObjectPoint, PixelWRect(10, 20, 10, 20), Graphics(kRed));
  EXPECT_EQ(Coordinates(point), Line(WX(10), WY(20))) << "one line, no line end";

  // The boolean marks a vertex that starts a part, so these four vertices make two parts of two
  // points each.
  i32 line =
      AddLine("Things", kObjectPolyline, {{1, 1, true}, {2, 2, false}, {5, 5, true}, {6, 6, false}}, Graphics(kBlue));
  std::string expected = Line(WX(1), WY(1)) + "\r\n" + Line(WX(2), WY(2)) + "\r\n" + "\r\n" + Line(WX(5), WY(5)) +
                         "\r\n" + Line(WX(6), WY(6)) + "\r\n";
  EXPECT_EQ(Coordinates(line), expected) << "an empty line between the parts";

  // The corners are expected from (xMin, yMin) along yMax first and then back along xMax. The
  // first corner is not repeated at the end, and every line has a line end, unlike the single line
  // of a point.
  WRect r = PixelWRect(30, 40, 50, 60);
  i32 rect = AddBox("Things", kObjectRect, r, Graphics(kBlack));
  EXPECT_EQ(Coordinates(rect), Line(r.xMin, r.yMin) + "\r\n" + Line(r.xMin, r.yMax) + "\r\n" + Line(r.xMax, r.yMax) +
                                   "\r\n" + Line(r.xMax, r.yMin) + "\r\n");
}

TEST_F(CopyTexts, CopyObjectCoordinatesGoesToTheClipboardAndFollowsTheObject) {
  i32 point = AddBox("Things", kObjectPoint, PixelWRect(10, 20, 10, 20), Graphics(kRed));
  FlushBufferedFiles();
  // The marker text goes first, and the text after it is then taken as an object's line, which
  // IsLastMessageObjectLine confirms. SetMessageObject afterwards says which object the line
  // stands for.
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText("A point");
  EXPECT_EQ(IsLastMessageObjectLine(), 1);
  SetMessageObject(map_, Layer("Things"), point);
  ASSERT_EQ(PopInfoCopyText(kMenuMessagePopup, kCmdMessageCopyObjectCoordinates), 0);
  EXPECT_EQ(ClipboardText(), Line(WX(10), WY(20)));
  // This also replaces the coordinates on the clipboard, so "A point" is what must remain if the
  // record copy below has nothing to give.
  ASSERT_EQ(PopInfoCopyText(kMenuMessagePopup, kCmdMessageCopyText), 0);
  EXPECT_EQ(ClipboardText(), "A point");
  // Copy Object Record takes the export writer's Simple Point line; until
  // the writer gives one, nothing is copied and the clipboard keeps its text.
  i32 status = 0;
  Handle line = ExportObjectToHandle(map_, Layer("Things"), point, kExportSimplePoint, &status);
  // The length comes from the handle's size, so the record need not end in a NUL.
  std::string record = line ? std::string((const char*)*line, (size_t)GetHandleSize(line)) : "";
  DisposeHandle(line);
  ASSERT_EQ(PopInfoCopyText(kMenuMessagePopup, kCmdMessageCopyObjectRecord), 0);
  // The copy is expected to hold at most 255 characters. The handle is already disposed here, and
  // its old value serves only to tell whether there was a record.
  EXPECT_EQ(ClipboardText(), line ? record.substr(0, 255).c_str() : "A point");

  // A menu resource loads as a bar, and the pop-up itself is its first submenu.
  HMENU menu = GetSubMenu(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuMessagePopup)), 0);
  ASSERT_TRUE(menu);
  EnablePopInfoItems(kMenuMessagePopup, menu);
  EXPECT_FALSE(GetMenuState(menu, kCmdMessageCopyObjectCoordinates, MF_BYCOMMAND) & MF_GRAYED);
  // Renumbered to a position where nothing lives: the line is forgotten.
  RenumberMessageObject(map_, Layer("Things"), point, map_, Layer("Things"), point + 1);
  // Renumbering only moves the remembered position. The object is looked up when
  // EnablePopInfoItems runs next, and that call greys the two object commands and sets the
  // position to -1.
  EXPECT_EQ(MessageObject.position, point + 1);
  EnablePopInfoItems(kMenuMessagePopup, menu);
  EXPECT_TRUE(GetMenuState(menu, kCmdMessageCopyObjectCoordinates, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, kCmdMessageCopyObjectRecord, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(menu, kCmdMessageCopyText, MF_BYCOMMAND) & MF_GRAYED)
      << "the text itself can still be copied";
  EXPECT_EQ(MessageObject.position, -1);
  // Having no object is not an error: the command still returns 0.
  ASSERT_EQ(PopInfoCopyText(kMenuMessagePopup, kCmdMessageCopyObjectCoordinates), 0) << "nothing to copy";
}

TEST_F(CopyTexts, ADeletedObjectsLineHasNothingToCopy) {
  i32 point = AddBox("Things", kObjectPoint, PixelWRect(10, 20, 10, 20), Graphics(kRed));
  FlushBufferedFiles();
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText("A point");
  SetMessageObject(map_, Layer("Things"), point);
  EXPECT_EQ(IsMessageObjectLive(), 1);
  // The object was live a moment ago, so the greying below comes from the deletion alone. The
  // flush lets the lookup see the deleted mark.
  ASSERT_EQ(MarkObjectDeleted(map_, Layer("Things"), point, 1, 0, 0), 0);
  FlushBufferedFiles();
  HMENU loaded = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuMessagePopup));
  HMENU menu = GetSubMenu(loaded, 0);
  EnablePopInfoItems(kMenuMessagePopup, menu);
  EXPECT_TRUE(GetMenuState(menu, kCmdMessageCopyObjectCoordinates, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, kCmdMessageCopyObjectRecord, MF_BYCOMMAND) & MF_GRAYED);
  // Nothing told the message bar of the deletion; preparing the menu found it out and dropped the
  // object.
  EXPECT_EQ(MessageObject.position, -1) << "forgotten";
  // Destroying the loaded menu destroys its submenus too, so `menu` needs no call of its own.
  DestroyMenu(loaded);
}

TEST(PopInfoMenus, ReferenceMenuChecksTheShownBoxes) {
  HMENU loaded = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuReferencePopup));
  HMENU menu = GetSubMenu(loaded, 0);
  ASSERT_TRUE(menu);
  // On and off alternate in this order, so a check mark set from a neighbouring box's flag would
  // fail the test.
  EditSettings().RefViewShown = 0;
  EditSettings().LegendShown = 1;
  EditSettings().ScaleBarShown = 0;
  EditSettings().TimeStampShown = 1;
  EnablePopInfoItems(kMenuReferencePopup, menu);
  EXPECT_TRUE(GetMenuState(menu, kCmdReferenceCopyName, MF_BYCOMMAND) & MF_GRAYED) << "no reference view to copy";
  const struct {
    UINT command;
    bool checked;
  } cases[] = {
      {kCmdReferenceViewShow, false}, {kCmdLegendShow, true}, {kCmdScaleBarShow, false}, {kCmdTimeStampShow, true}};
  // GetMenuState returns all bits set for a command the menu lacks, so the cases expecting no
  // check mark also fail if their item is missing.
  for (const auto& c : cases)
    EXPECT_EQ((GetMenuState(menu, c.command, MF_BYCOMMAND) & MF_CHECKED) != 0, c.checked) << c.command;
  EditSettings().LegendShown = EditSettings().TimeStampShown = 0;
  HMENU point = GetSubMenu(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuPointPopup)), 0);
  EnablePopInfoItems(kMenuPointPopup, point);
  // The loop takes the vertex commands as one unbroken run of ids, from marking to deleting a
  // vertex. An id inserted between them is expected to be greyed as well.
  for (UINT c = kCmdPointMarkVertex; c <= kCmdPointDeleteVertex; ++c)
    EXPECT_TRUE(GetMenuState(point, c, MF_BYCOMMAND) & MF_GRAYED) << "no segmented object selected";
  EXPECT_FALSE(GetMenuState(point, kCmdPointCopyCoordinates, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(loaded);
}

TEST(PopInfoMenus, ClicksOpenTheMenuOfTheirField) {
  // The separators split the info bar into three fields: below 100, 100 to 199, and from 200 on. A
  // click on the separator's own column, x 100, counts for the field to its right. The menu opens
  // at the left edge of the field, not at the click, and at the y passed in as 20.
  NoteInfoBarSeparators(100, 200);
  POINT where;
  EXPECT_EQ(ChoosePopInfoMenu(0, POINT{99, 5}, 20, &where), kMenuPointPopup);
  EXPECT_EQ(where.x, 0);
  EXPECT_EQ(where.y, 20);
  EXPECT_EQ(ChoosePopInfoMenu(0, POINT{100, 5}, 20, &where), kMenuScalePopup);
  EXPECT_EQ(where.x, 100);
  EXPECT_EQ(ChoosePopInfoMenu(0, POINT{250, 5}, 20, &where), kMenuReferencePopup);
  EXPECT_EQ(where.x, 200);
  // In the message bar the marked point field ends before x 150, so 149 is inside it and 150
  // belongs to the message. The menu's y comes from the click here: 15 - 11 = 4.
  NoteMarkedFieldEnd(150);
  EditSettings().MarkedPointShown = 1;
  EXPECT_EQ(ChoosePopInfoMenu(1, POINT{149, 15}, 20, &where), kMenuMarkedPointPopup);
  EXPECT_EQ(where.y, 4) << "11 pixels above the click";
  EXPECT_EQ(ChoosePopInfoMenu(1, POINT{150, 15}, 20, &where), kMenuMessagePopup);
  // The end noted above is still 150, but it must not count while the field is hidden, so x 10 now
  // falls in the message.
  EditSettings().MarkedPointShown = 0;
  EXPECT_EQ(ChoosePopInfoMenu(1, POINT{10, 15}, 20, &where), kMenuMessagePopup);
}

// The columns where black ink is, at a row range.
int RightmostInk(const DrawingCanvas& c, int width, int top, int bottom) {
  // Stays -1 when no pixel in rows top to bottom - 1 is pure black. Other shades do not count, so
  // a coloured or grey pixel never moves the result.
  int right = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (c.At(x, y) == RGB(0, 0, 0) && x > right) right = x;
  return right;
}

TEST(MessageLine, MarksAnIncompleteDrawingBeforeTheText) {
  const int kW = 600, kH = 20;
  DrawingCanvas canvas(kW, kH);
  RECT bar = {0, 0, kW, kH};
  EditSettings().MarkedPointShown = 0;
  // The stop point is global; clearing it makes the first drawing the baseline without the marker.
  ClearDrawStopPoint();
  DrawMessageLine(canvas.dc(), bar, "Elm");
  // Row 0 is left out, so a line along the top edge could not be mistaken for the end of the text.
  int plain = RightmostInk(canvas, kW, 1, kH);
  EXPECT_EQ(canvas.At(kW - 2, 10), BarBackgroundColor()) << "the bar's face colour";
  // The popup mark sits 5 pixels in, ANDed over the face.
  int markInk = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 5; x < 15; ++x) markInk += canvas.At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(markInk, 0);

  SetDrawStopPoint(1, 2, 300);
  // Ink left from the first drawing would otherwise be measured again.
  canvas.Clear(RGB(255, 255, 255));
  DrawMessageLine(canvas.dc(), bar, "Elm");
  int incomplete = RightmostInk(canvas, kW, 1, kH);
  LOGFONTA lf;
  // This must ask for the same font as the message line uses, or the measured width would not
  // match the shift.
  FillPortLogFont(20, 11, 0, 0, &lf);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  SIZE marker;
  // The 18 characters include the blank after the bracket. Both drawings end in the same letters,
  // so the distance between their right edges is the width of what was put in front.
  GetTextExtentPoint32A(canvas.dc(), "[DRAW INCOMPLETE] ", 18, &marker);
  // GDI will not delete a font that is still selected into a DC, so the old one goes back first.
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
  EXPECT_NEAR(incomplete - plain, marker.cx, 2) << "the text moved right by the marker";
  ClearDrawStopPoint();
}

// The sink is a plain function pointer with no user data, so the text it receives has to be kept
// in a global.
std::string gHandedToBar;
i32 KeepBarText(const char* text) {
  gHandedToBar = text ? text : "";
  return 0;
}

TEST(MessageLine, AnIncompleteDrawingsProgressLineShowsTheMarkerOnce) {
  const int kW = 600, kH = 20;
  const char kProgress[] = "Drawing layer: Elm, Alpha";
  DrawingCanvas canvas(kW, kH);
  RECT area = {0, 0, kW, kH};
  EditSettings().MarkedPointShown = 0;
  SetDrawStopPoint(1, 2, 300);
  // What the drawing hands the bar, painted as the bar paints it, is as
  // wide as the marker and the progress line once.
  MessageBarSink previousSink = InstallMessageBarSink(&KeepBarText);
  ShowMapMessage(kProgress);
  // The old sink goes back before anything else runs, so later messages are not caught here.
  InstallMessageBarSink(previousSink);
  DrawMessageLine(canvas.dc(), area, gHandedToBar.c_str());
  // DrawMessageLine adds the marker itself while a stop point is set. If the drawing had already
  // put it into the handed text, this edge would lie one marker width further right than the edge
  // of the bare progress line.
  int handed = RightmostInk(canvas, kW, 1, kH);
  canvas.Clear(RGB(255, 255, 255));
  DrawMessageLine(canvas.dc(), area, kProgress);
  EXPECT_EQ(handed, RightmostInk(canvas, kW, 1, kH)) << gHandedToBar;

  // The bar's window text, which screen readers read, is that line too.
  HWND bar = CreateWindowExA(0, "STATIC", "", 0, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(bar);
  HWND previousBar = GetMessageBarWindow();
  SetMessageBarWindow(bar);
  // The bar is a plain static control, so its window text is exactly what SetMessageText stored,
  // marker included.
  SetMessageText(kProgress);
  char line[256] = "";
  GetWindowTextA(bar, line, sizeof line);
  EXPECT_STREQ(line, "[DRAW INCOMPLETE] Drawing layer: Elm, Alpha");
  // With the stop point gone the next message must come without the marker.
  ClearDrawStopPoint();
  SetMessageText("Elm");
  GetWindowTextA(bar, line, sizeof line);
  EXPECT_STREQ(line, "Elm");
  ForgetLastMessage();
  // The previous bar is put back before this window is destroyed, so the message code is not left
  // with a dead HWND.
  SetMessageBarWindow(previousBar);
  DestroyWindow(bar);
}

TEST(MessageLine, MarkedPointFieldEndsInASeparator) {
  const int kW = 600, kH = 20;
  DrawingCanvas canvas(kW, kH);
  RECT bar = {0, 0, kW, kH};
  EditSettings().MarkedPointShown = 1;
  // 77 degrees west and 38 degrees north, in millionths of a degree from the shifted origin.
  EditSettings().MarkedPoint = WPoint{180000000 - 77000000, 90000000 + 38000000};
  // The empty message keeps text ink out of the space beyond the field.
  DrawMessageLine(canvas.dc(), bar, "");
  // Switched off before the ASSERT, which leaves the test at once on failure and would otherwise
  // leave the field shown for later tests.
  EditSettings().MarkedPointShown = 0;
  ASSERT_GT(MarkedFieldEnd, 40);
  // The separator is checked in rows 1 to 14 only; nothing is claimed about the rows below.
  for (int y = 1; y < kH - 5; ++y) EXPECT_EQ(canvas.At(MarkedFieldEnd, y), RGB(0, 0, 0)) << y;
  EXPECT_NE(canvas.At(MarkedFieldEnd + 2, 3), RGB(0, 0, 0));
}

TEST(InfoBar, FieldsAreSeparatedByFullHeightLines) {
  const int kW = 700, kH = 20;
  DrawingCanvas canvas(kW, kH);
  RECT area = {0, 0, kW, kH};
  SetUserReady(0);
  PaintInfoBar(canvas.dc(), area);
  EXPECT_EQ(canvas.At(300, 0), RGB(0, 0, 0)) << "top edge";
  EXPECT_EQ(canvas.At(300, kH - 1), RGB(0, 0, 0)) << "bottom edge";
  EXPECT_EQ(canvas.At(10, 10), BarBackgroundColor()) << "no fields before the user is ready";
  SetUserReady(1);
  PaintInfoBar(canvas.dc(), area);
  SetUserReady(0);
  i16 x1 = 0, x2 = 0;
  // Drawing the fields once more hands back the two separator columns, which must agree with both
  // the noted globals and the pixels.
  DrawInfoBarFields(canvas.dc(), 10, kH, 1, &x1, &x2);
  ASSERT_GT(x1, 15);
  ASSERT_GT(x2, x1 + 15);
  EXPECT_EQ(InfoBarSeparators[0], x1) << "the pop-up menus read what the drawing noted";
  EXPECT_EQ(InfoBarSeparators[1], x2);
  for (int y = 0; y < kH; ++y) {
    EXPECT_EQ(canvas.At(x1, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(canvas.At(x2, y), RGB(0, 0, 0)) << y;
  }
  EXPECT_EQ(canvas.At(x1 + 3, 10), BarBackgroundColor()) << "the gap after a separator";
}

// The point field ends where the Focus Pt line laid it out; the Mouse Pt
// lines a drag draws into the same field must fit there too, whatever the
// coordinates: three-digit longitudes, either letter, every format.
TEST(InfoBar, PointFieldHoldsTheWidestLineOfEitherLabel) {
  const int kW = 900, kH = 20;
  DrawingCanvas canvas(kW, kH);
  RECT area = {0, 0, kW, kH};
  LOGFONTA lf;
  FillPortLogFont(4, 11, 0, 0, &lf);
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  // A second DC does the measuring, so the font selected for it does not disturb the canvas that
  // the bar paints on.
  HDC measure = CreateCompatibleDC(canvas.dc());
  HGDIOBJ old = SelectObject(measure, font);
  const WPoint savedFocus = FocusPoint;
  const i16 savedFormat = GetLatLongFormat();
  const WPoint points[] = {{180000000 - 96285000, 90000000 + 38000000},   // 96 deg W
                           {180000000 - 179999990, 90000000 - 89999990},  // 179 deg W, 89 deg S
                           {180000000 + 179999990, 90000000 + 89999990},  // 179 deg E, 89 deg N
                           {180000000 - 5000000, 90000000 + 5000000}};    // one digit each
  // Every focus point lays the field out afresh, and all four points are then measured against
  // that layout under both labels: 3 formats x 4 x 4 x 2 make 96 lines.
  for (i16 format : {kLatLongDecimal, kLatLongDegMin, kLatLongDegMinSec}) {
    SetLatLongFormat(format);
    for (const WPoint& focus : points) {
      SetFocusPoint(focus);
      SetUserReady(1);
      PaintInfoBar(canvas.dc(), area);
      SetUserReady(0);
      i16 x1 = 0, x2 = 0;
      DrawInfoBarFields(canvas.dc(), 10, kH, 1, &x1, &x2);
      for (const WPoint& shown : points) {
        char latitude[32], longitude[32];
        FormatLatLong(shown.x, shown.y, latitude, longitude);
        for (i16 label : {130, 131}) {
          char line[160];
          std::snprintf(line, sizeof line, "%s: %s %s", GetMessageString(label, nullptr), latitude, longitude);
          SIZE extent = {0, 0};
          // The fixed room adds up to 25 pixels, so with x1 at 200 a line could be at most 175
          // pixels wide.
          GetTextExtentPoint32A(measure, line, (int)std::strlen(line), &extent);
          // The pop-up mark and its room (15) from x 5, then the line, then
          // room before the field's end line.
          EXPECT_LE(5 + 15 + extent.cx + 5, x1) << format << " " << line;
        }
      }
      // This looks at the painted focus line itself: the five columns before the separator must
      // still be background at mid-height.
      for (int x = x1 - 5; x < x1; ++x) EXPECT_EQ(canvas.At(x, 10), BarBackgroundColor()) << "room before the line";
    }
  }
  // Focus point and format are shared with other tests, so the saved values go back.
  SetFocusPoint(savedFocus);
  SetLatLongFormat(savedFormat);
  SelectObject(measure, old);
  DeleteDC(measure);
  DeleteObject(font);
}

}  // namespace

namespace {

TEST(GeoPalette, PressesFallIntoOneOfFourCells) {
  // At a width of 80 a cell is 20 pixels: x 139 is 39 pixels in, which is cell 1, and 179 is 79
  // in, which is cell 3. At a width of 3 a cell would have no whole pixel, so the answer is -1.
  const struct {
    i32 x, left, width, cell;
  } cases[] = {
      {100, 100, 80, 0}, {139, 100, 80, 1}, {179, 100, 80, 3},  // the right-most quarter acts as item 24
      {200, 100, 80, 3}, {90, 100, 80, 0},                      // outside the window: held to the edge cells
      {102, 100, 3, -1},                                        // under 4 pixels wide: nothing
  };
  for (const auto& c : cases) EXPECT_EQ(PaletteCellAt(c.x, c.left, c.width), c.cell) << c.x << " " << c.width;
}

}  // namespace
