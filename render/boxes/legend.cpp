/*
 * Draws the Legend box and holds the partner's layer list. DrawLegend takes its place from
 * GetLegendRect and draws the frame, then either passes a picture file to DrawPictureFile or draws
 * a title and one row for each record from CollectLegendRows. GetLegendRect sizes a layer legend
 * through CountLegendRows, which runs the same collection, so the height and the rows follow one
 * rule. Collected handles are the caller's to dispose, while the partner list stays owned here.
 */
#include "render/boxes/legend.h"

#include <cstring>

#include "render/boxes/box_frame.h"
#include "render/boxes/box_rects.h"
#include "render/draw_state.h"
#include "render/picture_draw.h"
#include "render/text_metrics.h"
#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/fit_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct LegendStateRec {
  Handle layerList;  // LayerRecords; 0 none
};

LegendStateRec gLegend = {0};

constexpr i16 kLineSampleSymbol = 33;
constexpr i16 kAreaSampleSymbol = 34;
constexpr i16 kWhiteIndex = 2;
constexpr i16 kDarkGreyIndex = 3;
constexpr i16 kCustomColourNumber = 17;

// A null handle counts as 0 records, and the division drops a partial record at the end.
i32 LayerRecordCount(Handle h) { return h ? GetHandleSize(h) / (i32)sizeof(LayerRecord) : 0; }

// The foreground of a row's sample.
void SetSampleColour(const LayerRecord& layer, i32 printing) {
  i16 number = layer.defaultGraphics.v[kGraphicsColor];
  u32 rgb;
  i16 index = 0;
  if (number == kCustomColourNumber) {
    rgb = RGB(layer.colour[0], layer.colour[1], layer.colour[2]);
  } else {
    index = ColorNumToIndex(number);
    // Only layer mode swaps index 2 for 3; list mode and custom RGB colours keep what the layer
    // gives.
    if (gSettings.LegendMode == kLegendFromLayers && index == kWhiteIndex) index = kDarkGreyIndex;
    rgb = ColorTable[index];
  }
  if (printing == kBoxPrinted) {
    // The probe goes in as 0, and if it comes back as 1 the all-black option applies: palette
    // entry 1 then replaces even a custom colour.
    i16 probe = 0;
    ApplyAllBlackOption(&probe);
    if (probe == 1) rgb = ColorTable[1];
  }
  QDRGBForeColor(&rgb);
}

void SelectSampleFont(const LayerRecord& layer) {
  // Static, so that the address given to QDTextFont stays valid after this function returns; the
  // next call overwrites the name.
  static char face[33];
  if (layer.alternateFont != kNoAlternateFont && layer.alternateFont < AlternateFontCount && AlternateFontList) {
    // Font names sit in fixed 32-byte slots, so font 3 starts at byte 96. The 33rd byte ends a
    // name that fills its slot.
    std::memcpy(face, *AlternateFontList + (size_t)layer.alternateFont * 32, 32);
    face[32] = 0;
    QDTextFont((intptr_t)face);
  } else {
    SetSymbolFont();
  }
  QDTextSize(14);
}

void DrawLegendRow(const LayerRecord& layer, i32 r, const Rect& box, i32 printing) {
  char name[64];
  // The copy gets its own terminator, since the record's name may fill the whole field, and the
  // shortening below then leaves the record alone.
  std::memcpy(name, layer.name, sizeof layer.name);
  name[sizeof layer.name] = 0;
  SetBoxTextFont(printing);
  // A name starts at 0.1 inch and may run to 1.6, which leaves 0.1 inch before the sample at 1.7.
  FitTextToWidth(name, (i16)BoxInches(1.5), sizeof name);
  DrawBoxText(name, box.left + BoxInches(0.1), box.top + BoxInches((r + 0.75) * 0.25));

  Rect sample;
  i32 sampleLeft = box.left + BoxInches(1.7);
  // Row 0 is the title, so layers start at r = 1. There the sample runs from 0.3 to 0.5 inch below
  // the top, and the name's baseline is at 0.4375.
  i32 sampleTop = box.top + BoxInches((r + 0.6) * 0.25 - 0.1);
  i32 side = BoxInches(0.2);
  QDSetRect(&sample, (i16)sampleLeft, (i16)sampleTop, (i16)(sampleLeft + side), (i16)(sampleTop + side));
  if (printing != kBoxPrinted) SetPrintFontMode(1);
  SelectSampleFont(layer);
  SetSampleColour(layer, printing);
  i16 symbol = layer.defaultGraphics.v[kGraphicsSymbol];
  if (symbol == kLineSampleSymbol) {
    DrawSamplePolyline(sample, &layer.defaultGraphics, 0);
  } else if (symbol == kAreaSampleSymbol) {
    DrawSamplePolygon(sample, &layer.defaultGraphics, 0);
  } else {
    QDMoveTo((i16)sampleLeft, ClampCoordinate(box.top + BoxInches((r + 0.75) * 0.25)));
    // Codes below 32 are control characters, so a blank is drawn for them.
    QDDrawChar((char)(symbol < 32 ? ' ' : symbol));
  }
  if (printing != kBoxPrinted) SetPrintFontMode(0);
  // Black is put back so that the sample's colour does not carry over into later drawing.
  const u32 black = RGB(0, 0, 0);
  QDRGBForeColor(&black);
}

}  // namespace

