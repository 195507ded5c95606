// The log that lets a batch of layer file edits be taken back after the
// program was stopped in its middle (a crash, a power cut, the process
// ended from outside). Before any changed window of a batch reaches its
// .SUM or .OBJ, the bytes it writes over and each file's length before the
// batch are in the log, flushed; once every window is written the log is
// removed, before any .LYR counts what the batch wrote. The next start
// takes back a batch whose log it finds, and says which files it put back.
// (A log ending in "COMMIT" and "IMAGE" lines, the .LYR images a batch
// ends with, is finished instead: its .LYR files get those images.)
// The log is a text file of the program's own beside the first layer file
// the batch writes (a folder the edit must be able to write, where the
// program folder may be read-only), "ED" and the process number in hex,
// ".VLG", held open while it is used, so a second run of the program
// leaves a live one alone.
#pragma once
#include <string>

#include "toolbox/memory/status.h"

// Appends the lines (each ended by CR LF) to the log, making it (empty)
// first when none is open, in the folder of nearPath (the file about to be
// written), and flushes it. 0, or -1 with the failure noted.
i32 AppendBatchLog(const std::string& lines, const char* nearPath);
// 1 while this run's log exists (open, or kept because it could not be removed).
i32 IsBatchLogOpen();
// Closes and removes this run's log. 0, or -1 when it is still there.
i32 RemoveBatchLog();
// The log's full path ("" before it is made).
const char* BatchLogPath();

// At start-up, before the maps are read: every log a stopped run of the
// program left (beside the layer files of the maps the start loads, or in
// the program folder, where earlier versions kept it) is applied (a batch without its
// commit taken back, one with it finished) and removed, in one box naming
// the layer files. A log that cannot be applied is told naming the file
// and kept for the next start. The count of logs applied.
i32 FinishInterruptedBatches();
