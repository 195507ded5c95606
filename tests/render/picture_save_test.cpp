// Saving the map as a picture and copying it: each form written, read back
// (the .bmp through LoadDIB, the .wmf through its placeable header, the
// .emf through the system's metafile calls) and compared with the
// offscreen image; a stopped or failed save leaves the old file as it was;
// the clipboard holds a DIB of the view.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "toolbox/drawing/draw_shapes.h"
#include "render/boxes/box_paint.h"
#include "render/boxes/box_rects.h"
#include "render/boxes/legend.h"
#include "render/output/map_dib.h"
#include "render/output/picture_save.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/drawing/picture_file.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// Holds a map with a red and a blue filled box, and the window and settings that saving works
// with. SetUp draws nothing, so each test calls Paint first: a bitmap save takes its pixels from
// the main image and is refused while that image is not marked current.
class PictureSave : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Copied before anything is changed, so that TearDown can put the settings back.
    saved_ = gSettings;
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    SetSelectedOnlyForPictures(0);
    // A popup without WS_VISIBLE never appears on screen, and having no frame its client area is
    // exactly the canvas size.
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kCanvasW, kCanvasH, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    SetMainWindow(window_);
    MakeMap({{"Shapes"}});
    AddBox("Shapes", kObjectRect, PixelWRect(100, 100, 200, 150), Graphics(kRed, 1, 1, 1));
    AddBox("Shapes", kObjectRect, PixelWRect(250, 200, 300, 260), Graphics(kBlue, 1, 1, 1));
  }
  void TearDown() override {
    EditSettings() = saved_;
    // Clears the global flag whatever state a test left it in.
    SetDrawingBlocked(0);
    DisposeMapImages();
    // The global is cleared before DestroyWindow, so it does not go on holding a dead handle.
    SetMainWindow(nullptr);
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    DrawingTest::TearDown();
  }
  // Draws the map into the main image, as the map window's paint does.
  void Paint() {
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    DrawFlags flags = {};
    ASSERT_EQ(DrawMap(window_, DrawingTestState::mapRect, CurrentView, flags), kMapDrawn);
    // A bitmap save depends on this mark. If the draw fails, ASSERT_EQ returns from Paint before
    // reaching it.
    SetMapImageCurrent(1);
  }
  // Reads the offscreen image, not the window. GetPixel gives CLR_INVALID outside the bitmap, so
  // the points must lie on the canvas.
  COLORREF ImagePixel(int x, int y) { return GetPixel(MapImages.main.dc, x, y); }
  std::string PathOf(const char* name) { return root_ + name; }
  // A file that cannot be opened reads as an empty vector, so a save that removed the old file
  // fails the comparison with its former bytes.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // The stream closes when the helper returns, so the save that follows finds the file free.
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  // Files in the test folder other than the ones named.
  int CountStrayFiles(const std::vector<std::string>& expected) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(PathOf("*.*").c_str(), &d);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      std::string name = d.cFileName;
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      bool known = false;
      // Compared without regard to case, as Windows treats file names.
      for (const auto& e : expected) known |= _stricmp(e.c_str(), name.c_str()) == 0;
      // Names containing .VDN or .vdn are passed over as well. What is left counts as something a
      // save failed to clean up.
      if (!known && name.find(".VDN") == std::string::npos && name.find(".vdn") == std::string::npos) ++n;
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return n;
  }
  // The probes at which every form must match the image.
  void ExpectMatchesImage(DrawingCanvas& canvas) {
    // The first point lies inside the red box, the second inside the blue one and the fourth just
    // below the red box's top edge. The other two are on empty ground, so misplaced or missing
    // fills show up.
    const POINT probes[] = {{150, 125}, {275, 230}, {50, 50}, {120, 105}, {350, 280}};
    for (const POINT& p : probes) EXPECT_EQ(canvas.At(p.x, p.y), ImagePixel(p.x, p.y)) << p.x << "," << p.y;
  }
  SettingsBlock saved_;
  HWND window_ = nullptr;
};