// A const reference to the field: readers see the current list at once but cannot assign to it.
const Handle& LegendLayerList = gLegend.layerList;

void ReplaceLegendLayerList(Handle list) {
  // Passing in the handle already held must not dispose it, or the legend would keep a dead
  // handle.
  if (gLegend.layerList && gLegend.layerList != list) DisposeHandle(gLegend.layerList);
  gLegend.layerList = list;
}

Handle CollectLegendRows(i32* count) {
  *count = 0;
  Handle rows = 0;
  i32 candidates = 0;
  // List mode with no list held falls through to the sorted layers below.
  if (gSettings.LegendMode == kLegendFromList && LegendLayerList) {
    candidates = LayerRecordCount(LegendLayerList);
    // The extra byte keeps the request above zero, so an empty list can still give a handle with
    // count 0, which the caller must dispose.
    rows = MyNewHandle(candidates * (i32)sizeof(LayerRecord) + 1);
    if (rows && candidates) std::memcpy(*rows, *LegendLayerList, (size_t)candidates * sizeof(LayerRecord));
  } else if (LayerList) {
    rows = SortLayersByShownPlusName(&candidates);
  } else {
    return 0;  // no layers loaded yet: no rows, and nothing to report
  }
  if (!rows) return 0;
  LayerRecord* all = reinterpret_cast<LayerRecord*>(*rows);
  i32 kept = 0;
  for (i32 i = 0; i < candidates; ++i)
    if (!(all[i].flags & kNotInLegendFlag)) all[kept++] = all[i];
  *count = kept;
  return rows;
}

i32 CountLegendRows() {
  i32 count = 0;
  Handle rows = CollectLegendRows(&count);
  if (rows) DisposeHandle(rows);
  return count;
}

void DrawLegend(Rect mapRect, i32 printing) {
  if (!gSettings.LegendShown || IsDrawingHeld()) return;
  Rect box = BoxDrawingRect(GetLegendRect(mapRect), printing);
  DrawBoxFrame(box, printing);
  // Takes off the 3 pixels a side that CentredBox added, so the picture and the offsets below
  // start from the content's edge.
  QDInsetRect(&box, 3, 3);

  i16 mode = gSettings.LegendMode;
  if (mode == kLegendFromPicture || mode == kLegendFromPartnerPicture) {
    char file[kResourceStringSize + 1];
    GetMessageString(mode == kLegendFromPicture ? kLegendPictureMessage : kPartnerLegendPictureMessage, file);
    PictureRequest request = {};
    request.volume = ProgramVolume();
    request.folder = ProgramFolder();
    request.name = file;
    request.window = GetLegendBoxWindow();
    request.target = box;
    DrawPictureFile(request);
    return;
  }

  char title[kResourceStringSize + 1];
  GetMessageString(kLegendTitleMessage, title);
  SetBoxTextFont(printing);
  QDTextFace(printing == kBoxPrinted ? 0 : 1);
  DrawBoxText(title, box.left + BoxInches(0.1), box.top + BoxInches(0.175));
  QDTextFace(0);
  // The rule lies 0.05 inch below the title's baseline and stops 0.1 inch short of each side of
  // the 2-inch content.
  QDMoveTo(ClampCoordinate(box.left + BoxInches(0.1)), ClampCoordinate(box.top + BoxInches(0.225)));
  QDLineTo(ClampCoordinate(box.left + BoxInches(1.9)), ClampCoordinate(box.top + BoxInches(0.225)));

  i32 count = 0;
  Handle rows = CollectLegendRows(&count);
  if (rows) {
    for (i32 i = 0; i < count; ++i) DrawLegendRow(reinterpret_cast<LayerRecord*>(*rows)[i], i + 1, box, printing);
    DisposeHandle(rows);
  }
  QDTextFont(0);
  QDTextSize(12);
}
