#include "shell/stand_ins.h"


LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void DrawGeoOverview(HWND) {}
void UpdateGeoOverviewFrame(HWND, i32) {}
void GeoOverviewClick(HWND, POINT) {}
void SetGeoCursor(HWND) { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
void DrawGeoPicture(HWND) {}
void GeoPictureClick(HWND, POINT) {}
void DrawGeoPalette(HWND) {}
void GeoClick(HWND, i16) {}
