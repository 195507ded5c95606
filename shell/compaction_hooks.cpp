#include "shell/compaction_hooks.h"

#include "exchange/isearch_object.h"
#include "exchange/search/show_on_map.h"
#include "render/draw_progress.h"
#include "render/draw_state.h"
#include "store/compaction/compact_maps.h"

namespace {

void BlockDrawing(i32 blocked) { SetDrawingBlocked(blocked); }

// The drawing's stop point, the objects queued for showing and the
// intersection search's source are positions that no longer name their
// objects once a layer file was rewritten.
void ForgetShellPositions() {
  ClearDrawStopPoint();
  ForgetPendingObjects();
  ResetISearchObject();
}

}  // namespace

void InstallShellCompactionHooks() {
  CompactionHooks hooks = {BlockDrawing, ForgetShellPositions};
  InstallCompactionHooks(&hooks);
}
