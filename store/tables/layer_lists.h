// Layers and their list files: the start-up load of LAYERS2.VDN (or the
// older LAYERS.VDN) and GROUPS.VDN, saving them, adding and deleting
// layers, the alternate fonts layer files carry, recounting a layer file,
// and the default display settings of DEFAULTS.VDN and linked .LNX lists.
#pragma once
#include "store/tables/group_record.h"
#include "store/tables/layer_table.h"
#include "toolbox/files/file_types.h"

constexpr u32 FourChars(char a, char b, char c, char d) {
  return ((u32)(u8)a << 24) | ((u32)(u8)b << 16) | ((u32)(u8)c << 8) | (u32)(u8)d;
}
constexpr u32 kVeldranCreator = FourChars('V', 'L', 'D', '1');
constexpr u32 kLayerListType = FourChars('L', 'Y', 'R', 'S');
constexpr char kLayerListFile[] = "LAYERS2.VDN";
constexpr char kOldLayerListFile[] = "LAYERS.VDN";
constexpr char kGroupListFile[] = "GROUPS.VDN";
constexpr char kDefaultsFile[] = "DEFAULTS.VDN";

// The group table: a handle of GroupRecords and their count, for reading.
// Both change only through the functions below, which keep them together.
extern const Handle& GroupList;
extern const i32& GroupCount;

// Makes groups (count records) the group table; returns the table it
// replaces, the caller's to dispose (0 when there was none).
Handle ReplaceGroupTable(Handle groups, i32 count);
// Inserts a copy of rec at index (0..GroupCount); the table is made when
// there is none. 0, or memFullErr with the table unchanged (the caller reports).
i32 InsertGroupRecord(i32 index, const GroupRecord& rec);
// Removes the group at index; the handle keeps room for at least one.
// 0, or memFullErr when the handle could not shrink (the count is lowered).
i32 RemoveGroupRecord(i32 index);
// The same two on another group table: its handle (made when 0) and count.
i32 InsertGroupRecordIn(Handle* list, i32* count, i32 index, const GroupRecord& rec);
i32 RemoveGroupRecordIn(Handle list, i32* count, i32 index);
// The group at index (no check), for reading. Groups are written only
// through EditGroupAt, so a search for that one name finds every writer.
const GroupRecord* GroupAt(i32 index);
// The group at index (no check) for writing.
GroupRecord* EditGroupAt(i32 index);

// The layer and group tables as one record apart from the live ones: the
// copy the Layer List edits while the map and every other reader go on
// seeing the live tables, and the tables OK replaces.
struct LayerTables {
  Handle layers;
  i32 layerCount;
  Handle groups;  // 0 when there was no group table
  i32 groupCount;
};
// The live tables as such a record, for reading and for the live-table
// versions of the functions that take a record (KeepLiveLayerTables ends those).
LayerTables LiveLayerTables();
// The records of a table record (no check), for reading.
const LayerRecord* TablesLayerAt(const LayerTables& tables, i32 index);
const GroupRecord* TablesGroupAt(const LayerTables& tables, i32 index);
// The same for writing: the Layer List's copy, or through LiveLayerTables()
// the live tables, so a search for these names finds every such writer.
LayerRecord* EditTablesLayerAt(const LayerTables& tables, i32 index);
GroupRecord* EditTablesGroupAt(const LayerTables& tables, i32 index);

// Copies both live tables into copy. 0, or memFullErr after a report naming
// caller (nothing is kept then).
i32 CopyLayerTables(LayerTables* copy, const char* caller);
// OK of the Layer List: the tables become the live ones (the ID cache is
// rebuilt) and replaced receives the ones they replace, the caller's to
// dispose; tables is emptied. 0, or -1 after a report when a handle holds
// fewer records than its count (nothing changes then).
i32 PutLayerTablesInPlace(LayerTables* tables, LayerTables* replaced);
// Frees both handles of a copy; the record is emptied.
void DisposeLayerTablesCopy(LayerTables* tables);
// The live tables become the handles and counts of live, a record that
// LiveLayerTables gave and a function taking a record changed.
void KeepLiveLayerTables(const LayerTables& live);

