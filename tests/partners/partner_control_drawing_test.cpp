// What the user sees of a partner's layer control: the map drawn by the
// drawing engine into an offscreen DIB after CTRL and a partner-written
// <n>.TDO, and after SHOW RGBCONTROL (memory slot and file), on a layer
// file whose summary holds an alias between the coloured objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/search/show_on_map.h"
#include "partner_map_fixture.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/show_command.h"
#include "render/draw_map.h"
#include "render/draw_state.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/store_hooks.h"
#include "support/drawing_canvas.h"
#include "support/object_alias.h"
#include "toolbox/text/color_text.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// The map is drawn 1,000 world units (0.001 degree) to the pixel: pixel
// (h, v) of the 400 x 300 canvas shows 10 + h / 1000 degrees east and
// 10.3 - v / 1000 degrees north.
constexpr int kWidth = 400, kHeight = 300;
constexpr i32 kViewLeft = 180000000 + 10000000, kViewBottom = 90000000 + 10000000;

// Four solid black parcels on Harbor, side by side, 100 pixels apart:
// parcel k covers pixels 10 + 100k .. 80 + 100k across and 100 .. 200 down.
std::string ParcelQIE(int k) {
  char text[400];
  double west = 10.010 + 0.1 * k, east = west + 0.070;
  snprintf(text, sizeof text,
           "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
           "\"\" \"Parcel %d\" 0 \"Parcels\" \"Harbor\" RECT \"33B2C8A1000B000%d\" 0 \"X00\" 0 ONLY 0\r\n"
           "BLACK 1 BLACK BLACK %f 10.100000 %f 10.200000\r\n\r\n",
           k, k, west, east);
  return text;
}
std::string ParcelID(int k) { return "33B2C8A1000B000" + std::to_string(k); }
int ParcelMiddle(int k) { return 45 + 100 * k; }

Rect gMapRect;
void MapRect(Rect* r) { *r = gMapRect; }
i32 Scale() { return GetMapScale(); }

i32 sCutoff = 4000, sFromMemory = 1, sWriteList = 0;

class PartnerControlDrawing : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    InstallLayerControlHooks();
    StartLayerControl();
    ResetControlNumbers();
    AddPartner("PART", "PRTC");
    sCutoff = 4000;
    ShowSettings settings = {&sCutoff, &sFromMemory, &sWriteList};
    InstallShowSettings(&settings);
    QDSetRect(&gMapRect, 0, 0, kWidth, kHeight);
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    InstallViewShellHooks(&hooks);
    EditStoreHooks().getMapScale = &Scale;
    SetCurrentView(WRect{kViewLeft, kViewBottom, kViewLeft + kWidth * 1000, kViewBottom + kHeight * 1000});
    SetFixedScale(kNoFixedScale);
    ResetDrawHold();
  }
  void TearDown() override {
    ClearAllLayerFileControls();
    InstallShowSettings(nullptr);
    ForgetPendingObjects();
    EditStoreHooks().getMapScale = nullptr;
    InstallViewShellHooks(nullptr);
    PartnerMapTest::TearDown();
  }

  // Imports the parcels; with an alias, one of parcel 0 comes between
  // parcels 1 and 2 in the summary file.
  void ImportParcels(bool alias) {
    Import(ParcelQIE(0) + ParcelQIE(1));
    if (alias) MakeAliasObject(Find(ParcelID(0).c_str()), "Parcel 0 again");
    Import(ParcelQIE(2) + ParcelQIE(3));
    for (int k = 0; k < 4; ++k) ASSERT_NE(Find(ParcelID(k).c_str()).position, -1) << k;
  }
  void Import(const std::string& qie) {
    WriteText("parcels.QIE", qie);
    ASSERT_EQ(ImportFile(GetPathVolume(Folder().c_str()), Dir(), "parcels.QIE", nullptr), 0);
    UnlockLayers();
    // Codes other than "XXXXX" and "R" codes replace the layer's graphics:
    // grey solid areas.
    LayerRecord* parcels = EditLayerAt(LayerNameToIndex("Parcels"));
    parcels->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(4);
    parcels->defaultGraphics.v[kGraphicsFill] = 1;
    parcels->defaultGraphics.v[kGraphicsLineStyle] = 1;
    parcels->defaultGraphics.v[kGraphicsSize] = 1;
  }
  LayerFileRecord* Parcels() {
    i32 m = MapNameToIndex("Harbor");
    return EditLayerFileAt(m, LayerIDToFileIndex(m, LayerNameToID("Parcels")));
  }

  static void Draw(DrawingCanvas& canvas) {
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    DrawFlags flags = {};
    flags.f[kDrawDirect] = 1;
    QDSetPort(canvas.dc());
    ASSERT_EQ(DrawMap(canvas.dc(), gMapRect, CurrentView, flags), kMapDrawn);
  }
  // The colour in the middle of parcel k, and whether anything of it is drawn.
  static COLORREF Middle(const DrawingCanvas& canvas, int k) { return canvas.At(ParcelMiddle(k), 150); }
  // Pixels drawn in and around parcel k (of the colour, when one is given).
  static int DrawnOf(const DrawingCanvas& canvas, int k, const COLORREF* colour = nullptr) {
    int n = 0;
    for (int y = 95; y < 206; ++y)
      for (int x = 5 + 100 * k; x < 86 + 100 * k; ++x) n += colour ? canvas.At(x, y) == *colour : !canvas.IsWhite(x, y);
    return n;
  }
  static COLORREF Palette(i16 index) { return (COLORREF)ColorTable[index]; }
};

