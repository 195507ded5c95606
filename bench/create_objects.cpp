// Creates 10,000, 100,000 and 1,000,000 POINT objects in one layer file
// through CreateObject and prints the time for each run and per object,
// with the time per object over the first and the last tenth of each run,
// so that a cost growing with the file's size shows. Usage:
//   create_objects [largest N (default 1000000)] [scratch folder (default the temp folder)]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_folders.h"

#include "store/edits/object_create.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/char_sets.h"

namespace {

double Seconds() {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)now.QuadPart / (double)frequency.QuadPart;
}

// One run in a fresh program folder; false when the store failed.
bool Run(const std::string& root, i32 n) {
  std::string folder = root + "vldbench" + std::to_string(n) + "\\";
  RemoveBenchTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  DirRef dir = kNoDirRef;
  if (GetIDFromDirectory(&dir, folder.c_str(), 1) != 1) return false;
  SetProgramFolder(GetPathVolume(folder.c_str()), dir);
  SetSingleUser();
  InitBufferedFileCache();
  DisposeMapTables();
  DisposeLayerTables();
  SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), 2, 0);

  char layerName[32] = "Points", mapName[42] = "Bench";
  i32 layerIndex = -1, mapIndex = -1;
  if (AddLayer(layerName, 0, 0, 0, 0, &layerIndex)) return false;
  LayerAt(layerIndex)->lockState = 0;
  RebuildLayerIDCache();
  i32 layerID = LayerAt(layerIndex)->layerID;
  if (CreateMap(ProgramVolume(), ProgramFolder(), mapName, "BENCH", "00000", &mapIndex)) return false;
  i32 mapID = MapAt(mapIndex)->mapID;
  ExtendMapWarned = 1;

  ObjectParams p = {};
  p.mapID = mapID;
  p.layerID = layerID;
  p.type = kObjectPoint;
  p.prefix = "";
  p.name = "Point";
  p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
  p.digitizationScale = 24000;
  i32 position = -1;
  p.outPosition = &position;
  const i32 tenth = n / 10;
  double start = Seconds(), firstTenth = 0, lastTenthStart = 0;
  for (i32 k = 0; k < n; ++k) {
    if (k == tenth) firstTenth = Seconds() - start;
    if (k == n - tenth) lastTenthStart = Seconds();
    NewObjectID(&p.id);
    i32 x = 100000000 + (k % 1000) * 1000, y = 40000000 + (k / 1000) * 10;
    p.rect = WRect{x, y, x, y};
    if (CreateObject(p)) {
      fprintf(stderr, "CreateObject failed at object %ld\n", (long)k);
      return false;
    }
  }
  FlushBufferedFiles();
  double total = Seconds() - start, lastTenth = Seconds() - lastTenthStart;
  printf("%9ld objects: %8.2f s  %7.1f us/object  (first tenth %7.1f, last tenth %7.1f us/object)\n", (long)n, total,
         1e6 * total / n, 1e6 * firstTenth / tenth, 1e6 * lastTenth / tenth);
  fflush(stdout);
  CloseBufferedFiles();
  DisposeMapTables();
  DisposeLayerTables();
  RemoveBenchTree(folder);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  i32 largest = argc > 1 ? atoi(argv[1]) : 1000000;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string root = argc > 2 ? std::string(argv[2]) : std::string(temp);
  if (!root.empty() && root.back() != '\\') root += "\\";
  InitCharacterTables();
  if (InitWindowsHandles() != 0 || InitDirectoryTable() != 0) return 1;
  for (i32 n = 10000; n <= largest; n *= 10)
    if (!Run(root, n)) return 1;
  return 0;
}
