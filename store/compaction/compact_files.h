// Compaction of one layer file's .SUM and .OBJ in its folder: the live
// records only, in spatial order, the objects copied in that order, and a
// new .SM2. The new files are written beside the old ones and flushed; the
// originals become backups, the new files take their names, and the
// backups go only after both renames succeeded. Any failure before that
// puts the originals back, so the layer file is never lost.
#pragma once
#include "toolbox/files/file_types.h"

// The steps at which a test can make compaction fail.
enum CompactStep : i32 {
  kCompactFilter = 1,     // .SUM -> .CM1, live records only
  kCompactSort,           // .CM1 -> .CM2, spatial order
  kCompactCopy,           // .OBJ -> .CM3 in the new order
  kCompactFlush,          // .CM2 and .CM3 to the disk
  kCompactBackupSum,      // .SUM -> .CB1
  kCompactBackupObj,      // .OBJ -> .CB2
  kCompactInstallSum,     // .CM2 -> .SUM
  kCompactInstallObj,     // .CM3 -> .OBJ
  kCompactDeleteBackups,  // .CB1 and .CB2 go
  kCompactBlockBounds,    // the new .SM2
  kCompactStepCount
};

// A test's fault: non-zero makes the step fail with that status.
typedef i32 (*CompactFaultProc)(i32 step);
CompactFaultProc InstallCompactFault(CompactFaultProc fault);

// What the copy pass tells its caller: the percentage, and a poll that
// gives 1 when the user confirmed a stop. Either may be null.
struct CompactProgress {
  void (*status)(const char* text);
  void (*percent)(i16 percent);
  i32 (*stopRequested)(i16 percent);
};

// The status of a compaction the user stopped: its own value, so that no
// failure of the file layer (-1 and the like) passes for a Stop.
constexpr i32 kCompactStopped = kUserCancelled;

// Compacts base.SUM and base.OBJ in the folder. 0; kCompactStopped; else
// the status of the failing step (reported where it failed). In every case
// the temporaries are gone and the layer file is whole: compacted, or as it
// was before.
i32 CompactLayerFileSet(VolumeIndex volume, DirRef folder, const char* baseName, const CompactProgress* progress);

// Puts back what an interrupted compaction left: a backup whose original
// is missing takes its name again; other left-overs are deleted.
void RecoverInterruptedCompaction(VolumeIndex volume, DirRef folder, const char* baseName);
