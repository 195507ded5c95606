// The import driver: one import file into objects on the maps (QIE text,
// GENERATE points, GENERATE lines or polygons), with progress, the
// optional pass file for partners and the end steps (recount, flush, save).
#pragma once
#include "exchange/import/import_record.h"
#include "exchange/import/import_store.h"
#include "toolbox/files/file_types.h"

// The running import's file kind, owned by import_driver.cpp and set only
// by DetermineFileType: 0 QIE, 1 GENERATE points, 2 GENERATE lines or polygons.
extern const i32& ImportFileKind;

// Blocks map drawing while Import2 runs; its status. A non-null passFile
// asks for the pass file (its text is not used).
i32 ImportFile(VolumeIndex volume, DirRef folder, const char* name, const char* passFile);
// 1 when the last ImportFile ended on the user's confirmed Stop, which it
// returns as -1 like a failure.
i32 ImportStoppedByUser();
// One whole import: 0, the expected token kind 1-5 of a syntax error, -1
// (also after Stop) or the failed call's status. The first failure wins.
i32 Import2(VolumeIndex volume, DirRef folder, const char* name, i32 passFile);
// Classifies the open import file by its last lines and moves back to its
// start; sets ImportFileKind. 0, or the read failure.
i32 DetermineFileType(BufferedFile* file);
// The kind the tail of a file gives (the rule DetermineFileType applies).
i32 ImportKindOfTail(const char* tail, i32 length);
// The pass file's name for an import file name (extension replaced by .OUT).
void MakePassFileName(const char* importName, char* out, i32 outSize);
// Reads the .FLD beside a GENERATE file into ImportFieldNames and opens the
// .DAT into dat (dat->ref 0 when it cannot be opened). 0.
i32 ReadGenFieldNames(VolumeIndex volume, DirRef folder, const char* name, BufferedFile* dat);
// Splits one .FLD line into ImportFieldNames.
void ParseGenFieldNames(const char* line);
