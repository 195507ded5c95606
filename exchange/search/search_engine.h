// The search engine: fills SearchCollection from SearchCriteria by a name
// search over the summary records of every searched layer file, or by a
// distance or overlap search through the hit-test engine, replacing, adding
// to or narrowing the collection, then sorts it by name key.
#pragma once
#include "resources/message_numbers.h"
#include "store/records/summary_record.h"
#include "store/tables/map_table.h"

// One search with the current criteria; SearchStopped tells whether it was cut short. 0 or a status.
i32 RunSearch();
// The per-layer-file step of the name search; 0, or a status that ends the walk.
i32 SearchLayerFile(LayerFileRecord file, void* data);
// The per-record step: 0 to go on, -1 to stop, or a status.
i32 SearchOneSummaryRecord(const SummaryRecord& rec, i32 recordNumber, void* data);
// Every live record of the current layer file in one pass over its .SUM; 0 or -1.
i32 TakeAllSummaryRecs();
// The name test of criteria 2 and 3 on an object of the current .OBJ: 1
// kept, 0 not, or a negative read status. With untitled, an empty name
// reads as "untitled".
i32 ObjectPassesNameTest(i32 position, i16 criterion, const char* text, i32 untitled);
// The same test on a prefix and name already read.
i32 NamePassesTest(const char* prefix, const char* name, i16 criterion, const char* text, i32 untitled);
