/*
 * Runs the dialog that ties two pixels of a picture to world coordinates and works out from them
 * the rectangle the whole picture covers. GeoReferencePicture sets up one GeoState on its stack
 * and passes it to the dialog, where the handlers reach it through GeoStateOf. Clicks in the view
 * place a point or zoom, clicks in the overview move the view, and each change of zoom or scroll
 * goes through the clamped ranges before repainting. OK is enabled once both points are set, and
 * only a pair that passes the check yields a result.
 */
#include "shell/georef/geo_reference_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/display_settings.h"
#include "render/latlong_text.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "shell/georef/geo_reference_state.h"
#include "shell/georef/distance_dialog.h"
#include "shell/objects/lat_long_dialog.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

GeoState* GeoStateOf(HWND dialog) { return static_cast<GeoState*>(GetDialogData(dialog)); }

namespace {

enum : i16 {
  // Both steps are in pixels of the zoomed picture.
  kLineStep = 20,
  kPageStep = 100,
  kZoomInLimit = 15000,  // no zooming in once a scroll range passes it
};

// Lies off the picture, whose pixels count from 0.
const i32 kUnplaced = -100;

// Item rects in the dialog's own coordinates, whatever port is current.
Rect DialogItemRect(HWND dialog, i16 item) {
  GrafPtr saved;
  QDGetPort(&saved);
  QDSetPort(dialog);
  Rect r = GetItemRect(dialog, item);
  QDSetPort(saved);
  return r;
}

i32 Width(const Rect& r) { return r.right - r.left; }
i32 Height(const Rect& r) { return r.bottom - r.top; }

void SetupScrollBar(HWND dialog, i16 item, i32 max, i32 position) {
  HWND bar = GetDlgItem(dialog, item);
  if (!bar) return;
  // No page size is set, so the thumb can reach every position from 0 to max. SIF_DISABLENOSCROLL
  // keeps a bar with nothing to scroll visible but disabled.
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0, max, 0, position, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  EnableScrollBar(bar, SB_CTL, max > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// Ranges from the zoom; positions clamped to them.
void SetupGeoScrollBars(HWND dialog, i32 h, i32 v) {
  GeoState& geo = *GeoStateOf(dialog);
  const Rect view = DialogItemRect(dialog, kGeoView);
  // The ranges come from the zoomed size, so the zoom must be set before this call.
  UpdateGeoZoomedSize(geo);
  // A picture 1000 pixels wide when zoomed, in a view of 400, scrolls from 0 to 600; one that fits
  // has range 0 and stays at 0.
  geo.hMax = std::max(0, geo.ZW - Width(view));
  geo.vMax = std::max(0, geo.ZH - Height(view));
  geo.h = std::clamp(h, 0, geo.hMax);
  geo.v = std::clamp(v, 0, geo.vMax);
  SetupScrollBar(dialog, kGeoHScroll, geo.hMax, geo.h);
  SetupScrollBar(dialog, kGeoVScroll, geo.vMax, geo.v);
}

// Paints at once instead of waiting for the next paint message, so that a placed point shows
// before its coordinates are asked for.
void RepaintView(HWND dialog) {
  HWND view = GetDlgItem(dialog, kGeoView);
  if (!view) return;
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
}

// The point is in zoomed picture pixels: 500 in a view 400 wide puts the left edge at 300. Near a
// border the clamping wins and the point lies off centre.
void CenterGeoView(HWND dialog, i32 h, i32 v) {
  const Rect view = DialogItemRect(dialog, kGeoView);
  SetupGeoScrollBars(dialog, h - Width(view) / 2, v - Height(view) / 2);
  RepaintView(dialog);
}

void ShowGeoPointTexts(HWND dialog) {
  GeoState& geo = *GeoStateOf(dialog);
  for (i32 i = 0; i < 2; ++i) {
    char latitude[32] = "", longitude[32] = "";
    FormatLatLong(geo.world[i].x, geo.world[i].y, latitude, longitude);
    SetDialogItemCString(dialog, (i16)(kGeoPoint1Lat + (kGeoPoint2Lat - kGeoPoint1Lat) * i), latitude);
    SetDialogItemCString(dialog, (i16)(kGeoPoint1Long + (kGeoPoint2Long - kGeoPoint1Long) * i), longitude);
  }
}

// To be called after any change of the set flags, which alone decide what is enabled.
void UpdateGeoButtons(HWND dialog) {
  GeoState& geo = *GeoStateOf(dialog);
  EnableDialogItem(dialog, kGeoOK, geo.set[0] && geo.set[1]);
  EnableDialogItem(dialog, kGeoPoint1Reset, geo.set[0]);
  EnableDialogItem(dialog, kGeoPoint2Reset, geo.set[1]);
}

// The status messages must be numbered in the order of the tools, starting with kMsgPlacePoint1; a
// point that is already set gets the text for replacing it.
void SelectGeoTool(HWND dialog, i16 tool) {
  GeoState& geo = *GeoStateOf(dialog);
  geo.tool = tool;
  HWND palette = GetDlgItem(dialog, kGeoPalette);
  if (palette) {
    InvalidateRect(palette, nullptr, FALSE);
    UpdateWindow(palette);
  }
  i16 message = (i16)(kMsgPlacePoint1 + tool);
  if (tool == kGeoToolPoint1 && geo.set[0]) message = kMsgReplacePoint1;
  if (tool == kGeoToolPoint2 && geo.set[1]) message = kMsgReplacePoint2;
  SetDialogItemCString(dialog, kGeoStatus, GetMessageString(message, nullptr));
}

i32 AskGeoPoint1(GeoState& geo) {
  return LatLongDialog(GetMessageString(kMsgPoint1Title, nullptr), &geo.world[0]) == 1;
}

// Places point i where the view was clicked and asks for its coordinates;
// a cancelled entry puts the point back.
void PlaceGeoPoint(HWND dialog, i32 i, POINT where, Rect view) {
  GeoState& geo = *GeoStateOf(dialog);
  const GeoPixel oldPosition = geo.position[i];
  const WPoint oldWorld = geo.world[i];
  // From the view to unzoomed picture pixels: scrolled by 200, clicked 100 from the left edge at
  // zoom 2, the point lies at 150. It is stored before the question, because entering point 2 by
  // distance takes its direction from the positions.
  geo.position[i].h = GeoRound((geo.h + where.x - view.left) / (double)geo.zoom);
  geo.position[i].v = GeoRound((geo.v + where.y - view.top) / (double)geo.zoom);
  RepaintView(dialog);
  // A first placing offers coordinates guessed from the object's rectangle; a replaced point
  // starts from the ones it had.
  if (!geo.set[i]) geo.world[i] = GuessGeoWorld(geo.objectRect, geo.W, geo.H, geo.position[i]);
  if (i == 0 ? AskGeoPoint1(geo) : AskGeoPoint2(geo)) {
    geo.set[i] = 1;
  } else {
    // Both are put back, since the guess has already overwritten the world.
    geo.position[i] = oldPosition;
    geo.world[i] = oldWorld;
    RepaintView(dialog);
  }
  ShowGeoPointTexts(dialog);
  // Goes on to the other point's tool; a point set earlier counts too, even if this entry was
  // cancelled.
  if (geo.set[i]) SelectGeoTool(dialog, i == 0 ? kGeoToolPoint2 : kGeoToolPoint1);
}

void ZoomGeoView(HWND dialog, bool in, POINT where, Rect view) {
  GeoState& geo = *GeoStateOf(dialog);
  // The clicked spot in zoomed pixels. Twice the zoom doubles it and half the zoom halves it, so
  // the spot ends up at the centre of the view, as far as the ranges allow.
  const i32 zh = geo.h + where.x - view.left, zv = geo.v + where.y - view.top;
  if (in) {
    // A range of exactly 15000 may still double, to about 30000 plus the view's size.
    if (std::max(geo.hMax, geo.vMax) > kZoomInLimit) return;
    geo.zoom *= 2;
    geo.zoomLevel++;
    CenterGeoView(dialog, zh * 2, zv * 2);
  } else {
    // Level 0 is the starting zoom, and the view never goes below it.
    if (geo.zoomLevel <= 0) return;
    geo.zoom /= 2;
    geo.zoomLevel--;
    CenterGeoView(dialog, zh / 2, zv / 2);
  }
}

void ScrollGeoView(HWND dialog, i16 item, i32 extra) {
  GeoState& geo = *GeoStateOf(dialog);
  const bool horizontal = item == kGeoHScroll;
  // A reference, so the assignment further down changes the state itself.
  i32& position = horizontal ? geo.h : geo.v;
  const i32 max = horizontal ? geo.hMax : geo.vMax;
  i32 wanted = position;
  // The left and right codes have the same values as up and down, so one switch serves both bars.
  switch (LOWORD(extra)) {
    case SB_LINELEFT: wanted -= kLineStep; break;
    case SB_LINERIGHT: wanted += kLineStep; break;
    case SB_PAGELEFT: wanted -= kPageStep; break;
    case SB_PAGERIGHT: wanted += kPageStep; break;
    case SB_LEFT: wanted = 0; break;
    case SB_RIGHT: wanted = max; break;
    case SB_THUMBPOSITION: {
      SCROLLINFO info = {};
      info.cbSize = sizeof info;
      // The scroll message carries just 16 bits of position, so the full value is asked from the
      // bar.
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(GetDlgItem(dialog, item), SB_CTL, &info);
      wanted = info.nTrackPos;
      break;
    }
    default: return;  // thumb tracking and the end of a scroll
  }
  wanted = std::clamp(wanted, 0, max);
  // At the end of a range nothing moves, and the repaint is spared.
  if (wanted != position) {
    position = wanted;
    SetupScrollBar(dialog, item, max, position);
    RepaintView(dialog);
  }
  UpdateGeoOverviewFrame(dialog, 1);
}

// Returns 1 to end the dialog with the result stored, or 0 after the alert to keep it open for
// correction.
i16 ValidateGeoPoints(GeoState& geo) {
  i16 message = CheckGeoPoints(geo.position, geo.world);
  if (message) {
    StopAlert(GetMessageString(message, nullptr));
    SetUseAlertBox(1);
    return 0;
  }
  geo.result = ExtrapolateGeoRect(geo.position, geo.world, geo.W, geo.H);
  return 1;
}

// Asks for new coordinates but keeps the pixel position and the set flag; the button is enabled
// only for a point that is already set.
void ResetGeoPoint(HWND dialog, i32 i) {
  GeoState& geo = *GeoStateOf(dialog);
  if (i == 0)
    AskGeoPoint1(geo);
  else
    AskGeoPoint2(geo);
  ShowGeoPointTexts(dialog);
  UpdateGeoButtons(dialog);
}

// The palette's cells take exact pixels, so that the bitmap and the
// inverted cell line up whatever the dialog's font.
void LayOutGeoPalette(HWND dialog) {
  Rect palette = DialogItemRect(dialog, kGeoPalette);
  palette.right = (i16)(palette.left + 128);
  palette.bottom = (i16)(palette.top + 32);
  SetItemRect(dialog, kGeoPalette, &palette);
  // The cells start 0, 32, 64 and 96 pixels from the palette's left edge, and their item numbers
  // must follow one another.
  for (i16 cell = 0; cell < 4; ++cell) {
    Rect r = palette;
    r.left = (i16)(palette.left + 32 * cell);
    r.right = (i16)(r.left + 32);
    SetItemRect(dialog, (i16)(kGeoPoint1Tool + cell), &r);
  }
}

i16 GeoInit(HWND dialog, void* data) {
  GeoState& geo = *static_cast<GeoState*>(data);
  InitPopups(kGeoReferenceDialog, dialog);
  LayOutGeoPalette(dialog);
  Rect overview = FitGeoOverview(DialogItemRect(dialog, kGeoOverview), geo.W, geo.H);
  SetItemRect(dialog, kGeoOverview, &overview);
  const Rect view = DialogItemRect(dialog, kGeoView);
  // Comes before SetupGeoScrollBars, which multiplies the picture's size by this zoom.
  geo.zoom = GeoStartZoom(geo.W, geo.H, Width(view), Height(view));
  geo.zoomLevel = 0;
  SetupGeoScrollBars(dialog, 0, 0);
  for (i32 i = 0; i < 2; ++i) {
    geo.position[i] = {kUnplaced, kUnplaced};
    geo.world[i] = {kWorldOriginX, kWorldOriginY};
    // The flags are cleared before the tool and the buttons are set up below, as both depend on
    // them.
    geo.set[i] = 0;
  }
  ShowGeoPointTexts(dialog);
  SelectGeoTool(dialog, kGeoToolPoint1);
  UpdateGeoButtons(dialog);
  return 0;
}

i16 GeoHit(HWND dialog, i32 itemWord, i32 extra, void*) {
  GeoState& geo = *GeoStateOf(dialog);
  const i16 item = (i16)LOWORD(itemWord);
  switch (item) {
    case kGeoOK: return ValidateGeoPoints(geo);
    case kGeoCancel: return kGeoCancel;
    case kGeoHScroll:
    case kGeoVScroll: ScrollGeoView(dialog, item, extra); return 0;
    case kGeoPoint1Reset:
    // Relies on the two reset items having consecutive numbers, which turns them into point 0 or
    // 1.
    case kGeoPoint2Reset: ResetGeoPoint(dialog, item - kGeoPoint1Reset); return 0;
    default:
      if (item >= kGeoPoint1Tool && item < kGeoPoint1Tool + 4) SelectGeoTool(dialog, (i16)(item - kGeoPoint1Tool));
      return 0;
  }
}

}  // namespace

// W and H are the picture's size at zoom 1 and never change with the zoom; the rounded products
// are what scrolling and the overview work with.
void UpdateGeoZoomedSize(GeoState& geo) {
  geo.ZW = GeoRound(geo.W * (double)geo.zoom);
  geo.ZH = GeoRound(geo.H * (double)geo.zoom);
}

void GeoPictureClick(HWND dialog, POINT where) {
  GeoState* run = GeoStateOf(dialog);
  if (!run) return;
  GeoState& geo = *run;
  const Rect view = DialogItemRect(dialog, kGeoView);
  i16 tool = geo.tool;
  // Control swaps the two zoom tools for this click only; the selected tool stays. The test relies
  // on the zoom tools being numbered after the point tools.
  if (ControlKeyDown() && tool >= kGeoToolZoomIn) tool = tool == kGeoToolZoomIn ? kGeoToolZoomOut : kGeoToolZoomIn;
  switch (tool) {
    case kGeoToolPoint1: PlaceGeoPoint(dialog, 0, where, view); break;
    case kGeoToolPoint2: PlaceGeoPoint(dialog, 1, where, view); break;
    default:
      ZoomGeoView(dialog, tool == kGeoToolZoomIn, where, view);
      UpdateGeoOverviewFrame(dialog, 1);
      break;
  }
  UpdateGeoButtons(dialog);
}

void GeoOverviewClick(HWND dialog, POINT where) {
  GeoState* run = GeoStateOf(dialog);
  if (!run) return;
  GeoState& geo = *run;
  const Rect q = DialogItemRect(dialog, kGeoOverview);
  UpdateGeoZoomedSize(geo);
  // Scales the click to the zoomed picture: 25 pixels into an overview 100 wide, with a picture
  // 2000 wide, centres the view on 500. The lower bound of 1 avoids a division by zero.
  CenterGeoView(dialog, GeoRound((double)geo.ZW * (where.x - q.left) / std::max(1, Width(q))),
                GeoRound((double)geo.ZH * (where.y - q.top) / std::max(1, Height(q))));
}

// Passes a bare item number, so the notification code in the high word is 0.
void GeoClick(HWND dialog, i16 item) { GeoHit(dialog, item, 0, nullptr); }

i32 GeoReferencePicture(i32 mapID, i32, i32, const char* pictureName, WRect* rect) {
  const i32 mi = MapIDToIndex(mapID);
  // Checked before anything is set up; the caller's rectangle is untouched on every -1.
  if (mi < 0 || !pictureName || !rect) return -1;
  const MapRecord* map = MapAt(mi);
  char folder[MAX_PATH] = "", path[MAX_PATH] = "";
  GetFolderName(map->volume, map->folder, 1, folder);
  // The name comes from the object's record: only a bare name of the map's folder.
  if (!folder[0] || ResolveNameInFolder(folder, pictureName, path, sizeof path) != 0) return -1;
  GeoState geo;
  // Zeroes the state, so the points and tool have defined values even before GeoInit runs.
  memset(&geo, 0, sizeof geo);
  geo.volume = map->volume;
  geo.folder = map->folder;
  snprintf(geo.name, sizeof geo.name, "%s", pictureName);
  geo.objectRect = *rect;
  GeoBaseSize(*rect, CurrentView, ShellMapRect(), &geo.W, &geo.H);
  // Kept because dialogs opened from this one can change the settings; they are restored whatever
  // the result.
  const i16 format = gSettings.LatLongFormat, unit = gSettings.DistanceUnit;
  SetPopupTable(EditPopupTables().objectSettings);
  const i16 result = RunModalDialog(kGeoReferenceDialog, GetActiveWindow(), &geo, GeoInit, GeoHit);
  EditSettings().LatLongFormat = format;
  SetDistanceUnit(unit);
  if (result == -1) return -1;
  // Cancel also returns 0 but leaves the rectangle alone, so the return value does not tell
  // whether it changed.
  if (result == 1) *rect = geo.result;
  return 0;
}
