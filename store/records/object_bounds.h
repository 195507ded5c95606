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

// The part of a bounds change that lives in one layer file's object and
// summary files: gives the object at pos the rect, or moves it with its
// vertices by (dx, dy) when rect is null; a CIRCLE becomes round on the
// ground (its width made to match its height); stamps key 2 with userCode
// and the time; rewrites its summary record with the new rect. Passes back
// the old and new rects and the summary record's offset for the derived
// bounds (block bounds, layer file, map border) that the caller updates.
i32 ChangeObjectWRectInFiles(BufferedFile* obj, BufferedFile* sum, i32 pos, const WRect* rect, i32 dx, i32 dy,
                             const char* userCode, WRect* oldRect, WRect* newRect, i32* summaryOffset);

// When baseName + ".SM2" exists in the folder and the block of the summary
// record at offset has an entry that does not hold rect, widens that entry
// and rewrites the file; *changed tells whether it did. A missing file,
// a block without entry or a rect inside change nothing.
i32 WidenBlockBoundsFile(VolumeIndex volume, DirRef folder, const char* baseName, i32 offset, const WRect& rect,
                         i32* changed);
