// Imports QIE and GENERATE texts of 10,000 and 100,000 polylines (five
// vertices each; 1,000,000 with a larger first argument) into a fresh
// program folder and exports them again, printing objects and vertices per
// second and the time per object of the first and last tenth. Usage:
//   import_export [largest N (default 100000)] [scratch folder (default the temp folder)]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_map_objects.h"
#include "bench_program_folder.h"
#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "exchange/import/import_driver.h"
#include "store/records/summary_record.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"

namespace {

// Run imports a QIE text, gathers the stored objects into the global selection and exports that in
// both formats, so the exports depend on the import before them. It then starts the folder anew
// for the GENERATE import. Texts are built and written before the clock starts, and main stops at
// the first run that fails.
constexpr int kVertices = 5;

// Roads lie 1000 to a row, 0.001 degrees apart and 0.0004 long, so neighbours do not touch. Road
// 2345 is in row 2, column 345, and starts at -99.655, 40.002.
std::string QIEText(i32 n) {
  std::string text;
  char line[256];
  for (i32 k = 0; k < n; ++k) {
    snprintf(line, sizeof line,
             "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n\"\" \"Road %ld\" 0 \"Roads\" \"Bench\" POLYLINE \"\" 0 "
             "\"X00\" 0 ONLY 0\r\nBLACK 1 BLACK BLACK {",
             (long)k);
    text += line;
    for (int v = 0; v < kVertices; ++v) {
      snprintf(line, sizeof line, " { %s %.6f %.6f }", v ? "TO" : "FROM", -100.0 + (k % 1000) * 0.001 + v * 0.0001,
               40.0 + (k / 1000) * 0.001);
      text += line;
    }
    text += " }\r\n\r\n";
  }
  return text;
}

// Returns the coordinates and appends the attributes to dat. A number counted from 1 ties the two
// together: road 0 has the ID line "1" and the attributes "1 Road_0 Roads Bench".
std::string GenerateText(i32 n, std::string* dat) {
  std::string text;
  char line[128];
  for (i32 k = 0; k < n; ++k) {
    snprintf(line, sizeof line, "%ld\r\n", (long)(k + 1));
    text += line;
    for (int v = 0; v < kVertices; ++v) {
      snprintf(line, sizeof line, "%.6f %.6f\r\n", -100.0 + (k % 1000) * 0.001 + v * 0.0001, 40.0 + (k / 1000) * 0.001);
      text += line;
    }
    text += "END\r\n";
    snprintf(line, sizeof line, "%ld Road_%ld Roads Bench\r\n", (long)(k + 1), (long)k);
    *dat += line;
  }
  // Each road has its own END; this further one ends the whole text.
  return text + "END\r\n";
}

// A fresh program folder with the one unlocked layer Roads.
bool Prepare(const std::string& folder, DirRef* dir) {
  return StartFreshBenchFolder(folder, dir) && AddBenchLayer("Roads") >= 0;
}

void Report(const char* what, i32 n, double seconds) {
  printf("%-18s %8ld objects: %8.2f s  %9.0f objects/s  %10.0f vertices/s  %7.1f us/object\n", what, (long)n, seconds,
         n / seconds, n * (double)kVertices / seconds, 1e6 * seconds / n);
  fflush(stdout);
}

// Takes only the position of each live record; Run fills in the map and layer IDs afterwards.
i32 CollectRef(const SummaryRecord& rec, i32, void* data) {
  auto* refs = (std::vector<ObjectRef>*)data;
  if (!IsSummaryRecordDeleted(rec)) refs->push_back(ObjectRef{0, 0, rec.position});
  return 0;
}

bool Run(const std::string& root, i32 n) {
  std::string folder = root + "vldimex" + std::to_string(n) + "\\";
  DirRef dir;
  if (!Prepare(folder, &dir)) return false;
  VolumeIndex volume = GetPathVolume(folder.c_str());
  if (!WriteWholeText(folder + "bench.QIE", QIEText(n))) return false;
  double start = BenchSeconds();
  if (ImportFile(volume, dir, "bench.QIE", nullptr) != 0) return false;
  Report("QIE import", n, BenchSeconds() - start);

  // Export the layer file's objects as QIE, then as GENERATE.
  i32 mapID = MapAt(0)->mapID, layerID = LayerAt(LayerNameToIndex("Roads"))->layerID;
  std::vector<ObjectRef> refs;
  ForEachSummaryRecordAll(mapID, layerID, &CollectRef, &refs, nullptr, nullptr);
  for (ObjectRef& r : refs) r.mapID = mapID, r.layerID = layerID;
  // The handle is dereferenced only after the resize, which may move its block.
  MySetHandleSize(SelectionList, (i32)(refs.size() * sizeof(ObjectRef)));
  memcpy(*SelectionList, refs.data(), refs.size() * sizeof(ObjectRef));
  SetExportWhat(kExportSelection);
  SetExportFormat(kExportQIE);
  start = BenchSeconds();
  if (ExportToFile(volume, dir, "out.QIE") != 0) return false;
  Report("QIE export", (i32)refs.size(), BenchSeconds() - start);
  SetExportFormat(kExportGenerate);
  i16 set;
  start = BenchSeconds();
  if (ExportGenerateSet(volume, dir, &set) != 0) return false;
  Report("GENERATE export", (i32)refs.size(), BenchSeconds() - start);
  // The format is a global setting, so it does not stay at GENERATE after the export.
  SetExportFormat(kExportQIE);

  // The same folder is started again, so this import does not add to the QIE objects.
  if (!Prepare(folder, &dir)) return false;
  std::string dat;
  std::string txt = GenerateText(n, &dat);
  // The three files share the base name ROADS, though the import is given only the TXT. The FLD
  // names the four columns of the DAT in order.
  if (!WriteWholeText(folder + "ROADS.TXT", txt) || !WriteWholeText(folder + "ROADS.DAT", dat) ||
      !WriteWholeText(folder + "ROADS.FLD", "INDEX NAME LAYER MAP"))
    return false;
  start = BenchSeconds();
  if (ImportFile(volume, dir, "ROADS.TXT", nullptr) != 0) return false;
  Report("GENERATE import", n, BenchSeconds() - start);
  EndFreshBenchFolder(folder);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  i32 largest = argc > 1 ? atoi(argv[1]) : 100000;
  std::string root = BenchScratchRoot(argc, argv, 2);
  InstallAlertSink(&PrintBenchAlert);
  if (!StartBenchTables()) return 1;
  // A largest of 250000 runs 10,000 and 100,000; one below 10000 runs nothing and still returns 0.
  for (i32 n = 10000; n <= largest; n *= 10)
    if (!Run(root, n)) {
      fprintf(stderr, "run of %ld objects failed\n", (long)n);
      return 1;
    }
  return 0;
}
