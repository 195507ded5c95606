// The automatic choice of the reference view: 1,000 saved views in the
// shared VIEWS folder, 100 pans each leaving the reference view, so that
// every choice walks and reads all the view files. Prints ms per choice.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_folders.h"
#include "bench_program_folder.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/views/reference_view.h"
#include "store/tables/current_user.h"
#include "store/tables/settings_block.h"
#include "store/tables/view_record.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/memory.h"

namespace {

bool WriteViewFile(const std::string& path, const ViewRecord& v) {
  std::vector<uint8_t> bytes(kViewRecordSize);
  ViewRecordToDisk(v, bytes.data());
  return WriteWhole(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartBenchTables()) return 1;
  int viewCount = argc > 1 ? std::atoi(argv[1]) : 1000;
  int pans = argc > 2 ? std::atoi(argv[2]) : 100;
  std::string root = BenchTempFolder() + "vbench_views\\";
  RemoveBenchTree(root);
  CreateDirectoryA(root.c_str(), nullptr);
  std::string views = root + "VIEWS\\";
  CreateDirectoryA(views.c_str(), nullptr);
  DirRef rootRef = kNoDirRef, viewsRef = kNoDirRef;
  if (!GetIDFromDirectory(&rootRef, root.c_str(), 1) || !GetIDFromDirectory(&viewsRef, views.c_str(), 1)) return 1;
  SetProgramFolder(GetPathVolume(root.c_str()), rootRef);
  SetSingleUser();
  EditCurrentUser().viewsFolder = viewsRef;
  SetSettingsDefaults(&EditSettings());
  EditSettings().RefViewShown = 1;

  // Views of every size over a band of the world, centred at random.
  std::mt19937 rng(26);
  std::uniform_int_distribution<int> centre(100000000, 260000000);
  std::uniform_int_distribution<int> half(20000, 20000000);
  for (int i = 0; i < viewCount; ++i) {
    ViewRecord v = MakeEmptyView();
    std::snprintf(v.viewName, sizeof v.viewName, "View %d", i);
    std::snprintf(v.mapName, sizeof v.mapName, "Bench");
    int cx = centre(rng), cy = centre(rng) / 2, h = half(rng);
    v.rect = {cx - h, cy - h, cx + h, cy + h};
    v.bitmapMarker = 24000;
    char name[32];
    std::snprintf(name, sizeof name, "V%04d.VEW", i);
    if (!WriteViewFile(views + name, v)) return 1;
  }

  // Each pan jumps to a place far from the last, so the reference view no longer holds it.
  WRect current = {150000000, 60000000, 150050000, 60050000};
  SetViewWRect(current, 1, 0, 0);
  AutoSelectReferenceView();
  int changed = 0;
  double total = 0;
  std::uniform_int_distribution<int> place(110000000, 250000000);
  for (int p = 0; p < pans; ++p) {
    i32 x = place(rng), y = place(rng) / 2;
    WRect next = {x, y, x + 50000, y + 50000};
    i32 shown = gSettings.RefViewShown;
    EditSettings().RefViewShown = 0;  // the pan itself without the choice, timed alone below
    SetViewWRect(next, 1, 0, 0);
    EditSettings().RefViewShown = shown;
    std::string before = gSettings.ReferenceView.viewName;
    double t0 = BenchSeconds();
    AutoSelectReferenceView();
    total += BenchSeconds() - t0;
    if (before != gSettings.ReferenceView.viewName) ++changed;
  }
  std::printf("Reference view choice: %d views, %d pans, %d choices changed the view\n", viewCount, pans, changed);
  std::printf("%.2f ms per choice\n", total * 1000.0 / pans);
  RemoveBenchTree(root);
  DisposeDirectoryTable();
  return 0;
}
