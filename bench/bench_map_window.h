// The map window the view functions of a benchmark see: no window, only
// its size in pixels, and the scale of the current view.
#pragma once

#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/store_hooks.h"
#include "toolbox/drawing/qd_geometry.h"

inline Rect gBenchMapWindow = {0, 0, 0, 0};

inline void BenchMapRect(Rect* r) { *r = gBenchMapWindow; }
inline i32 BenchMapScale() { return GetMapScale(); }

// The view functions see a map window of width by height pixels.
inline void InstallBenchMapWindow(i16 width, i16 height) {
  QDSetRect(&gBenchMapWindow, 0, 0, width, height);
  ViewShellHooks hooks = {};
  hooks.getMapRect = &BenchMapRect;
  InstallViewShellHooks(&hooks);
  gStoreHooks.getMapScale = &BenchMapScale;
}

// The view functions' own defaults again.
inline void RemoveBenchMapWindow() {
  InstallViewShellHooks(nullptr);
  gStoreHooks.getMapScale = nullptr;
}
