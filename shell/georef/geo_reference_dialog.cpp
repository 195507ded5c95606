#include "shell/georef/geo_reference_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/display_settings.h"
#include "render/latlong_text.h"
#include "render/view.h"
#include "render/view_shell.h"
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

GeoState gGeo;

namespace {

enum : i16 {
  kMsgPlacePoint1 = 52,  // + tool: 52-55
  kMsgReplacePoint1 = 56,
  kMsgReplacePoint2 = 57,
  kMsgPoint1Title = 58,
  kMsgPoint2Title = 59,
  kLineStep = 20,
  kPageStep = 100,
  kZoomInLimit = 15000,  // no zooming in once a scroll range passes it
};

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
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0, max, 0, position, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  EnableScrollBar(bar, SB_CTL, max > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// Ranges from the zoom; positions clamped to them.
void SetupGeoScrollBars(HWND dialog, i32 h, i32 v) {
  const Rect view = DialogItemRect(dialog, kGeoView);
  UpdateGeoZoomedSize();
  gGeo.hMax = std::max(0, gGeo.ZW - Width(view));
  gGeo.vMax = std::max(0, gGeo.ZH - Height(view));
  gGeo.h = std::clamp(h, 0, gGeo.hMax);
  gGeo.v = std::clamp(v, 0, gGeo.vMax);
  SetupScrollBar(dialog, kGeoHScroll, gGeo.hMax, gGeo.h);
  SetupScrollBar(dialog, kGeoVScroll, gGeo.vMax, gGeo.v);
}

void RepaintView(HWND dialog) {
  HWND view = GetDlgItem(dialog, kGeoView);
  if (!view) return;
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
}

void CenterGeoView(HWND dialog, i32 h, i32 v) {
  const Rect view = DialogItemRect(dialog, kGeoView);
  SetupGeoScrollBars(dialog, h - Width(view) / 2, v - Height(view) / 2);
  RepaintView(dialog);
}

void ShowGeoPointTexts(HWND dialog) {
  for (i32 i = 0; i < 2; ++i) {
    char latitude[32] = "", longitude[32] = "";
    FormatLatLong(gGeo.world[i].x, gGeo.world[i].y, latitude, longitude);
    SetDialogItemCString(dialog, (i16)(kGeoPoint1Lat + (kGeoPoint2Lat - kGeoPoint1Lat) * i), latitude);
    SetDialogItemCString(dialog, (i16)(kGeoPoint1Long + (kGeoPoint2Long - kGeoPoint1Long) * i), longitude);
  }
}

void UpdateGeoButtons(HWND dialog) {
  EnableDialogItem(dialog, kGeoOK, gGeo.set[0] && gGeo.set[1]);
  EnableDialogItem(dialog, kGeoPoint1Reset, gGeo.set[0]);
  EnableDialogItem(dialog, kGeoPoint2Reset, gGeo.set[1]);
}

void SelectGeoTool(HWND dialog, i16 tool) {
  gGeo.tool = tool;
  HWND palette = GetDlgItem(dialog, kGeoPalette);
  if (palette) {
    InvalidateRect(palette, nullptr, FALSE);
    UpdateWindow(palette);
  }
  i16 message = (i16)(kMsgPlacePoint1 + tool);
  if (tool == kGeoToolPoint1 && gGeo.set[0]) message = kMsgReplacePoint1;
  if (tool == kGeoToolPoint2 && gGeo.set[1]) message = kMsgReplacePoint2;
  SetDialogItemCString(dialog, kGeoStatus, GetMessageString(message, nullptr));
}

i32 AskGeoPoint1() { return LatLongDialog(GetMessageString(kMsgPoint1Title, nullptr), &gGeo.world[0]) == 1; }

// Places point i where the view was clicked and asks for its coordinates;
// a cancelled entry puts the point back.
void PlaceGeoPoint(HWND dialog, i32 i, POINT where, Rect view) {
  const GeoPixel oldPosition = gGeo.position[i];
  const WPoint oldWorld = gGeo.world[i];
  gGeo.position[i].h = GeoRound((gGeo.h + where.x - view.left) / (double)gGeo.zoom);
  gGeo.position[i].v = GeoRound((gGeo.v + where.y - view.top) / (double)gGeo.zoom);
  RepaintView(dialog);
  if (!gGeo.set[i]) gGeo.world[i] = GuessGeoWorld(gGeo.objectRect, gGeo.W, gGeo.H, gGeo.position[i]);
  if (i == 0 ? AskGeoPoint1() : AskGeoPoint2()) {
    gGeo.set[i] = 1;
  } else {
    gGeo.position[i] = oldPosition;
    gGeo.world[i] = oldWorld;
    RepaintView(dialog);
  }
  ShowGeoPointTexts(dialog);
  if (gGeo.set[i]) SelectGeoTool(dialog, i == 0 ? kGeoToolPoint2 : kGeoToolPoint1);
}

void ZoomGeoView(HWND dialog, bool in, POINT where, Rect view) {
  const i32 zh = gGeo.h + where.x - view.left, zv = gGeo.v + where.y - view.top;
  if (in) {
    if (std::max(gGeo.hMax, gGeo.vMax) > kZoomInLimit) return;
    gGeo.zoom *= 2;
    gGeo.zoomLevel++;
    CenterGeoView(dialog, zh * 2, zv * 2);
  } else {
    if (gGeo.zoomLevel <= 0) return;
    gGeo.zoom /= 2;
    gGeo.zoomLevel--;
    CenterGeoView(dialog, zh / 2, zv / 2);
  }
}

void ScrollGeoView(HWND dialog, i16 item, i32 extra) {
  const bool horizontal = item == kGeoHScroll;
  i32& position = horizontal ? gGeo.h : gGeo.v;
  const i32 max = horizontal ? gGeo.hMax : gGeo.vMax;
  i32 wanted = position;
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
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(GetDlgItem(dialog, item), SB_CTL, &info);
      wanted = info.nTrackPos;
      break;
    }
    default: return;  // thumb tracking and the end of a scroll
  }
  wanted = std::clamp(wanted, 0, max);
  if (wanted != position) {
    position = wanted;
    SetupScrollBar(dialog, item, max, position);
    RepaintView(dialog);
  }
  UpdateGeoOverviewFrame(dialog, 1);
}

