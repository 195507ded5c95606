// Undoing a failed import: before the import first writes to a layer file,
// its .SUM, .LYR and .SM2 bytes and its .OBJ length are kept; when a write
// of the import fails (not when the user stops it or a record is wrong),
// every such layer file gets them back, and the layer files the import
// made are removed, so the map is as it was before.
#pragma once
#include "toolbox/memory/status.h"

// Starts a new import: nothing kept.
void BeginImportRollback();
// Keeps the layer file's state before the import's first change to it
// (once per layer file and import); created: the import made it, and a
// rollback removes it with its files. 0, or the failed read (reported).
i32 KeepLayerFileForRollback(i32 mapIndex, i32 fileIndex, i32 created);
// The number of layer files kept.
i32 CountLayerFilesKept();
// Gives every kept layer file its old bytes and the table its old count
// and bounds, and removes the ones the import made; buffered changes not
// yet written are dropped. 0, or the first failure (reported with the
// file's name).
i32 RollBackImport();
// Frees what was kept.
void EndImportRollback();