// One edit of the live tables with a before-image: Begin copies them, Commit
// frees the copy, Drop makes the copy the tables again.
using LayerTablesEdit = LayerTables;
i32 BeginLayerTablesEdit(LayerTablesEdit* edit, const char* caller);
void CommitLayerTablesEdit(LayerTablesEdit* edit);
void DropLayerTablesEdit(LayerTablesEdit* edit);

// The alternate fonts: a handle of 32-byte names and their count, for
// reading; AddAlternateFont is their one writer.
extern const Handle& AlternateFontList;
extern const i32& AlternateFontCount;

// Start-up load; 1, or 0 after a reported failure.
i32 InitLayers();
// LAYERS2.VDN (else LAYERS.VDN) of the folder into a new handle; GroupList
// becomes the folder's groups (empty when unreadable). -1 when neither file
// holds a record.
i32 ReadLayerListFiles(VolumeIndex volume, DirRef folder, Handle* outLayers);
// Writes LayerList and GroupList into the user's folder; alerts on failure.
i32 SaveLayerList();
// The folder of a layer list and its group list, and how they are written.
struct LayerListFiles {
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  const char* layerListName = nullptr;  // the groups always go to GROUPS.VDN
  u32 creator = 0;
  u32 type = 0;  // of both files
};
// Writes the layers as the named list file and GroupList as GROUPS.VDN
// into the folder; the layer file's failure, else the group file's status.
i32 WriteLayerListFiles(const LayerListFiles& files, Handle layers, i32 count);

// Appends (or, at the front, inserts) a new layer with default settings.
// The name is cut to its field and given " 2".." 9" when taken; the buffer
// (at least 32 bytes) receives the final name. 0, or -1 after an alert.
i32 AddLayer(char* name, i32 atFront, i32 unused, i32 locked, i32 temporary, i32* outIndex);
// The same in a copy of the tables: unlocked, not temporary. 0, or -1 after an alert.
i32 AddLayerIn(LayerTables* tables, char* name, i32 atFront, i32* outIndex);
// Fills the record at index with the new-layer defaults and the next layer ID.
void InitLayerRecord(i32 index, const char* name, i32 locked, i32 temporary);
// With deleteFiles: deletes the layer's files and layer-file records on one
// map (mapIndex) or all (-1). Without: removes the record at index from the
// given layer handle (the caller adjusts its count).
i32 DeleteLayer(Handle layers, i32 index, i32 mapIndex, i32 deleteFiles);

// Appends a font name; its index, or -1 after a report.
i32 AddAlternateFont(const char* fontName);
// Frees the alternate fonts; the count becomes 0.
void DisposeAlternateFonts();
// Recounts the layer file from its summary records and rewrites its .LYR.
i32 RecountLayerFile(i32 mapID, i32 layerID);

// Linked layer lists (.LNX) registered by CD-maps indexes.
void AddLnxFile(VolumeIndex volume, DirRef folder, const char* name, const char* rootPath);
void CompactLnxList();            // valid entries first, the others freed
i32 HaveDefaultLayerSettings();   // 1 when DEFAULTS.VDN or a linked list can be applied
i32 ApplyDefaultLayerSettings();  // every linked list, then DEFAULTS.VDN; the latter's status
i32 ApplyDefaultLayerSettingsIn(Handle layers, i32 count);  // the same on another table
// Applies one settings file: -2 missing, -1 wrong size or a bad record, else 0 or a file status.
i32 ApplyLayerSettingsFile(VolumeIndex volume, DirRef folder, const char* name);

// Frees the layer, group, font and linked tables (program end, tests).
void DisposeLayerTables();