i16 ValidateGeoPoints() {
  i16 message = CheckGeoPoints(gGeo.position, gGeo.world);
  if (message) {
    StopAlert(GetMessageString(message, nullptr));
    SetUseAlertBox(1);
    return 0;
  }
  gGeo.result = ExtrapolateGeoRect(gGeo.position, gGeo.world, gGeo.W, gGeo.H);
  return 1;
}

void ResetGeoPoint(HWND dialog, i32 i) {
  if (i == 0)
    AskGeoPoint1();
  else
    AskGeoPoint2();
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
  for (i16 cell = 0; cell < 4; ++cell) {
    Rect r = palette;
    r.left = (i16)(palette.left + 32 * cell);
    r.right = (i16)(r.left + 32);
    SetItemRect(dialog, (i16)(kGeoPoint1Tool + cell), &r);
  }
}

i16 GeoInit(HWND dialog, void*) {
  InitPopups(kGeoReferenceDialog, dialog);
  LayOutGeoPalette(dialog);
  Rect overview = FitGeoOverview(DialogItemRect(dialog, kGeoOverview), gGeo.W, gGeo.H);
  SetItemRect(dialog, kGeoOverview, &overview);
  const Rect view = DialogItemRect(dialog, kGeoView);
  gGeo.zoom = GeoStartZoom(gGeo.W, gGeo.H, Width(view), Height(view));
  gGeo.zoomLevel = 0;
  SetupGeoScrollBars(dialog, 0, 0);
  for (i32 i = 0; i < 2; ++i) {
    gGeo.position[i] = {kUnplaced, kUnplaced};
    gGeo.world[i] = {kWorldOriginX, kWorldOriginY};
    gGeo.set[i] = 0;
  }
  ShowGeoPointTexts(dialog);
  SelectGeoTool(dialog, kGeoToolPoint1);
  UpdateGeoButtons(dialog);
  return 0;
}

i16 GeoHit(HWND dialog, i32 itemWord, i32 extra, void*) {
  const i16 item = (i16)LOWORD(itemWord);
  switch (item) {
    case kGeoOK: return ValidateGeoPoints();
    case kGeoCancel: return kGeoCancel;
    case kGeoHScroll:
    case kGeoVScroll: ScrollGeoView(dialog, item, extra); return 0;
    case kGeoPoint1Reset:
    case kGeoPoint2Reset: ResetGeoPoint(dialog, item - kGeoPoint1Reset); return 0;
    default:
      if (item >= kGeoPoint1Tool && item < kGeoPoint1Tool + 4) SelectGeoTool(dialog, (i16)(item - kGeoPoint1Tool));
      return 0;
  }
}

}  // namespace

void UpdateGeoZoomedSize() {
  gGeo.ZW = GeoRound(gGeo.W * (double)gGeo.zoom);
  gGeo.ZH = GeoRound(gGeo.H * (double)gGeo.zoom);
}

void GeoPictureClick(HWND dialog, POINT where) {
  const Rect view = DialogItemRect(dialog, kGeoView);
  i16 tool = gGeo.tool;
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
  const Rect q = DialogItemRect(dialog, kGeoOverview);
  UpdateGeoZoomedSize();
  CenterGeoView(dialog, GeoRound((double)gGeo.ZW * (where.x - q.left) / std::max(1, Width(q))),
                GeoRound((double)gGeo.ZH * (where.y - q.top) / std::max(1, Height(q))));
}

void GeoClick(HWND dialog, i16 item) { GeoHit(dialog, item, 0, nullptr); }

i32 GeoReferencePicture(i32 mapID, i32, i32, const char* pictureName, WRect* rect) {
  const i32 mi = MapIDToIndex(mapID);
  if (mi < 0 || !pictureName || !rect) return -1;
  const MapRecord* map = MapAt(mi);
  char folder[MAX_PATH] = "", path[MAX_PATH] = "";
  GetFolderName(map->volume, map->folder, 1, folder);
  // The name comes from the object's record: only a bare name of the map's folder.
  if (!folder[0] || ResolveNameInFolder(folder, pictureName, path, sizeof path) != 0) return -1;
  memset(&gGeo, 0, sizeof gGeo);
  gGeo.volume = map->volume;
  gGeo.folder = map->folder;
  snprintf(gGeo.name, sizeof gGeo.name, "%s", pictureName);
  gGeo.objectRect = *rect;
  GeoBaseSize(*rect, CurrentView, ShellMapRect(), &gGeo.W, &gGeo.H);
  const i16 format = gSettings.LatLongFormat, unit = gSettings.DistanceUnit;
  SetPopupTable(ObjectSettingsPopups, (i16)(sizeof ObjectSettingsPopups / sizeof ObjectSettingsPopups[0]));
  const i16 result = RunModalDialog(kGeoReferenceDialog, GetActiveWindow(), nullptr, GeoInit, GeoHit);
  EditSettings().LatLongFormat = format;
  SetDistanceUnit(unit);
  if (result == -1) return -1;
  if (result == 1) *rect = gGeo.result;
  return 0;
}