TEST_F(PictureSave, BitmapIsTheOffscreenImageWithTheShownBoxes) {
  Paint();
  // Turned on after the image was drawn, so the save itself has to add the bar.
  EditSettings().ScaleBarShown = 1;
  EditSettings().ScaleBarParts[0] = 1;
  QDSetPt(&EditSettings().ScaleBarPosition, 16000, 3200);  // centred at the top
  std::string path = PathOf("view.bmp");
  AlertScript script;
  ASSERT_EQ(WriteMapPicture(path.c_str(), kPictureBitmap, DrawingTestState::mapRect), 0);
  PackedDIB dib = LoadDIB(path.c_str());
  // Checked before use, since the header is read through the locked handle next.
  ASSERT_NE(dib, nullptr);
  const void* header = GlobalLock(dib);
  EXPECT_EQ(DIBWidth(header), kCanvasW);
  EXPECT_EQ(DIBHeight(header), kCanvasH);
  GlobalUnlock(dib);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Rect all;
  QDSetRect(&all, 0, 0, kCanvasW, kCanvasH);
  DrawDIB(dib, canvas.dc(), &kWholeDIBRect, &all);
  DisposeDIB(dib);
  ExpectMatchesImage(canvas);
  // The scale bar's frame is in the picture, not in the image.
  Rect bar = GetScaleBarRect(DrawingTestState::mapRect);
  // Five pixels down from the top left corner lies on the left side of the frame.
  EXPECT_EQ(canvas.At(bar.left, bar.top + 5), RGB(0, 0, 0));
  EXPECT_NE(ImagePixel(bar.left, bar.top + 5), RGB(0, 0, 0));
  EXPECT_TRUE(script.boxes.empty());
}

// A bitmap is the view as shown on screen, boxes included: each box in the
// saved file has, pixel for pixel, what its own window shows (its fonts,
// the Legend's bold title), not the print fonts of paper and metafiles.
TEST_F(PictureSave, ABitmapShowsEachBoxAsItsWindowShowsIt) {
  Paint();
  EditSettings().LegendMode = kLegendFromLayers;
  EditSettings().ScaleBarParts[0] = 1;
  EditSettings().DateLineKind = 0;
  EditSettings().TimeLineKind = 0;
  // A fixed comment gives the time stamp the same text in the file and in the window.
  std::strcpy(EditSettings().TimeStampComment, "Draft copy 1234");
  // The member pointer picks the setting that shows the box, and place finds its rectangle. The
  // lambdas capture nothing, so they convert to plain function pointers, and they give the three
  // calls one signature although the time stamp's takes a second argument.
  struct BoxCase {
    i32 kind;
    i32 SettingsBlock::*shown;
    Rect (*place)(Rect);
  };
  const BoxCase cases[] = {
      {kLegendBox, &SettingsBlock::LegendShown, [](Rect m) { return GetLegendRect(m); }},
      {kScaleBarBox, &SettingsBlock::ScaleBarShown, [](Rect m) { return GetScaleBarRect(m); }},
      {kTimeStampBox, &SettingsBlock::TimeStampShown, [](Rect m) { return GetTimeStampRect(m, 0); }},
  };
  for (const BoxCase& c : cases) {
    // Only one box is shown at a time, so no other box can cover the pixels being compared.
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    EditSettings().*c.shown = 1;
    // The name is the same on each pass, so from the second pass on the save also has to replace
    // an existing file.
    std::string path = PathOf("boxes.bmp");
    AlertScript script;
    ASSERT_EQ(WriteMapPicture(path.c_str(), kPictureBitmap, DrawingTestState::mapRect), 0) << c.kind;
    PackedDIB dib = LoadDIB(path.c_str());
    ASSERT_NE(dib, nullptr);
    DrawingCanvas saved(kCanvasW, kCanvasH);
    Rect all;
    QDSetRect(&all, 0, 0, kCanvasW, kCanvasH);
    DrawDIB(dib, saved.dc(), &kWholeDIBRect, &all);
    DisposeDIB(dib);
    Rect place = c.place(DrawingTestState::mapRect);
    const int w = place.right - place.left, h = place.bottom - place.top;
    // An empty or tiny rectangle would let the comparison pass with hardly a pixel looked at.
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 10);
    DrawingCanvas window(w, h);
    // The box is painted at the origin of its own canvas, while in the saved picture it sits at
    // its place on the map. With a place at left 30, top 10, window pixel (5, 3) is compared with
    // saved pixel (35, 13).
    PaintFloatingBox(window.dc(), c.kind, DrawingTestState::mapRect);
    int differ = 0, inked = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Parts of a box that hang over the canvas edge are not in the bitmap and cannot be
        // compared.
        if (place.left + x < 0 || place.top + y < 0 || place.left + x >= kCanvasW || place.top + y >= kCanvasH) continue;
        inked += window.At(x, y) == RGB(0, 0, 0);
        differ += window.At(x, y) != saved.At(place.left + x, place.top + y);
      }
    // Two blank boxes would also agree, so the window must show more than 50 black pixels.
    EXPECT_GT(inked, 50) << "box " << c.kind << " drew nothing in its window";
    EXPECT_EQ(differ, 0) << "box " << c.kind << ": the saved bitmap is not what its window shows";
    EXPECT_TRUE(script.boxes.empty());
  }
}

