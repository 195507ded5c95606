// A layer file whose .OBJ was cut short (or whose last object claims more
// bytes than the file holds) would load without a word and only stop the
// drawing later, far from the cause. The load looks at the object the .SUM
// places last in the .OBJ, the one a cut reaches first, and names the file.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/files/file_types.h"

// 0 when the object at the highest live position of the .SUM lies whole in
// the .OBJ (and the .SUM holds whole records); else a status (-39 for a
// file that ends before its data does) with the damaged file's full path.
i32 FindCutLayerFile(VolumeIndex volume, DirRef folder, const char* baseName, char* damagedPath, i32 pathSize);

// The same, told: the box names the damaged file and the reason. The layer
// file stays in the map, so the objects before the damage still draw.
void TellCutLayerFile(const char* caller, VolumeIndex volume, DirRef folder, const char* baseName);

// A change that a full disk stopped half-way can leave the .LYR counting
// other than the .SUM's live records, or a live record of an object that
// never reached the .OBJ (at or past its end). The load mends it: such
// records are marked deleted in the .SUM (noted for the start's box,
// naming the map and the .SUM), and
// *liveCount gets the live records left, for the .LYR's count (-1 when the
// files cannot be read: the checks after tell that), and *liveBounds the
// union of their placed rects (EmptyWRect when none), for its bounds. 0,
// or the status of a .SUM that could not be rewritten, after its report.
i32 MendHalfDoneLayerFile(const char* caller, const char* mapName, VolumeIndex volume, DirRef folder,
                          const char* baseName, i32* liveCount, WRect* liveBounds);
