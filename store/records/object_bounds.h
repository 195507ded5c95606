// Object bounds inside the object and summary files: moving an object's
// geometry, the bounds of its vertices, finding its summary record, and
// widening the block bounds (.SM2) after a change. The operations on a
// (map, layer, position) that select the files through the cache and keep
// the layer file's bounds build on these.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/summary_record.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_types.h"

// Moves the stored rect and, for POLYLINE and POLYGON, every vertex by
// (dx, dy), keeping part flags (vertices are clamped into the world);
// nothing when both are 0.
i32 OffsetObjectGeometry(BufferedFile* f, i32 pos, i32 dx, i32 dy);

// The bounds of the object's vertices, from EmptyWRect. Whatever remembers
// results computed from the old geometry is told (see below).
i32 ComputeObjectWRectInFile(BufferedFile* f, i32 pos, WRect* bounds);

// Called whenever an object's bounds are computed from its vertices, so
// that searches caching vertex results start afresh. The search layer
// installs it; null removes it.
typedef void (*ObjectGeometryReadProc)();
ObjectGeometryReadProc InstallObjectGeometryReadProc(ObjectGeometryReadProc proc);
ObjectGeometryReadProc InstalledObjectGeometryReadProc();

// Scans a summary file for the record holding position or its complement
// (a deleted object): its byte offset and the record. Not found: the stop
// alert "Summary record not found." and -1.
i32 FindSummaryRecordInFile(BufferedFile* sum, i32 position, i32* offset, SummaryRecord* rec);

// A bounds change of the object at pos in a layer file's open object and
// summary files: to rect, or (rect null) a move with its vertices by dx, dy.
struct ObjectBoundsChange {
  BufferedFile* obj = nullptr;
  BufferedFile* sum = nullptr;
  i32 pos = 0;
  const WRect* rect = nullptr;
  i32 dx = 0;
  i32 dy = 0;
  const char* userCode = nullptr;  // stamped as key 2
};
// What the caller needs to update the derived bounds (block bounds, layer
// file, map border).
struct ObjectBoundsChanged {
  WRect oldRect = {0, 0, 0, 0};
  WRect newRect = {0, 0, 0, 0};
  i32 summaryOffset = 0;  // the object's summary record in the .SUM
};

// The part of a bounds change that lives in the two files: gives the object
// its new rect (a CIRCLE becomes round on the ground, its width made to
// match its height), stamps key 2 and the time, and rewrites its summary
// record with the new rect.
i32 ChangeObjectWRectInFiles(const ObjectBoundsChange& change, ObjectBoundsChanged* changed);

// When baseName + ".SM2" exists in the folder and the block of the summary
// record at offset has an entry that does not hold rect, widens that entry
// and rewrites the file; *changed tells whether it did. A missing file,
// a block without entry or a rect inside change nothing.
i32 WidenBlockBoundsFile(VolumeIndex volume, DirRef folder, const char* baseName, i32 offset, const WRect& rect,
                         i32* changed);
