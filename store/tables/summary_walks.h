// The walks nearly every feature uses: over the summary records of one
// layer file (skipping whole .SM2 blocks that a filter excludes), over the
// layer files of all maps, over maps and over lists of ObjectRefs; and the
// filters of the folder scans that find layer files and map folders. Each
// walk stops at the first non-zero callback result and returns it.
#pragma once
#include "store/tables/map_table.h"
#include "store/records/summary_record.h"
#include "toolbox/files/file_types.h"

typedef i32 (*SummaryRecordProc)(const SummaryRecord& rec, i32 recordNumber, void* data);

// A walk over one layer file's summary records.
struct SummaryWalk {
  i32 mapID = 0;
  i32 layerID = 0;
  SummaryRecordProc proc = nullptr;
  void* data = nullptr;  // passed to proc
  i32* outMapIndex = nullptr;  // receive the layer file's indexes (either may be null)
  i32* outFileIndex = nullptr;
  // With a filter, blocks of 1000 whose .SM2 rect is not near it (by the
  // slops and tolerance, as WRectsNear) are skipped.
  const WRect* filter = nullptr;
  i32 slopX = 0;
  i32 slopY = 0;
  float tolerance = 0;
};

// The layer file's summary records in file order.
i32 ForEachSummaryRecord(const SummaryWalk& walk);
i32 ForEachSummaryRecordAll(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, i32* outMapIndex,
                            i32* outFileIndex);
// The same walk, re-selecting and positioning the .SUM before each record so
// the callback may use any other layer file.
i32 ForEachSummaryRecordSafe(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, i32* outMapIndex,
                             i32* outFileIndex);
// The safe walk over the blocks of 1000 whose .SM2 rect meets the filter
// (and every record past the blocks the .SM2 holds, or without one).
i32 ForEachSummaryRecordSafeNear(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, WRect filter);

// Layer files layer by layer (direction 2: first layer and first map
// onward; else both backwards). The plain form passes a copy, the in-place
// form the table's own record.
typedef i32 (*LayerFileCopyProc)(LayerFileRecord file, void* data);
typedef i32 (*LayerFilePlaceProc)(LayerFileRecord* file, void* data);
i32 ForEachLayerFile(LayerFileCopyProc proc, void* data, i32 direction, i32 inUseOnly, i32 shownOnly);
i32 ForEachLayerFileInPlace(LayerFilePlaceProc proc, void* data, i32 direction, i32 inUseOnly, i32 shownOnly);

// Copies of the maps with a non-zero ID (with the flag only those in use).
typedef i32 (*MapProc)(MapRecord map, void* data);
i32 ForEachMap(MapProc proc, void* data, i32 inUseOnly);

// Each 12-byte ObjectRef of the handle in order.
typedef i32 (*ObjectRefProc)(i32 mapID, i32 layerID, i32 position, void* data);
i32 ForEachObjectRef(Handle refs, ObjectRefProc proc, void* data);

// Folder scan filters.
i32 IsLayerFileItem(FolderItem* item);  // 1 for a name ending in ".LYR" (any case)
i32 IsMapFileItem(FolderItem* item);    // 1 for ".MAP"
i32 IsMapFolderItem(FolderItem* item);  // 1 for a subfolder holding a .MAP file
