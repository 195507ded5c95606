// A recovery of deleted objects copies them into new layer files of a new
// layer on every map; only its end makes it whole. Before its first change
// it leaves a file of the program's own (RECOVER.JNL) naming the layer it
// fills, removed at its end: a start that finds it knows a recovery was
// stopped, and removes that layer's files from every map, as a recovery
// that fails does.
#pragma once
#include "toolbox/memory/status.h"

// 0, or the status after the report naming the file and the layer file
// (sourcePath, a .SUM the recovery reads) it was for.
i32 WriteRecoveryJournal(const char* layerName, const char* sourcePath);
void DeleteRecoveryJournal();
// At the start of the maps' load: the layer a stopped recovery was filling
// ("" when none); EndStoppedRecovery removes the journal after the load.
const char* BeginStoppedRecovery();
void EndStoppedRecovery();
