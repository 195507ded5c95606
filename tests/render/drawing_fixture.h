// A map folder made through the store's own calls, a fixed map rectangle
// and a white DIB canvas, so that drawing tests probe the pixels the engine
// draws into it for objects they place at known world positions.
//
// The view spans 1,000 world units per pixel: pixel (h, v) of the 400 x
// 300 canvas holds world (x0 + 1000 h .. + 1000, y0 + 300,000 - 1000 v ..
// - 1000); the helpers give the middle of that square.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/draw_map.h"
#include "render/draw_progress.h"
#include "render/graphics_values.h"
#include "render/map_images.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "support/drawing_canvas.h"
#include "support/map_tree.h"
#include "support/sample_folder.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/drawing/port_pens.h"

constexpr int kCanvasW = 400;
constexpr int kCanvasH = 300;
constexpr i32 kX0 = 100000000;
constexpr i32 kY0 = 50000000;
constexpr i32 kUnitsPerPixel = 1000;

// The world point of a canvas pixel.
inline i32 WX(int h) { return kX0 + kUnitsPerPixel * h + kUnitsPerPixel / 2; }
inline i32 WY(int v) { return kY0 + kCanvasH * kUnitsPerPixel - kUnitsPerPixel * v + kUnitsPerPixel / 2; }
// The world rect of a canvas rectangle (left, top, right, bottom in pixels).
inline WRect PixelWRect(int left, int top, int right, int bottom) {
  return WRect{WX(left), WY(bottom), WX(right), WY(top)};
}

// Graphics of an object: symbol, colour number, size, line style and fill
// as given, font 3, no frame, text style 1 (a test wanting others sets g.v).
inline ObjectGraphics Graphics(i16 colourIndex, i16 size = 1, i16 lineStyle = 1, i16 fill = 2, i16 symbol = 0) {
  ObjectGraphics g = {};
  g.v[kGraphicsSymbol] = symbol;
  g.v[kGraphicsColor] = ColorIndexToNum(colourIndex);
  g.v[kGraphicsSize] = size;
  g.v[kGraphicsLineStyle] = lineStyle;
  g.v[kGraphicsFill] = fill;
  g.v[kGraphicsFont] = 3;
  g.v[kGraphicsFrame] = 0;
  g.v[kGraphicsTextStyle] = 1;
  return g;
}

// What a test line carries beside its name: its CFCC and its colour word.
struct LineCodes {
  const char* cfcc = nullptr;  // three letters
  i32 colourWord = 0;
};
// The codes of a vector line: CFCC "V00", its magnitude in the colour word.
inline LineCodes VectorCodes(i32 magnitude) {
  LineCodes codes;
  codes.cfcc = "V00";
  codes.colourWord = magnitude;
  return codes;
}

// A vertex of a polyline or polygon in canvas pixels; start marks a new piece.
struct PixelVertex {
  int h, v;
  bool start;
};

struct DrawingTestState {
  static Rect mapRect;
  static void MapRect(Rect* r) { *r = mapRect; }
  static i32 Scale() { return GetMapScale(); }
  // The canvas as the map rect, the view over it, and the map scale from it.
  static void InstallCanvasView() {
    QDSetRect(&mapRect, 0, 0, kCanvasW, kCanvasH);
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    InstallViewShellHooks(&hooks);
    EditStoreHooks().getMapScale = &Scale;
    SetCurrentView(WRect{kX0, kY0, kX0 + kCanvasW * kUnitsPerPixel, kY0 + kCanvasH * kUnitsPerPixel});
  }
  static void RemoveCanvasView() {
    EditStoreHooks().getMapScale = nullptr;
    InstallViewShellHooks(nullptr);
    DisposeMapImages();
  }
};

// The sample map's world units of a longitude and a latitude in degrees.
inline i32 Lon(double degrees) { return (i32)std::lround((degrees + 180.0) * 1e6); }
inline i32 Lat(double degrees) { return (i32)std::lround((degrees + 90.0) * 1e6); }

// The view centred on (lon, lat), `degrees` of latitude high over the canvas.
inline void ViewAround(double lon, double lat, double degrees) {
  i32 h = (i32)(degrees * 1e6), w = h * kCanvasW / kCanvasH;
  SetCurrentView(WRect{Lon(lon) - w / 2, Lat(lat) - h / 2, Lon(lon) + w / 2, Lat(lat) + h / 2});
}

class DrawingTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    DrawingTestState::InstallCanvasView();
    SetFixedScale(kNoFixedScale);
    SetExtendMapWarned(1);
    ResetDrawHold();
    ResetAbortPollThrottle();
    DrainKeys();
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    DrawingTestState::RemoveCanvasView();
    MapTreeTest::TearDown();
  }

  static void DrainKeys() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
  }

  // The tree replaced by a copy of the sample map the build wrote, loaded
  // as a start loads it (see HaveBuiltSample).
  void CopyBuiltSample() {
    ResetTables();
    CopyTree(BuiltSampleFolder(), root_);
    LoadTree();
  }

  // Layers (top first) and one map "Alpha" in MAPA.
  void MakeMap(const std::vector<LayerSpec>& layers) {
    WriteLayerList(layers);
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha", "AL001"));
    LoadTree();
    map_ = MapAt(MapNameToIndex("Alpha"))->mapID;
  }
  i32 Layer(const char* name) const { return LayerNameToID(name); }

  BufferedFile* Obj(i32 layer) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(map_, layer, kObjFileType, 1024, &mi, &fi), 0);
    return CurrentObjFile();
  }

  // A RECT, CIRCLE, POINT, TEXT or PICTURE at the world rect.
  i32 AddBox(const char* layer, u8 type, WRect r, ObjectGraphics g, const char* name = "", const char* text = nullptr) {
    i32 layerID = Layer(layer);
    ObjectID id;
    NewObjectID(&id);
    i32 pos = -1;
    NewObject box;
    box.mapID = map_;
    box.layerID = layerID;
    box.type = type;
    box.id = id;
    box.digitizationScale = 24000;
    box.nameCapacity = (i16)(std::strlen(name) + 1);
    box.textCapacity = text ? (i16)(std::strlen(text) + 1) : 0;
    EXPECT_EQ(CreateEmptyObject(box, &pos), 0);
    BufferedFile* f = Obj(layerID);
    EXPECT_EQ(FSSetObjectName(f, pos, "", name, 0), 0);
    EXPECT_EQ(FSSetObjectGraphics(f, pos, g), 0);
    if (text && type == kObjectText) {
      std::vector<char> t(text, text + std::strlen(text) + 1);
      EXPECT_EQ(FSSetObjectText(f, pos, t.data(), 0), 0);
    }
    if (text && type == kObjectPicture) EXPECT_EQ(FSSetObjectPICTFile(f, pos, text), 0);
    EXPECT_EQ(ChangeObjectWRect(map_, layerID, pos, &r, 0, 0), 0);
    return pos;
  }

  // A POLYLINE or POLYGON through the pixel vertices.
  i32 AddLine(const char* layer, u8 type, const std::vector<PixelVertex>& vs, ObjectGraphics g, const char* name = "",
              const LineCodes& codes = {}) {
    std::vector<WPoint> points;
    for (const PixelVertex& v : vs) {
      WPoint p = {WX(v.h), WY(v.v)};
      if (v.start) p.x = (i32)((u32)p.x | kPieceStartFlag);
      points.push_back(p);
    }
    return AddWorldLine(layer, type, points, g, name, codes);
  }

  i32 AddWorldLine(const char* layer, u8 type, const std::vector<WPoint>& points, ObjectGraphics g,
                   const char* name = "", const LineCodes& codes = {}) {
    const char* cfcc = codes.cfcc;
    const i32 colourWord = codes.colourWord;
    i32 layerID = Layer(layer);
    ObjectID id;
    NewObjectID(&id);
    i32 pos = -1;
    i32 n = (i32)points.size();
    NewObject line;
    line.mapID = map_;
    line.layerID = layerID;
    line.type = type;
    line.id = id;
    line.digitizationScale = 24000;
    line.nameCapacity = (i16)(std::strlen(name) + 1);
    line.vertexCount = n;
    line.vertexBytes = n * 10;
    EXPECT_EQ(CreateEmptyObject(line, &pos), 0);
    BufferedFile* f = Obj(layerID);
    EXPECT_EQ(FSSetObjectName(f, pos, "", name, 0), 0);
    EXPECT_EQ(FSSetObjectGraphics(f, pos, g), 0);
    if (cfcc) {
      u8 code[4] = {(u8)cfcc[0], (u8)cfcc[1], (u8)cfcc[2], 0};
      EXPECT_EQ(FSSetObjectCFCC(f, pos, code), 0);
    }
    if (colourWord) EXPECT_EQ(FSSetObjectNoLongerStateCounty(f, pos, colourWord), 0);
    Handle h = MyNewHandle(n * (i32)sizeof(WPoint));
    std::memcpy(*h, points.data(), (size_t)n * sizeof(WPoint));
    EXPECT_EQ(FSInitObjectSegments(f, pos, h), 0);
    DisposeHandle(h);
    EXPECT_EQ(RecomputeObjectWRect(map_, layerID, pos), 0);
    return pos;
  }

  static DrawFlags Flags(std::initializer_list<int> set = {}) {
    DrawFlags f = {};
    f.f[kDrawDirect] = 1;
    for (int i : set) f.f[i] = 1;
    return f;
  }

  // Draws the current view straight into the canvas.
  i32 Draw(DrawingCanvas& canvas, DrawFlags flags = Flags()) {
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    QDSetPort(canvas.dc());
    return DrawMap(canvas.dc(), DrawingTestState::mapRect, CurrentView, flags);
  }

 public:
  static bool IsColour(COLORREF c, i16 index) { return c == (COLORREF)ColorTable[index]; }
  // Pixels of the colour within the canvas rectangle.
  static int CountColour(const DrawingCanvas& c, i16 index, int left = 0, int top = 0, int right = kCanvasW,
                         int bottom = kCanvasH) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += IsColour(c.At(x, y), index);
    return n;
  }
  // Every pixel of the canvas as the bitmap holds it, row by row from the top.
  static std::vector<COLORREF> RawPixels(const DrawingCanvas& c) {
    std::vector<COLORREF> pixels;
    pixels.reserve((size_t)kCanvasW * kCanvasH);
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x) pixels.push_back(c.Raw(x, y));
    return pixels;
  }
  static int CountDrawnIn(const DrawingCanvas& c, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += !c.IsWhite(x, y);
    return n;
  }

 protected:
  i32 map_ = 0;
};

inline Rect DrawingTestState::mapRect;

// Colour indexes the probes look for.
constexpr i16 kBlack = 1;
constexpr i16 kBlue = 11;
constexpr i16 kRed = 15;
