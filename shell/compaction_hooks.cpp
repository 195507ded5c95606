#include "shell/compaction_hooks.h"

#include "render/draw_progress.h"
#include "render/draw_state.h"
#include "store/compaction/compact_maps.h"

namespace {

void BlockDrawing(i32 blocked) { DrawingBlocked = blocked; }

// The drawing stopped at a position that no longer names that object.
void ForgetShellPositions() { ClearDrawStopPoint(); }

}  // namespace

void InstallShellCompactionHooks() {
  CompactionHooks hooks = {BlockDrawing, ForgetShellPositions};
  InstallCompactionHooks(&hooks);
}
