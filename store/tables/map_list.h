// The map list and map folders: finding map folders at start-up, adding a
// folder with all its layer files, the user's own map, saving NAME.MAP and
// .LYR images, and releasing and removing maps. New maps, new layer files
// and renames are in map_create.h; XTRAMAPS.VDN and Find New Map in
// extra_maps.h.
#pragma once
#include "store/tables/map_table.h"
#include <cstdint>
#include <string>

#include "toolbox/files/file_types.h"

constexpr char kNameDotMapFile[] = "NAME.MAP";
constexpr u32 kMapFileType = ('.' << 24) | ('M' << 16) | ('A' << 8) | 'P';
constexpr u32 kLayerFileType = ('.' << 24) | ('L' << 16) | ('Y' << 8) | 'R';

// The index of the map AddMap added or found last (read by its callers).
extern const i32& AddedMapIndex;

// Start-up: every map folder of the program folder (and the user's), the
// users' own maps for the administrator, the extra maps; sorted; 1.
i32 InitMaps();
// Adds the map folder; 0 or a failure. AddedMapIndex names the map.
i32 AddMap(VolumeIndex volume, DirRef folder);
// The map name a folder's NAME.MAP holds (the full path ends with its
// backslash); "" when it cannot be read.
std::string MapNameInFolder(const std::string& folderPath);
i32 AddMapItem(FolderItem* item);  // AddMap as a folder-walk callback
// 1 when the folder's NAME.MAP may be rewritten (AddMap locks a map otherwise).
i32 IsNameDotMapWritable(VolumeIndex volume, DirRef folder);
// Adds one .LYR of the folder to the map AddMap is filling; 0 or a failure.
i32 AddLayerFile(FolderItem* item);
// Makes mapIndex the map that AddLayerFile fills.
void SetMapBeingFilled(i32 mapIndex);

// The ID of the user's own map (negative), 0 when there is none.
i32 UserMapID();
void ForgetUserMapID();  // the tables were emptied

// Rewrites NAME.MAP of every map that may be written; 0 or the first failure.
i32 SaveMaps();
// Rewrites the NAME.MAP of the map at index from its record; 0 or the failure, reported.
i32 SaveMapRecord(i32 index);
// NAME.MAP written whole from the record; a failure is reported for the caller.
i32 WriteMapRecordFile(const MapRecord& map, const char* caller);
// While set, WriteLayerFileImage writes nothing: a bulk import recounts
// every layer file it touched once at its end instead of once per object.
extern const i32& DeferLayerFileImages;
void SetDeferLayerFileImages(i32 defer);
// The .LYR image: re-read into, or rewritten from, the record (nothing for a locked map).
i32 ReadLayerFileImage(LayerFileRecord* file);
i32 WriteLayerFileImage(const LayerFileRecord& file);

// A record file's new first bytes.
struct FileHead {
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  const char* name = nullptr;
  u32 type = 0;  // the file type it is written with
  const uint8_t* bytes = nullptr;
  i32 count = 0;
};
// Replaces the first count bytes of the file with head's bytes and keeps
// the rest, so a record file never loses what follows the record we know;
// the whole file is replaced only once the new data is written. Failures
// are reported with the caller's name.
i32 RewriteFileHead(const FileHead& head, const char* caller);

// Collated order of map names: the sort order of MapList.
int CompareMapNames(const MapRecord& a, const MapRecord& b);
void SortMapList();

// Removes one record of a map list (later ones move up); -1 for a bad index.
i32 DeleteMapFromMapList(Handle maps, i32 index);
// Frees what the map holds; the status of closing the buffered files.
i32 ReleaseMap(Handle maps, i32 index);
// The same for a record taken out of every table.
i32 ReleaseMapRecord(MapRecord* map);
// ReleaseMap and DeleteMapFromMapList on MapList; with redraw the map window follows.
i32 RemoveMap(i32 mapIndex, i32 redraw);
// Removes every map whose mark is non-zero.
void RemoveMarkedMaps();
// Byte counts by reference for buffered reads and writes: each sets its
// static count (5, 4 or 1) again and returns its address.
i32* FiveByteCount();
i32* FourByteCount();
i32* OneByteCount();

// Frees every map (program end, tests).
void DisposeMapTables();
