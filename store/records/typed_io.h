// Typed reads and writes through a buffered file at its current position:
// big-endian numbers, object IDs, world rects and summary records. Each
// returns the status of the buffered read or write and reports nothing; the
// caller reports with its own name. Writes leave the caller's value as it was.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "store/records/summary_record.h"
#include "toolbox/files/buffered_file.h"

// Reads 2 bytes; on success *v holds their value, on failure the bytes read, unconverted.
i32 FSReadShortBuf(BufferedFile* f, i16* v);
i32 FSWriteShortBuf(BufferedFile* f, const i16* v);  // writes *v big-endian

// Reads 4 bytes; on success *v holds their value, on failure the bytes read, unconverted.
i32 FSReadLongBuf(BufferedFile* f, i32* v);
i32 FSWriteLongBuf(BufferedFile* f, const i32* v);  // writes *v big-endian

// Writes *v big-endian at pos and returns to the previous position.
i32 FSWriteLongAtBuf(BufferedFile* f, const i32* v, i32 pos);

// Writes *count bytes unchanged.
i32 FSWriteBytesBuf(BufferedFile* f, i32* count, const void* bytes);

i32 FSReadObjectIDBuf(BufferedFile* f, ObjectID* id);  // 8 bytes, both words converted
i32 FSWriteObjectIDBuf(BufferedFile* f, const ObjectID& id);

i32 FSReadWRectBuf(BufferedFile* f, WRect* r);  // 16 bytes, four i32 converted
i32 FSWriteWRectBuf(BufferedFile* f, const WRect& r);
i32 FSWriteWRectAtBuf(BufferedFile* f, const WRect& r, i32 pos);  // at pos, then back

i32 FSReadSummaryRecordBuf(BufferedFile* f, SummaryRecord* rec);  // 32 bytes, field by field
i32 FSWriteSummaryRecordBuf(BufferedFile* f, const SummaryRecord& rec);