TEST_F(PictureSave, PlaceableMetafileHasItsHeaderAndPlaysLikeTheImage) {
  Paint();
  std::string path = PathOf("view.wmf");
  ASSERT_EQ(WriteMapPicture(path.c_str(), kPictureMetafile, DrawingTestState::mapRect), 0);
  std::vector<uint8_t> bytes = Bytes(path);
  // Everything below cuts the placeable header off the front, which needs at least that many bytes
  // in the file.
  ASSERT_GT(bytes.size(), (size_t)kPlaceableHeaderSize + kMetaHeaderSize);
  EXPECT_EQ(IsPlaceableMetaFileBytes(bytes.data(), bytes.size()), 1);
  uint8_t expected[kPlaceableHeaderSize];
  Point tl, br;
  QDSetPt(&tl, 0, 0);
  QDSetPt(&br, kCanvasW, kCanvasH);
  // Built from the same corners and screen resolution that the save should have used, so the
  // header can be compared byte for byte.
  PlaceableHeaderToDisk(tl, br, (i16)GetScreenDPI(), expected);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + kPlaceableHeaderSize),
            std::vector<uint8_t>(expected, expected + kPlaceableHeaderSize));
  // The metafile's own header states its length, which must cover exactly the bytes after the
  // placeable header, with none missing and none left over.
  EXPECT_EQ(MetaFileBytesFromHeader(bytes.data() + kPlaceableHeaderSize, bytes.size() - kPlaceableHeaderSize),
            (i64)(bytes.size() - kPlaceableHeaderSize));

  // The placeable header has to be dealt with here, as the system's own GetMetaFile does not read
  // files that begin with one.
  HMETAFILE wmf = MyGetMetaFile(path.c_str());
  ASSERT_NE(wmf, nullptr);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  // The mode is set first because SetViewportExtEx has no effect in MM_TEXT. It goes back to
  // MM_TEXT after playing, so that one unit is one pixel again.
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(canvas.dc(), kCanvasW, kCanvasH, nullptr);
  PlayMetaFile(canvas.dc(), wmf);
  SetMapMode(canvas.dc(), MM_TEXT);
  DeleteMetaFile(wmf);
  ExpectMatchesImage(canvas);
}

TEST_F(PictureSave, EnhancedMetafilePlaysLikeTheImage) {
  Paint();
  std::string path = PathOf("view.emf");
  ASSERT_EQ(WriteMapPicture(path.c_str(), kPictureEnhancedMetafile, DrawingTestState::mapRect), 0);
  HENHMETAFILE emf = GetEnhMetaFileA(path.c_str());
  ASSERT_NE(emf, nullptr);
  ENHMETAHEADER header = {};
  GetEnhMetaFileHeader(emf, sizeof header, &header);
  EXPECT_EQ(header.iType, (DWORD)EMR_HEADER);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  RECT all = {0, 0, kCanvasW, kCanvasH};
  // Played into the bounds it recorded, pixel for pixel.
  RECT bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1, header.rclBounds.bottom + 1};
  // The recorded bounds include their last row and column, hence the added 1: bounds from 0 to 299
  // are 300 pixels wide. Without it the picture would be squeezed by a pixel and the probes could
  // miss.
  PlayEnhMetaFile(canvas.dc(), emf, &bounds);
  (void)all;
  DeleteEnhMetaFile(emf);
  ExpectMatchesImage(canvas);
}

TEST_F(PictureSave, OnlySelectedObjectsLeavesTheOthersOut) {
  Paint();
  // The option is global; the next SetUp turns it off again.
  SetSelectedOnlyForPictures(1);
  std::string path = PathOf("sel.emf");
  ASSERT_EQ(WriteMapPicture(path.c_str(), kPictureEnhancedMetafile, DrawingTestState::mapRect), 0);
  HENHMETAFILE emf = GetEnhMetaFileA(path.c_str());
  ASSERT_NE(emf, nullptr);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  RECT all = {0, 0, kCanvasW, kCanvasH};
  PlayEnhMetaFile(canvas.dc(), emf, &all);
  DeleteEnhMetaFile(emf);
  // The test selects nothing, so neither box may be in the picture.
  EXPECT_EQ(CountColour(canvas, kRed), 0);
  EXPECT_EQ(CountColour(canvas, kBlue), 0);
}

