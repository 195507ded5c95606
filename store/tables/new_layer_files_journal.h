// The layer files an import makes on its way: a batch that a crash stops
// is taken back at the next start, but a layer file the batch made is no
// part of its log and would stay behind empty, its layer listed again for
// it. Before an import makes one, it notes the map folder and the layer in
// a file of the program's own in the program folder (NEWLAYER.JNL), which
// goes when the import ends. A start that finds it, once any stopped batch
// is taken back, removes each such layer file that holds no live object
// (its .LYR first, as a layer file's removal goes) and says so; one that
// holds the import's objects stays, the import having been whole.
#pragma once
#include "toolbox/files/file_types.h"

// Insert Picture Object notes the layer file its object may need the same
// way, and ends the note once the object is on the disk.
enum LayerFileMaker { kMadeByImport, kMadeByInsertPicture };
// Notes that a layer file of the layer may be made in the map folder. 0, or
// the status after the report naming the journal.
i32 NoteLayerFileToBeMade(DirRef mapFolder, const char* layerName, LayerFileMaker maker = kMadeByImport);
// The import (or the insertion) has ended, whole or taken back: the journal goes.
void EndLayerFilesToBeMade();
// At the start, after the stopped batches are finished and before the map
// folders are read.
void MendStoppedLayerFilesMade();
