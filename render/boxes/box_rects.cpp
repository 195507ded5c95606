/*
 * Works out where each floating box stands and how big it is from a map or page rect and the
 * settings. Each box function gets its centre from BoxCentre, derives a content size from the rows
 * or text the box will show, and gives both to CentredBox, which adds the frame margin. BoxCentre
 * writes through its pointer into the settings, so merely asking for a rect can replace a stored
 * default or out-of-range position.
 */
#include "render/boxes/box_rects.h"

#include <cstring>

#include "render/boxes/box_frame.h"
#include "render/boxes/legend.h"
#include "render/boxes/scale_bar.h"
#include "render/boxes/time_stamp.h"
#include "render/picture_draw.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

i16 ClampFraction(i16 part) { return part < 0 ? 0 : (part > kBoxFractionUnit ? (i16)kBoxFractionUnit : part); }

// The rect of the size centred on the centre, grown by the frame's pixels.
Rect CentredBox(Point centre, i32 width, i32 height) {
  Rect r;
  // Integer halving puts the odd pixel on the right or bottom: centre 100 with width 5 gives 98 to
  // 103.
  i32 left = centre.h - width / 2, top = centre.v - height / 2;
  QDSetRect(&r, ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(left + width),
            ClampCoordinate(top + height));
  // A negative inset grows the rect by 3 pixels a side, so even a 0 by 0 content gives a 6 by 6
  // box.
  QDInsetRect(&r, -kBoxFrameGrowth, -kBoxFrameGrowth);
  return r;
}

}  // namespace

Point BoxCentre(Point* stored, double defaultH, double defaultV, Rect r) {
  // Both parts must be -32000 to mean the default; a single -32000 is clamped to 0 below.
  if (stored->h == -kBoxFractionUnit && stored->v == -kBoxFractionUnit) {
    // The defaults are single-precision fractions: 0.7 of 32000 is 22399.
    stored->h = (i16)((double)(float)defaultH * kBoxFractionUnit);
    stored->v = (i16)((double)(float)defaultV * kBoxFractionUnit);
  }
  stored->h = ClampFraction(stored->h);
  stored->v = ClampFraction(stored->v);
  Point c;
  // The product is taken in 64 bits before dividing. A rect from 100 to 1100 with a stored 25600
  // gives 100 + 800 = 900.
  c.h = ClampCoordinate(r.left + (i32)((i64)(r.right - r.left) * stored->h / kBoxFractionUnit));
  c.v = ClampCoordinate(r.top + (i32)((i64)(r.bottom - r.top) * stored->v / kBoxFractionUnit));
  return c;
}

HWND GetLegendBoxWindow() { return ShellLegendWindow(); }

Rect GetLegendRect(Rect mapRect) {
  Point centre = BoxCentre(&EditSettings().LegendPosition, 0.4, 0.5, mapRect);
  i16 mode = gSettings.LegendMode;
  if (mode == kLegendFromPicture || mode == kLegendFromPartnerPicture) {
    char file[kResourceStringSize + 1];
    GetMessageString(mode == kLegendFromPicture ? kLegendPictureMessage : kPartnerLegendPictureMessage, file);
    Rect size;
    if (GetPictureFileSize(ProgramVolume(), ProgramFolder(), file, &size) == 0)
      return CentredBox(centre, size.right - size.left, size.bottom - size.top);
    return CentredBox(centre, BoxInches(2.0), BoxInches(0.25));
  }
  if (mode != kLegendFromLayers && mode != kLegendFromList) return CentredBox(centre, 0, 0);  // only the margin
  i32 rows = CountLegendRows();
  // The extra row is the title's: 5 layers need 6 * 0.25 + 0.05 = 1.55 inches.
  return CentredBox(centre, BoxInches(2.0), BoxInches((rows + 1) * 0.25 + 0.05));
}

Rect GetScaleBarRect(Rect mapRect) {
  Point centre = BoxCentre(&EditSettings().ScaleBarPosition, 0.8, 0.7, mapRect);
  return CentredBox(centre, BoxInches(3.0), BoxInches(0.25 * CountScaleBarRows()));
}

Rect GetTimeStampRect(Rect mapRect, i32 measureInBox) {
  Point centre = BoxCentre(&EditSettings().TimeStampPosition, 0.2, 0.7, mapRect);
  u32 now = 0;
  GetDateTime(&now);
  char lines[kTimeStampLineCount][kTimeStampLineSize];
  i32 count = TimeStampLines(now, lines);

  GrafPtr saved = nullptr;
  // Without a box window the current port does the measuring, and no port has to be restored
  // afterwards.
  HWND box = measureInBox ? ShellTimeStampWindow() : nullptr;
  if (box) {
    QDGetPort(&saved);
    QDSetPort(box);
  }
  SetBoxTextFont(0);
  i32 widest = 0;
  for (i32 i = 0; i < count; ++i) {
    i32 w = QDTextWidth(lines[i]);
    if (w > widest) widest = w;
  }
  // Sizes are the output's: measured in the box window they are the screen's.
  i32 width = widest + BoxInches(0.2);
  // A stamp with no lines keeps the height of one, so it measures 0.2 by 0.2 inch before the frame
  // margin.
  i32 height = BoxInches(0.2 * (count < 1 ? 1 : count));
  if (box) QDSetPort(saved);
  return CentredBox(centre, width, height);
}
