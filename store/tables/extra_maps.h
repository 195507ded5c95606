// Maps from elsewhere: XTRAMAPS.VDN, the list of map folders outside the
// program and user folders, and Find New Map, which adds one.
#pragma once
#include <cstdint>

#include "store/tables/map_table.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"

constexpr char kExtraMapsFile[] = "XTRAMAPS.VDN";
constexpr char kExtraMapsTemp[] = "XTRAMAPS.TMP";

// Each whole 298-byte record of the folder's XTRAMAPS.VDN until the callback
// returns non-zero; a missing file is no error.
typedef i32 (*ExtraMapProc)(const uint8_t* record, void* data);
i32 ForEachExtraMap(ExtraMapProc proc, void* data, VolumeIndex volume, DirRef folder);
// The user's folder, then the program folder when that is another.
i32 ForEachExtraMapEverywhere(ExtraMapProc proc, void* data);

// 1 when the path names a readable NAME.MAP in a folder whose parent is
// neither the program folder nor the user's; passes back the map folder.
i32 LocateExtraMap(const char* path, VolumeIndex* outVolume, DirRef* outFolder);

// A map folder chosen from elsewhere.
struct FoundMap {
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  // The .MAP file the user opened to find the folder; the folder's own
  // NAME.MAP is what is recorded.
  const char* nameDotMapPath = nullptr;
  i32 quiet = 0;  // no alerts: a map already in the list is no failure
  // The Map List dialog's working copy (or null). The map is added to it,
  // not to the live table; a map the copy no longer holds was removed there
  // and cannot be added.
  MapTableCopy* editedMaps = nullptr;
};

// Adds the map folder (to the working copy when one is given) and records it
// in XTRAMAPS.VDN; *outIndex (when given) is its index in the table it went
// to. 0 or a failure.
i32 AddFoundMap(const FoundMap& map, i32* outIndex);

// Find New Map: the Open dialog (template 4900) listing NAME.MAP files.
struct SFReply;
void FindNewMapDialog(SFReply* reply);
// Runs Find New Map; 1 when a map was added (to editedMaps when given), else 0.
i32 ChooseAndAddMap(MapTableCopy* editedMaps, i32* outIndex);

// Whether the map folder lies directly in the program folder, respectively
// in the current user's folder (its parent is that folder).
i32 IsProgramSubfolder(VolumeIndex volume, DirRef folder);
i32 IsUserSubfolder(VolumeIndex volume, DirRef folder);

// Keeps in the user's XTRAMAPS.VDN only the records of maps still listed
// and not directly in the program folder: by the record's map name, or by
// its folder (a map renamed since). The kept copy replaces the file in one
// step; on any failure the file stays as it was and the failure is told,
// naming the file and the reason. 0 or the failure.
i32 PruneXtraMapsFile();
// The user's records of the old folder path (or, when it is empty, of the
// old name) get the new folder path (when given) and map name; the file is
// replaced in one step. 0 or a failure.
i32 RenameExtraMapRecords(const char* oldFolderPath, const char* newFolderPath, const char* oldName,
                          const char* newName);
// Drops the user's records of the map name (the file replaced in one step).
void RemoveExtraMapRecords(const char* mapName);
// The folder part (up to and with the last backslash) of the first record,
// user's file first, whose map name is exactly the name; 0 when none.
i32 FindExtraMapFolderText(const char* mapName, char* out, i32 outSize);
