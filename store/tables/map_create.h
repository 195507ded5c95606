// New maps and layer files with free names, and renaming a layer's files.
// Every file and folder name derived from a map or layer name is made safe
// and is tested for uniqueness at the length that will be created.
#pragma once
#include "toolbox/files/file_types.h"

// Copies at most maxLength characters of base into out and, for a number of
// 2 or more, appends " <number>", cutting the base so the whole keeps within
// maxLength; nothing is appended when the suffix alone would not be shorter.
void AppendNumberSuffix(i32 number, char* out, const char* base, i32 maxLength);

// The base name a layer's first layer file on a volume takes, before any
// number makes it free (outBase at least 32 bytes).
void LayerFileFirstBase(const char* layerName, VolumeIndex volume, char* outBase);
// A base name no .LYR of the folder uses, derived from the layer name; 0, or
// -1 after the alert.
i32 NewLayerFileName(i32 mapIndex, const char* layerName, VolumeIndex volume, DirRef folder, char* outBase);

// Makes the map name (buffer of at least 42 bytes) unique in MapList and
// derives a free folder name in the parent (outFolder at least 256 bytes);
// 0, or -1 after an alert.
i32 NewMapFolderName(VolumeIndex volume, DirRef parent, char* name, char* outFolder);

// Creates a map folder under the parent (named folderName when given, made
// safe; else derived from the map name) with its NAME.MAP, and adds it.
i32 CreateMap(VolumeIndex volume, DirRef parent, char* name, const char* folderName, const char* code, i32* outIndex);

// Creates the .SUM, .OBJ and .LYR of a new layer file of the layer on the
// map and registers it; outFileIndex is its index in the map.
i32 CreateLayerFile(i32 mapIndex, const char* layerName, i32* outFileIndex);

// Gives every layer file of the layer a base name derived from the new name:
// all its files on every map move together or none does (a failure on one
// map takes the maps already done back, byte for byte); 0 or the failure.
i32 RenameLayerFiles(i32 layerID, const char* newName);
// The same with the base names chosen beforehand (PlanLayerFileName), one
// per map index ("" where the layer has no file): what the Layer List's
// journal names is what the files become.
struct LayerBaseName {
  char name[32];
};
i32 RenameLayerFilesTo(i32 layerID, const char* newName, const LayerBaseName* bases, i32 baseCount);
// The base name a layer file of the map's folder would take for the layer
// name, as NewLayerFileName gives it, but also free of the claimed names
// (count of them): those other renames of one change take.
i32 PlanLayerFileName(i32 mapIndex, const char* layerName, const LayerBaseName* claimed, i32 claimedCount,
                      char* outBase);
// The same; kept for the callers that name the old name too.
i32 RenameLayerFilesOrUndo(i32 layerID, const char* oldName, const char* newName);
