#include "shell/stand_ins.h"

#include "render/set_view.h"
#include "render/view.h"
#include "store/tables/settings_block.h"

// Floating boxes: each sits in a corner of the map rectangle.
namespace {
Rect Corner(Rect map, bool right, bool bottom, i16 w, i16 h) {
  Rect r;
  r.left = right ? (i16)(map.right - w - 4) : (i16)(map.left + 4);
  r.top = bottom ? (i16)(map.bottom - h - 4) : (i16)(map.top + 4);
  r.right = (i16)(r.left + w);
  r.bottom = (i16)(r.top + h);
  return r;
}
}  // namespace
Rect GetRefViewRect(Rect mapRect) { return Corner(mapRect, true, false, 120, 90); }
void UpdateBoxMenus() {}

void ShowToolHelp(Point) {}
void HandleMapClick(EventRecord*) {}

// Go to View at start-up goes to the entry view; a start with none shows the world.
i16 GoToViewDialog(i16) {
  const SettingsView& entry = gSettings.EntryView;
  bool usable = entry.bitmapMarker != -1 && entry.rect.xMax > entry.rect.xMin && entry.rect.yMax > entry.rect.yMin;
  SetViewWRect(usable ? entry.rect : WorldWRect, 1, 1, 0);
  return 1;
}

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void DrawRefViewFrame(Rect, i32) {}
void DrawViewsMiniView(HWND, i16) {}
void DrawLegendPreview(HWND, i16) {}
void DrawMiniPicture(HWND, i16) {}
void DrawGeoOverview(HWND) {}
void UpdateGeoOverviewFrame(HWND, i32) {}
void GeoOverviewClick(HWND, POINT) {}
void SetGeoCursor(HWND) { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
void DrawGeoPicture(HWND) {}
void GeoPictureClick(HWND, POINT) {}
void DrawGeoPalette(HWND) {}
void GeoClick(HWND, i16) {}
