// The command line of a batch run: which of the three runs it selects and
// the path it names. A non-empty command line never reaches the message
// loop; these functions only read the text.
#pragma once
#include "toolbox/memory/status.h"

enum CommandLineKind : i32 {
  kInteractiveStart = 0,  // empty command line
  kFolderTreeRun,         // "-t" and a blank: tree.txt for the folder
  kCDMapsRun,             // "-q"/"-m" (either case) and a blank: the CD-maps index of the path
  kBatchImportRun,        // anything else: the whole text is one file to import
  kRefusedCommandLine     // a path longer than 255 characters
};

constexpr i32 kMaxCommandPath = 255;

struct CommandLineRequest {
  CommandLineKind kind;
  char path[kMaxCommandPath + 1];
};

// Decides the run. Quotes around the path are removed; a path of more than
// 255 characters is refused rather than cut.
void ParseCommandLine(const char* text, CommandLineRequest* run);
