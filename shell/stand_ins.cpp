#include "shell/stand_ins.h"

#include "render/boxes/box_frame.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/commands/menu_command.h"
#include "store/tables/settings_block.h"

void HandleMapClick(EventRecord*) {}

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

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
