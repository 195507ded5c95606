// The map window the view functions of a benchmark see: no window, only
// its size in pixels, and the scale of the current view.
#pragma once

#include <cstdio>
#include <string>

#include "bench_program_folder.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/answer_seam.h"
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
  EditStoreHooks().getMapScale = &BenchMapScale;
}

// The view functions' own defaults again.
inline void RemoveBenchMapWindow() {
  InstallViewShellHooks(nullptr);
  EditStoreHooks().getMapScale = nullptr;
}

// The start of a benchmark on the maps of the program folder named by its
// one argument, seen in a map window of width by height pixels, with alerts
// answered without a window: the folder, or "" after a message that names
// the program.
inline std::string StartMapFolderBench(const char* program, int argc, char** argv, i16 width, i16 height) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", program);
    return "";
  }
  std::string folder = BenchFolderPath(argv[1]);
  InstallBatchAnswers();
  if (!StartBenchTables()) return "";
  InstallBenchMapWindow(width, height);
  return OpenBenchMaps(program, folder) ? folder : "";
}
