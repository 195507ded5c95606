// Compaction of every layer file of the maps in use (File > Compact Map
// Files, and after a batch import), and the repair command that adds the
// missing .SM2 files of one map.
#pragma once
#include "resources/resource.h"
#include "store/tables/map_table.h"
#include "toolbox/glue/hook_records.h"

// What the layers above the store do around a compaction: block and
// unblock map drawing, and forget every list that holds object positions
// the store cannot reach (the pending show list, the search resume point).
#define COMPACTION_HOOK_MEMBERS(CALL_UP, DEFAULTED) \
  CALL_UP(void, blockDrawing, (i32 blocked))        \
  CALL_UP(void, forgetPositionLists, ())

struct CompactionHooks {
  COMPACTION_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
void InstallCompactionHooks(const CompactionHooks* hooks);  // null removes them
CompactionHooks InstalledCompactionHooks();

// Every layer file of every map in use; with ask, after confirmation 3000.
// 0, or the first failing status.
i32 CompactAllLayerFiles(i32 ask);

// One layer file; 0 also when skipped (no permission, locked map, a
// partner's control, low disk space); kCompactStopped when the user
// stopped; else the failing status, reported with the layer file's name.
i32 CompactLayerFile(LayerFileRecord file, void* data);

// 1 when compaction and repair must leave the layer file alone: a partner
// controls it (through a .TDO file or a memory slot) and names its objects
// by their positions.
i32 IsPartnerControlledLayerFile(const LayerFileRecord& file);

// 1 when the user may rewrite the layer file: edit permission or the
// user's own map, and the map not locked.
i32 MayRewriteLayerFile(const LayerFileRecord& file);

// Every position-holding list is out of date: clear them all.
void ForgetObjectPositions();

// DodoDar 906: the missing .SM2 files of the layer files of one chosen map.
i32 AddSM2FilesToMap();
i32 CreateLayerFileSM2(LayerFileRecord file, void* data);

// 1 when the last CompactAllLayerFiles skipped a layer file for lack of space.
i32 CompactLowSpace();
