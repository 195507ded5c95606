// Creates 10,000, 100,000 and 1,000,000 POINT objects in one layer file
// through CreateObject and prints the time for each run and per object,
// with the time per object over the first and the last tenth of each run,
// so that a cost growing with the file's size shows. Usage:
//   create_objects [largest N (default 1000000)] [scratch folder (default the temp folder)]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock.h"
#include "bench_map_objects.h"
#include "bench_program_folder.h"
#include "store/tables/file_cache.h"

namespace {

// One run in a fresh program folder; false when the store failed.
bool Run(const std::string& root, i32 n) {
  std::string folder = root + "vldbench" + std::to_string(n) + "\\";
  if (!StartFreshBenchFolder(folder)) return false;
  i32 layerIndex = AddBenchLayer("Points"), mapIndex = CreateBenchMap("Bench", "BENCH");
  if (layerIndex < 0 || mapIndex < 0) return false;
  i32 position = -1;
  ObjectParams p =
      BenchObjectParams(MapAt(mapIndex)->mapID, LayerAt(layerIndex)->layerID, kObjectPoint, "Point", &position);
  const i32 tenth = n / 10;
  double start = BenchSeconds(), firstTenth = 0, lastTenthStart = 0;
  for (i32 k = 0; k < n; ++k) {
    if (k == tenth) firstTenth = BenchSeconds() - start;
    if (k == n - tenth) lastTenthStart = BenchSeconds();
    if (CreateBenchPoint(&p, BenchGridPoint(k, 1000, 10))) {
      fprintf(stderr, "CreateObject failed at object %ld\n", (long)k);
      return false;
    }
  }
  FlushBufferedFiles();
  double total = BenchSeconds() - start, lastTenth = BenchSeconds() - lastTenthStart;
  printf("%9ld objects: %8.2f s  %7.1f us/object  (first tenth %7.1f, last tenth %7.1f us/object)\n", (long)n, total,
         1e6 * total / n, 1e6 * firstTenth / tenth, 1e6 * lastTenth / tenth);
  fflush(stdout);
  EndFreshBenchFolder(folder);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  i32 largest = argc > 1 ? atoi(argv[1]) : 1000000;
  std::string root = BenchScratchRoot(argc, argv, 2);
  if (!StartBenchTables()) return 1;
  for (i32 n = 10000; n <= largest; n *= 10)
    if (!Run(root, n)) return 1;
  return 0;
}
