// The ALIAS objects of a layer file: records that stand for another object
// of the same layer file under a second name. An alias's summary record has
// ZeroWRect as its rect, and its object record holds the target's ObjectID
// in the first 8 bytes of its rect field.
#pragma once
#include "store/records/object_id.h"
#include "store/records/summary_record.h"
#include "toolbox/files/buffered_file.h"

// Called for each alias found: the object file, the alias's position (as
// stored in its summary record when deleted ones are included, so negative
// for a deleted alias), its summary record, the alias's target ID and the
// summary record's number. A non-zero result ends the walk.
typedef i32 (*AliasProc)(BufferedFile* objectFile, i32 position, const SummaryRecord& rec, const ObjectID& target,
                         i32 recordNumber, void* data);

// Walks the summary file for the aliases of the object at position, or of
// every alias for position -1. An ALIAS itself, or an object whose alias
// count is 0, has none. Returns the first non-zero callback result or
// failure status, else 0.
i32 ForEachAliasInFiles(BufferedFile* objectFile, BufferedFile* summaryFile, i32 position, AliasProc proc, void* data,
                        i32 includeDeleted);

// The target ID an alias record holds in its rect field.
i32 FSGetAliasTarget(BufferedFile* objectFile, i32 position, ObjectID* target);
