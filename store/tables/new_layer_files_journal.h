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
// Insert Picture Object onto a map without a layer file of the layer: the
// layer file the object will need and the copy of the picture (its name in
// the map folder) are noted together before the copy is made, so that a
// start finding the note with no object in a layer file of the layer
// removes both and says so. 0, or the status after the report naming the
// journal; EndLayerFilesToBeMade ends it.
i32 NotePictureToBeCopied(DirRef mapFolder, const char* layerName, const char* copyName);
// The change has ended, whole or taken back: every journal it noted in goes,
// or is cut back to the records kept for the next start (the program
// folder's is left while a new map's note holds it).
void EndLayerFilesToBeMade();
// The change could not take back a layer file it made: every record its
// journals hold so far stays for the next start, whatever later change
// ends in this run.
void KeepLayerFilesToBeMade();
// A map made for what a change puts in it (Insert Picture Object's, with
// its layer file and its picture) is noted in the program folder's journal
// before its folder is made, by the folder's full path and the map's name;
// the note holds through the whole change, the layer files made in it
// meanwhile ending without it. A start that finds it keeps the folder only
// as a whole map holding an object, else removes it with every file in it
// and says so. 0, or the status after the report naming the journal.
i32 NoteMapToBeMade(const char* folderPath, const char* mapName);
// The change that made the map has ended: its note goes, unless what it
// made could not all be taken back, when the next start is to finish that.
void EndMapToBeMade(bool leaveForTheStart);
// A creation that failed after making the layer file of the layer in the
// map takes it back: its .LYR first, then its other files and its record
// in the map. 0, or the failure (reported), the records then kept for the
// next start to finish the removal. The caller ends the change.
i32 TakeBackLayerFileMade(i32 mapID, i32 layerID);
// At the start, after the stopped batches are finished and before the map
// folders are read: the journals in the program folder and in every folder
// the start reads maps from.
void MendStoppedLayerFilesMade();
