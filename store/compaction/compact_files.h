// Compaction of one layer file's .SUM and .OBJ in its folder: the live
// records only, in spatial order, the objects copied in that order, and a
// new .SM2. The new files are written beside the old ones and flushed; the
// originals (and the old .SM2) become backups, the new files take their
// names, and the backups go only after both renames succeeded. Any failure
// before that puts the originals back, so the layer file is never lost; a
// crash in between leaves names from which the next start puts the
// original or the compacted files together (RecoverInterruptedCompaction).
#pragma once
#include <string>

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
// The temporaries the compactions since the last call could not delete,
// each by its full path and the reason, one a line ("" when none), for
// the caller to tell; the next start's recovery removes them.
std::string TakeCompactionTemporariesLeft();

// What a compaction stopped half-way had left, as RecoverInterruptedCompaction found it.
enum CompactRecovery : i32 {
  kCompactNothingLeft = 0,
  kCompactLeftOversRemoved,  // temporaries or backups of the old files, the layer file whole
  kCompactUndone,            // the swap stopped before both new files were in: the originals are back
  kCompactFinished           // both new files were in: the new .SM2 is made and the backups go
};

// Puts together what an interrupted compaction left (after a crash as well
// as a failure): while the .SUM's backup is there and a new file is not yet
// in, the originals take their names again; once both new files are in,
// the swap is finished. Other left-overs are deleted.
CompactRecovery RecoverInterruptedCompaction(VolumeIndex volume, DirRef folder, const char* baseName);

// 1 when the file name is one a compaction makes and removes again.
i32 IsCompactionLeftOver(const char* name);
