// editing PROGRAM_FOLDER [STATE] [SCRATCH] [COUNT]
// Times two editing commands: the union of one state's counties from the
// sample map the build writes (the counties whose bounds lie inside the
// state's, default Colorado), as Make New Polygon computes it, and Move to
// Layer of 10,000 (or COUNT) selected objects in a scratch program folder,
// with its Undo. Prints seconds and counts; nothing is written to the sample map.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_clock.h"
#include "bench_map_objects.h"
#include "bench_map_window.h"
#include "bench_program_folder.h"
#include "render/view.h"
#include "shell/editing/polygon_geometry.h"
#include "store/edits/selection_edits.h"
#include "store/edits/undo.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/memory/memory.h"

namespace {

// The fourth argument replaces this count only when atoi reads a positive number from it, so a
// missing, zero or non-numeric COUNT leaves 10,000.
i32 gMoved = 10000;

// Passed to NoteState as the walk's data: name goes in, rect and found come out. The rect is still
// EmptyWRect until found is true.
struct StateFind {
  i32 mapID, layerID;
  const char* name;
  WRect rect;
  bool found;
};

// Compares the whole name, case included, so "colorado" does not match "Colorado". Names are read
// through CurrentObjFile, which is why the caller loads the States .OBJ before it starts the walk.
// Returns 1 on the match and 0 for every other record.
i32 NoteState(const SummaryRecord& rec, i32, void* data) {
  StateFind* s = (StateFind*)data;
  char prefix[256], name[256];
  if (IsSummaryRecordDeleted(rec)) return 0;
  if (FSGetObjectName(CurrentObjFile(), rec.position, prefix, name, nullptr)) return 0;
  if (std::strcmp(name, s->name) != 0) return 0;
  s->rect = rec.rect;
  s->found = true;
  return 1;
}

// The map and layer IDs travel with the walk because SelectCounty takes only the position from the
// record, while AddSelectedObject needs all three.
struct CountySelect {
  i32 mapID, layerID;
  WRect inside;
  i32 count;
};

i32 SelectCounty(const SummaryRecord& rec, i32, void* data) {
  CountySelect* c = (CountySelect*)data;
  const WRect& r = rec.rect;
  if (IsSummaryRecordDeleted(rec)) return 0;
  // Containment, not overlap, with shared edges counting as inside. Only bounding boxes are
  // compared, so a neighbouring state's county that fits within the state's box is selected too.
  if (r.xMin >= c->inside.xMin && r.xMax <= c->inside.xMax && r.yMin >= c->inside.yMin && r.yMax <= c->inside.yMax)
    c->count += AddSelectedObject(c->mapID, c->layerID, rec.position);
  return 0;
}

// Works on the first map of the folder only. The clock covers ComputeCombination alone, not the
// search for the state or the selecting of its counties.
bool TimeCountyUnion(const std::string& folder, const char* state) {
  if (!StartBenchFolder(BenchFolderPath(folder)) || !LoadBenchMaps()) {
    std::fprintf(stderr, "editing: no sample map in %s\n", folder.c_str());
    return false;
  }
  i32 mapID = MapAt(0)->mapID, states = LayerNameToID("States"), counties = LayerNameToID("Counties");
  if (states < 0 || counties < 0) return false;
  ShowLayerAlways(LayerIDToIndex(counties));
  ShowLayerAlways(LayerIDToIndex(states));
  StateFind s = {mapID, states, state, EmptyWRect, false};
  i32 mi, fi;
  if (AllocateSpaceForFile(mapID, states, kObjFileType, 1024, &mi, &fi)) return false;
  ForEachSummaryRecordSafe(mapID, states, NoteState, &s, nullptr, nullptr);
  if (!s.found) {
    std::fprintf(stderr, "editing: no state %s\n", state);
    return false;
  }
  BeginSelectingObjects();
  CountySelect c = {mapID, counties, s.rect, 0};
  ForEachSummaryRecordAll(mapID, counties, SelectCounty, &c, nullptr, nullptr);
  EndSelectingObjects();
  double start = BenchSeconds();
  WRect bounds;
  i32 outline = 0;
  Handle points = ComputeCombination(kCombinationUnion, &bounds, &outline);
  double seconds = BenchSeconds() - start;
  i32 n = points ? GetHandleSize(points) / (i32)sizeof(WPoint) : 0, parts = 0;
  // A point whose x has its top bit set is counted as one part: five points with the bit on the
  // first and the fourth give 2.
  for (i32 k = 0; k < n; ++k) parts += (((WPoint*)*points)[k].x & 0x80000000) != 0;
  std::printf("union of %ld counties of %s: %8.3f s  %ld points in %ld parts\n", (long)c.count, state, seconds, (long)n,
              (long)parts);
  if (points) DisposeHandle(points);
  // The next benchmark edits whatever is selected, so the counties must not stay in the selection.
  RemoveAllSelectedObjects();
  CloseBufferedFiles();
  // Tests only the handle's value, which is still non-null after its memory was disposed of.
  return points != nullptr;
}

bool TimeMoveToLayer(const std::string& root) {
  std::string folder = root + "vldbenchedit\\";
  if (!StartFreshBenchFolder(folder)) return false;
  i32 fromIndex = AddBenchLayer("From"), toIndex = AddBenchLayer("To"), mapIndex = CreateBenchMap("Bench", "BENCH");
  if (fromIndex < 0 || toIndex < 0 || mapIndex < 0) return false;
  i32 fromID = LayerAt(fromIndex)->layerID, toID = LayerAt(toIndex)->layerID, mapID = MapAt(mapIndex)->mapID;
  i32 position = -1;
  ObjectParams p = BenchObjectParams(mapID, fromID, kObjectPoint, "Point", &position);
  // The objects are made as one batch, so that making them does not take
  // longer than the command the benchmark times.
  BeginSelectingObjects();
  BeginLayerFileBatch();
  for (i32 k = 0; k < gMoved; ++k) {
    if (CreateBenchPoint(&p, BenchGridPoint(k, 100, 1000))) return false;
    // The parameters hold the address of position, which is read here after each creation to
    // select the object just made.
    AddSelectedObject(mapID, fromID, position);
  }
  // The batch ends before the clock starts, so finishing it is not charged to the move.
  if (EndLayerFileBatch()) return false;
  EndSelectingObjects();
  double start = BenchSeconds();
  ModifySelectedObjects(kEditMoveToLayer, (i16)toID);
  double moved = BenchSeconds() - start;
  start = BenchSeconds();
  // Reverses the move just timed, which relies on the undo list that main creates first.
  Undo();
  double undone = BenchSeconds() - start;
  std::printf("move to layer of %ld objects: %8.3f s, its undo %8.3f s\n", (long)gMoved, moved, undone);
  EndFreshBenchFolder(folder);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: editing PROGRAM_FOLDER [STATE] [SCRATCH] [COUNT]\n");
    return 1;
  }
  std::string root = BenchScratchRoot(argc, argv, 3);
  if (argc > 4 && std::atoi(argv[4]) > 0) gMoved = std::atoi(argv[4]);
  InstallBatchAnswers();
  if (!StartBenchTables()) return 1;
  InstallBenchMapWindow(1024, 768);
  if (CreateUndoList()) return 1;
  bool ok = TimeCountyUnion(argv[1], argc > 2 ? argv[2] : "Colorado");
  // The call stands before ok so that the move is still timed when the union failed; the exit code
  // then reports either failure.
  ok = TimeMoveToLayer(root) && ok;
  return ok ? 0 : 1;
}