TEST_F(PartnerControlDrawing, CtrlDrawsEachObjectWithThePartnersCode) {
  ImportParcels(false);
  {
    DrawingCanvas canvas(kWidth, kHeight);
    Draw(canvas);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Middle(canvas, k), Palette(1)) << "parcel " << k << " in its own black";
  }
  std::string ids = Folder() + "FRIENDS\\1.IDS";
  ASSERT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Parcels|MODE=ON"), Reply("CTL!", "PATH|" + ids));
  ASSERT_EQ(ReadText(ids), ParcelID(0) + ParcelID(1) + ParcelID(2) + ParcelID(3));

  // The partner's codes, one per ID: the layer's graphics in colour 11
  // (blue), hidden, its own graphics, and an RGB colour with its own fill.
  std::string codes = "BXXXX00000XXXXXRX";
  codes += std::string{'\x00', '\x80', '\x40'};
  WriteText("FRIENDS\\1.TDO", codes);
  DrawingCanvas canvas(kWidth, kHeight);
  Draw(canvas);
  EXPECT_EQ(Middle(canvas, 0), Palette(11));
  EXPECT_EQ(DrawnOf(canvas, 1), 0) << "a code with a 0 hides the object";
  EXPECT_EQ(Middle(canvas, 2), Palette(1));
  EXPECT_EQ(Middle(canvas, 3), RGB(0, 0x80, 0x40));

  // Control ends: the user's own graphics come back.
  ASSERT_EQ(Ask("CTRL", "MAPN=Harbor|LAYR=Parcels|MODE=OFF"), "none");
  canvas.Clear(RGB(255, 255, 255));
  Draw(canvas);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Middle(canvas, k), Palette(1)) << k;
}

TEST_F(PartnerControlDrawing, ShowRGBControlColoursTheListedObjectsPastAnAlias) {
  ImportParcels(true);
  // Parcel 1 is not listed: only the listed objects are drawn, parcel 3
  // in outline only (fill 2).
  std::string list = "LST2=0000000000000000^tParcels^tHarbor^r" + ParcelID(0) + "^tX255000000^r" + ParcelID(2) +
                     "^tX000000255^r" + ParcelID(3) + "^t2000128000^r";
  for (i32 cutoff : {4000, 0}) {
    sCutoff = cutoff;  // 0: every list to <n>.TDO
    AlertScript script;
    ASSERT_EQ(Ask("SHOW", list + "|OPTN=RGBCONTROL SAMEVIEW NOSELECT"), "none");
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(Parcels()->controlNumber < 0, cutoff != 0) << "slot or file";
    DrawingCanvas canvas(kWidth, kHeight);
    Draw(canvas);
    EXPECT_EQ(Middle(canvas, 0), RGB(255, 0, 0)) << cutoff;
    EXPECT_EQ(DrawnOf(canvas, 1), 0) << cutoff;
    EXPECT_EQ(Middle(canvas, 2), RGB(0, 0, 255)) << cutoff;
    EXPECT_TRUE(Middle(canvas, 3) == RGB(255, 255, 255)) << cutoff;
    const COLORREF green = RGB(0, 128, 0);
    EXPECT_GT(DrawnOf(canvas, 3, &green), 2 * 70) << "the outline in the RGB colour, " << cutoff;
    EXPECT_EQ(CountPendingObjects(), 3) << cutoff;
    ForgetPendingObjects();
  }
}

}  // namespace
