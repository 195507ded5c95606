#include "shell/stand_ins.h"

#include "render/boxes/box_frame.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/commands/menu_command.h"
#include "store/tables/settings_block.h"

void HandleMapClick(EventRecord*) {}

// Go to View at start-up goes to the entry view; a start with none shows the world.
i16 GoToViewDialog(i16) {
  const SettingsView& entry = gSettings.EntryView;
  bool usable = entry.bitmapMarker != -1 && entry.rect.xMax > entry.rect.xMin && entry.rect.yMax > entry.rect.yMin;
  SetViewWRect(usable ? entry.rect : WorldWRect, 1, 1, 0);
  return 1;
}

// No reference view can be set yet: the user is told, and it is as if cancelled.
i16 SetReferenceViewDialog() {
  ShowNotYetAvailable(23401);
  return 3;
}

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The box shows its frame until the reference view draws its map.
void DrawReferenceView(Rect mapRect, i32 boxMode) {
  Rect box = GetRefViewRect(mapRect);
  DrawBoxFrame(BoxDrawingRect(box, !boxMode), !boxMode);
}
void DrawRefViewFrame(Rect, i32) {}
void DrawViewsMiniView(HWND, i16) {}
void DrawLegendPreview(HWND, i16) {}
void DrawGeoOverview(HWND) {}
void UpdateGeoOverviewFrame(HWND, i32) {}
void GeoOverviewClick(HWND, POINT) {}
void SetGeoCursor(HWND) { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
void DrawGeoPicture(HWND) {}
void GeoPictureClick(HWND, POINT) {}
void DrawGeoPalette(HWND) {}
void GeoClick(HWND, i16) {}
