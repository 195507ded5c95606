// The repair tools that read a layer file's .LYR, .SUM and .OBJ as they are
// on disk: text dumps (Lyr.TXT, Sum.TXT, Obj.TXT) and a layer file rebuilt
// from the .OBJ alone (Recovred.OBJ, .SUM and .LYR), all written in the
// folder of the chosen file.
#pragma once
#include "toolbox/memory/status.h"

constexpr i32 kRepairCancelled = kUserCancelled;
constexpr i32 kBadObjectLength = -123;

// The Open dialog for the file to work on (full path, at least 256 bytes);
// kRepairCancelled when cancelled.
i32 ChooseRepairFile(char* path);

i32 LayerFilesToText();   // DodoDar 903
i32 ObjFileToNewLayer();  // DodoDar 904

// Each on the chosen path (any of the layer file's files); a missing input
// makes the dump do nothing. 0, or the status after its report.
i32 LyrFileToText(const char* chosen);
i32 SumFileToText(const char* chosen);
i32 ObjFileHelper(const char* chosen, i32 text, i32 rebuild);

// The file wanted beside the chosen one: its last four characters replaced
// by the extension when its fourth character from the end is a dot.
void RepairInputName(const char* chosen, const char* extension, char* out);
