// The layer files an import, a new object or an edit of objects (a move, a
// copy) makes on its way: a batch that a crash stops is taken back at the
// next start, but a layer file the batch made is no part of its log and
// would stay behind empty, its layer listed again for it. Before one is
// made, the map folder and the layer are noted in a file of the program's
// own (NEWLAYER.JNL): an import's in the program folder, an edit's or a new
// object's beside the layer file, in the map folder, which it writes anyway.
// It goes when the change ends. A start that finds one, once any stopped
// batch is taken back, removes each such layer file that holds no live
// object (its .LYR first, as a layer file's removal goes) and says so; one
// that holds objects stays, the change having been whole.
#pragma once
#include "toolbox/files/file_types.h"

// Who makes the layer file, so that the start tells what was stopped.
enum LayerFileMaker { kMadeByImport, kMadeForNewObject, kMadeByEdit, kMadeByInsertPicture };
// Notes that a layer file of the layer may be made in the map folder. 0, or
// the status after the report naming the journal.
i32 NoteLayerFileToBeMade(DirRef mapFolder, const char* layerName, LayerFileMaker maker = kMadeByImport);
// The change has ended, whole or taken back: every journal it noted in goes,
// or is cut back to the records kept for the next start.
void EndLayerFilesToBeMade();
// The change could not take back a layer file it made: every record its
// journals hold so far stays for the next start, whatever later change
// ends in this run.
void KeepLayerFilesToBeMade();
// A creation that failed after making the layer file of the layer in the
// map takes it back: its .LYR first, then its other files and its record
// in the map. 0, or the failure (reported), the records then kept for the
// next start to finish the removal. The caller ends the change.
i32 TakeBackLayerFileMade(i32 mapID, i32 layerID);
// At the start, after the stopped batches are finished and before the map
// folders are read: the journals in the program folder and in every folder
// the start reads maps from.
void MendStoppedLayerFilesMade();
