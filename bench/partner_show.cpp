// Times SHOW of 10,000 object lines: all on one layer file (the single
// walk, with and without CTRL) and spread over 20 layer files on two maps
// (the run walk, and line by line, which ANYLAYER forces). The maps are imported from a generated QIE text into a
// scratch program folder.
// Usage: partner_show [line count (default 10000)] [scratch folder]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock.h"
#include "bench_folders.h"
#include "bench_program_folder.h"
#include "exchange/import/import_driver.h"
#include "exchange/search/show_on_map.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/show_command.h"
#include "partners/message_text.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"

namespace {

// The fixed eight digits and eight hex digits of k fill the 16 characters that id holds before its
// terminator: k = 10 gives 5E1F00000000000A. Record and the SHOW lists both take their IDs from
// here, which is how a list line finds its imported object.
std::string IDOf(i32 k) {
  char id[17];
  std::snprintf(id, sizeof id, "5E1F0000%08lX", (unsigned long)k);
  return id;
}

// Objects lie on a grid 100 to a row, 0.01 degree apart: k = 1234 falls at longitude -99.66,
// latitude 40.12.
std::string Record(i32 k, const std::string& layer, const std::string& map) {
  char text[400];
  std::snprintf(text, sizeof text,
                "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
                "\"\" \"Site %ld\" 0 \"%s\" \"%s\" POINT \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "RED 1 LANDMARK %f %f\r\n\r\n",
                (long)k, layer.c_str(), map.c_str(), IDOf(k).c_str(), -100.0 + (k % 100) * 0.01,
                40.0 + (k / 100) * 0.01);
  return text;
}

std::string Message(const std::string& list, const char* options) {
  // The literal is broken before each BNCH because a hex escape takes in every hex digit after it,
  // and B is one. XTRA is sent with an empty value.
  std::string text =
      "MSSG\x0BSHOW\x0BSIGN\x0B"
      "BNCH\x0BPSIG\x0B"
      "BNCH\x0BXTRA\x0B\x0BOPTN\x0B";
  return text + options + "\x0BLST2\x0B" + list;
}

// Pending objects are forgotten first, so the queued figure belongs to this call alone. The time
// includes building the message text. Controls are cleared after the clock stops, so that none
// carries over to the next row.
void Time(const char* what, const std::string& list, const char* options, i32 lines) {
  ForgetPendingObjects();
  double start = BenchSeconds();
  i32 status = HandleSHOW(Message(list, options).c_str());
  double seconds = BenchSeconds() - start;
  std::printf("%-44s %6ld lines  %8.3f s  %6ld queued  status %ld\n", what, (long)lines, seconds,
              (long)CountPendingObjects(), (long)status);
  ClearAllLayerFileControls();
}

}  // namespace

int main(int argc, char** argv) {
  i32 count = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::string root = BenchScratchRoot(argc, argv, 2);
  // File names are appended to root directly, so it has to end in a backslash.
  if (argc <= 2) root += "vbench_show\\";
  RemoveBenchTree(root);
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA((root + "FRIENDS").c_str(), nullptr);
  DirRef folder = kNoDirRef;
  if (!StartBenchTables() || !StartBenchFolder(root, &folder)) return 1;
  SetUseAlertBox(0);
  WriteWholeText(root + "LAYERS2.VDN", "");
  InitLayers();
  InitMaps();
  EditSettings().EditPermission = 1;
  SetInteractiveImport(0);
  SetBatchImportRun(0);
  StartLayerControl();

  std::string one, many;
  std::string oneList, manyList;
  for (i32 k = 0; k < count; k++) {
    one += Record(k, "Points", "Bench");
    oneList += IDOf(k) + "\tPoints\tBench\r";
    // Since 20 is even, a layer number stays on one map: k = 23 gives L3 on Bench, k = 24 gives L4
    // on Other. That makes 20 layer files, not 40, and neighbouring lines never share one.
    std::string layer = "L" + std::to_string(k % 20), map = k % 2 ? "Bench" : "Other";
    // Numbering from count on keeps these IDs apart from those of the first list.
    many += Record(count + k, layer, map);
    manyList += IDOf(count + k) + "\t" + layer + "\t" + map + "\r";
  }
  WriteWholeText(root + "one.QIE", one);
  WriteWholeText(root + "many.QIE", many);
  double start = BenchSeconds();
  ImportFile(GetPathVolume(root.c_str()), folder, "one.QIE", nullptr);
  ImportFile(GetPathVolume(root.c_str()), folder, "many.QIE", nullptr);
  std::printf("imported %ld objects in %.3f s\n", (long)(2 * count), BenchSeconds() - start);

  Time("one layer file, single walk", oneList, "NONOTFOUNDALERT", count);
  Time("one layer file, single walk, CTRL (slot)", oneList, "NONOTFOUNDALERT CTRL", count);
  Time("20 layer files on two maps, run walk", manyList, "NONOTFOUNDALERT", count);
  Time("20 layer files on two maps, line by line", manyList, "NONOTFOUNDALERT ANYLAYER", count);
  EndFreshBenchFolder(root);
  return 0;
}
