// The three command-line runs: the folder-tree listing, the CD-maps index
// and the batch import with its done.txt report.
#pragma once
#include "shell/command_line.h"
#include "toolbox/memory/status.h"

constexpr char kDoneFileName[] = "done.txt";
constexpr char kDoneText[] = "VELDRAN import and compaction completed.";

// Writes done.txt in the program folder: the completed text, or for a
// failed step "VELDRAN import failed: <step> returned <status>." (no line end).
i32 WriteDoneFile(const char* failedStep, i32 status);
// Writes done.txt into the folder of the given path (for runs that stop
// before the program folder is registered).
void WriteDoneFileAt(const char* folderPath, const char* failedStep, i32 status);

// Runs the selected run; the batch import ends through the quit path.
void RunCommandLine(const CommandLineRequest& run);