TEST_F(PictureSave, AStoppedOrFailedSaveLeavesTheOldFileAsItWas) {
  Paint();
  AlertScript script;
  // The two metafile forms draw the map anew while saving, so blocking the drawing stops them. The
  // bitmap only needs the finished image and is made to fail below by marking that image as not
  // current.
  for (i32 form : {kPictureMetafile, kPictureEnhancedMetafile}) {
    std::string path = PathOf(form == kPictureMetafile ? "old.wmf" : "old.emf");
    WriteText(path, "OLD");
    SetDrawingBlocked(1);
    EXPECT_EQ(WriteMapPicture(path.c_str(), form, DrawingTestState::mapRect), kMapNotDrawn);
    SetDrawingBlocked(0);
    EXPECT_EQ(Bytes(path), std::vector<uint8_t>({'O', 'L', 'D'}));
  }
  // A bitmap of an image that is not current: the old file stays, the user is told.
  std::string bmp = PathOf("old.bmp");
  WriteText(bmp, "OLD");
  SetMapImageCurrent(0);
  EXPECT_EQ(WriteMapPicture(bmp.c_str(), kPictureBitmap, DrawingTestState::mapRect), -1);
  EXPECT_EQ(Bytes(bmp), std::vector<uint8_t>({'O', 'L', 'D'}));
  // The script has been listening since before the loop, so a count of one also shows that the two
  // blocked saves raised no box of their own.
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map is not fully drawn yet.  Let it finish drawing, then save the view again.");
  // Nothing half-written may be left beside the three old files.
  EXPECT_EQ(CountStrayFiles({"old.wmf", "old.emf", "old.bmp"}), 0);
}

TEST_F(PictureSave, SaveCommandWritesTheFormOfTheChosenFilter) {
  Paint();
  std::string path = PathOf("chosen.emf");
  AlertScript script;
  script.ChooseFile(kSavePictureTemplate + 50, path, 3, kPictureEnhancedMetafile);
  EXPECT_EQ(SaveMapPicture(), 0);
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_TRUE(script.files[0].isSave);
  // The filters are pairs of a description and a pattern, so three forms make six entries and
  // entry 5 is the third form's pattern.
  ASSERT_EQ(script.files[0].filters.size(), 6u);
  EXPECT_EQ(script.files[0].filters[5], "*.emf");
  // Only an enhanced metafile can be opened this way, so a handle shows that the chosen form was
  // written.
  HENHMETAFILE emf = GetEnhMetaFileA(path.c_str());
  EXPECT_NE(emf, nullptr);
  if (emf) DeleteEnhMetaFile(emf);

  // A stopped save says so and keeps the old file.
  script.ChooseFile(kSavePictureTemplate + 50, path, 3, kPictureEnhancedMetafile);
  SetDrawingBlocked(1);
  // Read before the second save, as the file now holds the finished picture from the first one.
  std::vector<uint8_t> before = Bytes(path);
  // WriteMapPicture tells of a stop only by its result. The command passes that result on and adds
  // the message checked below.
  EXPECT_EQ(SaveMapPicture(), kMapNotDrawn);
  SetDrawingBlocked(0);
  EXPECT_EQ(Bytes(path), before);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_EQ(script.boxes.back().text,
            "The picture was not saved completely. Any earlier file of that name is unchanged.");

  // Cancelling the file dialog ends the command with -1.
  script.CancelFile(kSavePictureTemplate + 50);
  EXPECT_EQ(SaveMapPicture(), -1);
}

TEST_F(PictureSave, CopyPutsADIBOfTheViewOnTheClipboard) {
  Paint();
  AlertScript script;
  i32 result = CopyMapToClipboard();
  // The clipboard can be out of reach, for example while another program has it open. Even then
  // exactly one box must tell the user, and the rest of the test is skipped.
  if (result != 0) {
    ASSERT_EQ(script.boxes.size(), 1u);
    GTEST_SKIP() << "no clipboard here: " << script.boxes[0].text;
  }
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle still belongs to the clipboard: the test must not free it and may use it only until
  // CloseClipboard.
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  const uint8_t* dib = static_cast<const uint8_t*>(GlobalLock(data));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(DIBWidth(dib), kCanvasW);
  EXPECT_EQ(DIBHeight(dib), kCanvasH);
  // Drawn back, it matches the image.
  size_t size = GlobalSize(data);
  // The test's own copy outlives the closed clipboard and is freed once it has been drawn.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(copy), dib, size);
  GlobalUnlock(copy);
  GlobalUnlock(data);
  CloseClipboard();
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Rect all;
  QDSetRect(&all, 0, 0, kCanvasW, kCanvasH);
  DrawDIB(copy, canvas.dc(), &kWholeDIBRect, &all);
  GlobalFree(copy);
  ExpectMatchesImage(canvas);
}

}  // namespace
