/*
 * Keeps the live group table, the alternate fonts and the linked settings files, and loads, edits
 * and saves the layer list together with its groups. InitLayers fills the tables at the start and
 * SaveLayerList writes them back in disk form. Edits either work on a copy that is swapped in
 * whole, or on the live tables with a copy kept to go back to. The tables are handles that pass
 * from owner to owner, so each swap hands the old handle to someone who must dispose of it. Layer
 * IDs come from one running counter in the settings, and the ID cache has to be rebuilt when the
 * layer table is replaced.
 */
#include "store/tables/layer_lists.h"
#include "store/tables/layer_list_journal.h"
#include "store/tables/load_mends.h"

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/list_file_readers.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/record_table.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/file_alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/free_name.h"
#include "toolbox/files/paths.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "store/tables/layer_lock.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kDeleteLayerCaller = "DeleteLayer()";

// The group table and the alternate fonts of the run; this file is their
// only writer.
struct GroupTable {
  Handle list;
  // The number of records in use. The block can be longer, since RemoveGroupRecordIn keeps room
  // for one record in an empty table, so readers go by this count and not by the handle's size.
  i32 count;
};
static GroupTable gGroupTable = {0, 0};
static GroupTable gFontTable = {0, 0};

// Read-only views of the static tables: other code sees each change at once but must go through
// the calls below to replace a handle or a count.
const Handle& GroupList = gGroupTable.list;
const i32& GroupCount = gGroupTable.count;
const Handle& AlternateFontList = gFontTable.list;
const i32& AlternateFontCount = gFontTable.count;

// The table takes over groups, and the caller takes over the returned old handle, which may be
// null. A null table is given a count of 0 whatever count says.
Handle ReplaceGroupTable(Handle groups, i32 count) {
  Handle old = gGroupTable.list;
  gGroupTable.list = groups;
  gGroupTable.count = groups ? count : 0;
  return old;
}

i32 InsertGroupRecordIn(Handle* list, i32* count, i32 index, const GroupRecord& rec) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > *count) return -1;
  if (AppendTableRecord(list, *count, (i32)sizeof(GroupRecord)) != 0) return memFullErr;
  // The pointer is taken after the block has grown, because growing a handle may move its block.
  GroupRecord* groups = reinterpret_cast<GroupRecord*>(**list);
  // Opens the gap: inserting at 1 in a table of 3 moves records 1 and 2 up to 2 and 3.
  BlockMove(groups + index, groups + index + 1, (*count - index) * (i32)sizeof(GroupRecord));
  groups[index] = rec;
  *count += 1;
  return 0;
}

i32 InsertGroupRecord(i32 index, const GroupRecord& rec) {
  return InsertGroupRecordIn(&gGroupTable.list, &gGroupTable.count, index, rec);
}

i32 RemoveGroupRecordIn(Handle list, i32* count, i32 index) {
  if (index < 0 || index >= *count) return -1;
  GroupRecord* groups = reinterpret_cast<GroupRecord*>(*list);
  BlockMove(groups + index + 1, groups + index, (*count - index - 1) * (i32)sizeof(GroupRecord));
  *count -= 1;
  // The record is already gone from the table and the count when the block shrinks, so a failure
  // reported here does not mean that the record is still there.
  MySetHandleSize(list, (*count > 0 ? *count : 1) * (i32)sizeof(GroupRecord));
  return MemError() != 0 ? memFullErr : 0;
}

i32 RemoveGroupRecord(i32 index) { return RemoveGroupRecordIn(gGroupTable.list, &gGroupTable.count, index); }
// The index is not checked, and the pointer is good only until the table is resized or replaced.
const GroupRecord* GroupAt(i32 index) { return reinterpret_cast<const GroupRecord*>(*GroupList) + index; }

GroupRecord* EditGroupAt(i32 index) { return reinterpret_cast<GroupRecord*>(*GroupList) + index; }

static void DisposeIfAny(Handle h) {
  if (h) DisposeHandle(h);
}

// These are the live handles themselves and not copies: whoever gets them must not dispose of them
// while the tables are in use.
LayerTables LiveLayerTables() { return {LayerList, LayerCount, GroupList, GroupCount}; }

const LayerRecord* TablesLayerAt(const LayerTables& tables, i32 index) { return EditTablesLayerAt(tables, index); }

const GroupRecord* TablesGroupAt(const LayerTables& tables, i32 index) { return EditTablesGroupAt(tables, index); }

// A const LayerTables fixes the handles and counts but not the records behind them, which is why
// the read-only accessors can share this one.
LayerRecord* EditTablesLayerAt(const LayerTables& tables, i32 index) {
  return reinterpret_cast<LayerRecord*>(*tables.layers) + index;
}

GroupRecord* EditTablesGroupAt(const LayerTables& tables, i32 index) {
  return reinterpret_cast<GroupRecord*>(*tables.groups) + index;
}

i32 CopyLayerTables(LayerTables* copy, const char* caller) {
  *copy = LiveLayerTables();
  // HandToHand puts a new handle in place of the one it is given. If it fails, copy still holds
  // the live handles, so they are cleared and not disposed.
  if (HandToHand(&copy->layers) != 0) {
    *copy = {};
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  if (GroupList && HandToHand(&copy->groups) != 0) {
    // Only the layers are a copy at this point; the groups handle is still the live one and must
    // survive.
    DisposeHandle(copy->layers);
    *copy = {};
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  return 0;
}

// 1 when the handle holds at least count records of size bytes.
static bool HoldsRecords(Handle h, i32 count, i32 size) {
  if (count < 0) return false;
  // An empty table is valid even without a handle.
  if (count == 0) return true;
  return h && GetHandleSize(h) >= count * size;
}

// On success the live tables take over the handles in tables, which is emptied, and replaced
// receives the old ones for the caller to dispose of or put back. On failure the live tables are
// untouched and the caller still owns tables.
i32 PutLayerTablesInPlace(LayerTables* tables, LayerTables* replaced) {
  *replaced = {};
  // Both tables are checked before either is replaced, so new layers never stand beside old groups
  // because of a bad handle.
  if (!HoldsRecords(tables->layers, tables->layerCount, (i32)sizeof(LayerRecord)) ||
      !HoldsRecords(tables->groups, tables->groupCount, (i32)sizeof(GroupRecord))) {
    ReportTechError("PutLayerTablesInPlace()", "GetHandleSize()", kFailed);
    return -1;
  }
  *replaced = LiveLayerTables();
  ReplaceLayerTable(tables->layers, tables->layerCount);
  ReplaceGroupTable(tables->groups, tables->groupCount);
  *tables = {};
  RebuildLayerIDCache();
  return 0;
}

// Meant for copies or for tables already replaced; given the result of LiveLayerTables it would
// free the tables in use.
void DisposeLayerTablesCopy(LayerTables* tables) {
  DisposeIfAny(tables->layers);
  DisposeIfAny(tables->groups);
  *tables = {};
}

// Makes the given tables the live ones again and disposes of the handles they push out.
void KeepLiveLayerTables(const LayerTables& live) {
  // Only a table that changed is replaced: replacing the layers drops their ID cache.
  if (live.layers != LayerList || live.layerCount != LayerCount) {
    Handle old = ReplaceLayerTable(live.layers, live.layerCount);
    // The handle may be the same with only the count different; disposing of it then would free
    // the table just put back.
    if (old != live.layers) DisposeIfAny(old);
  }
  if (live.groups != GroupList || live.groupCount != GroupCount) {
    Handle old = ReplaceGroupTable(live.groups, live.groupCount);
    if (old != live.groups) DisposeIfAny(old);
  }
}

// The edit is made on the live tables, and the copy taken here is the way back:
// CommitLayerTablesEdit throws it away, DropLayerTablesEdit puts it in place again. Each begun
// edit must end in one of the two, or the copy is never freed.
i32 BeginLayerTablesEdit(LayerTablesEdit* edit, const char* caller) { return CopyLayerTables(edit, caller); }

void CommitLayerTablesEdit(LayerTablesEdit* edit) { DisposeLayerTablesCopy(edit); }

void DropLayerTablesEdit(LayerTablesEdit* edit) {
  // The edited live tables are freed and the copies become the live ones, so pointers and handles
  // taken from the tables during the edit are stale after this.
  DisposeIfAny(ReplaceLayerTable(edit->layers, edit->layerCount));
  DisposeIfAny(ReplaceGroupTable(edit->groups, edit->groupCount));
  *edit = {};
  RebuildLayerIDCache();
}

constexpr i32 kLayerNameField = 31;  // characters a layer name keeps
constexpr i32 kLayerNameStem = 29;   // characters kept before a " 2".." 9" suffix

struct LinkedLayerFile {
  // An empty name marks a free slot. Used slots come before the free ones: AddLnxFile fills the
  // first free slot and CompactLnxList closes the gaps.
  char name[256];
  i16 volume;
  i32 folder;
  // A path whose volume must be found for the entry to stay in the list.
  char root[256];
};
static Handle gLinkedLayerFiles = 0;

static i32 NamesEqual(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

// Hands the layers to the caller but puts the groups straight into the live table, so a successful
// call has already changed GroupList. A failed one leaves it as it was.
i32 ReadLayerListFiles(VolumeIndex volume, DirRef folder, Handle* outLayers) {
  *outLayers = 0;
  Handle layers = 0;
  i32 status = ReadLayerVdnFile(volume, folder, kLayerListFile, 0, &layers);
  // Only a status of -1 leads on to the old list file; another failure is returned at once, so an
  // older list does not stand in for one that could not be read.
  if (status == -1) status = ReadLayerVdnFile(volume, folder, kOldLayerListFile, 1, &layers);
  if (status != 0) return status;
  // A list with less than one whole record counts as a failure, which lets InitLayers go on to its
  // next source.
  if (!layers || GetHandleSize(layers) < (i32)sizeof(LayerRecord)) {
    if (layers) DisposeHandle(layers);
    return -1;
  }
  Handle groups = 0;
  // Groups are optional: when they cannot be read, the layers are still accepted with an empty
  // group table.
  if (ReadGroupsVdnFile(volume, folder, kGroupListFile, &groups) != 0 || !groups) groups = MyNewHandle(0);
  DisposeIfAny(ReplaceGroupTable(groups, groups ? GetHandleSize(groups) / (i32)sizeof(GroupRecord) : 0));
  *outLayers = layers;
  return 0;
}

// Groups must follow the order of the layer list without overlapping. A group whose first layer is
// empty is unused and is skipped.
static void CheckGroups() {
  i32 previousLast = -1;
  for (i32 g = 0; g < GroupCount; ++g) {
    GroupRecord* group = EditGroupAt(g);
    if (group->firstLayer[0] == 0) continue;
    i32 first = LayerNameToIndex(group->firstLayer);
    i32 last = LayerNameToIndex(group->lastLayer);
    // After a group that ends at layer 3 the next must begin at 4 or later and must not end before
    // it begins. A first layer that is no longer in the list has a negative index and fails here
    // too, even for the first group.
    if (previousLast < first && last >= first) {
      previousLast = last;
      continue;
    }
    group->firstLayer[0] = 0;
    group->lastLayer[0] = 0;
    StopAlert("Your layer groups have been modified because they were not consistent with your current layers.");
    return;
  }
}

// Returns 1 on success and 0 on failure, the opposite of the status codes used by most calls here.
i32 InitLayers() {
  StoreSetMessageText("Initializing layers.");
  // The load of the layers and maps gathers what it mends for one box.
  BeginLoadMends();
  // A Layer List change a crash stopped is finished or taken back before
  // the list it names is read.
  FinishLayerListJournal();
  Handle layers = 0;
  // The user's folder is tried first, then the program's; when both fail the start goes on with
  // empty tables, to which the temporary layer is added below.
  if (ReadLayerListFiles(CurrentUser.volume, CurrentUser.folder, &layers) != 0 &&
      ReadLayerListFiles(ProgramVolume(), ProgramFolder(), &layers) != 0) {
    layers = MyNewHandle(0);
    DisposeIfAny(ReplaceGroupTable(MyNewHandle(0), 0));
    if (!layers || !GroupList) {
      ReportTechError("InitLayers()", "MyNewHandle()", memFullErr);
      if (layers) DisposeHandle(layers);
      return 0;
    }
  }
  DisposeIfAny(ReplaceLayerTable(layers, GetHandleSize(layers) / (i32)sizeof(LayerRecord)));
  for (i32 i = 0; i < LayerCount; ++i) {
    LayerRecord* rec = EditLayerAt(i);
    // A lock opened during an earlier run does not stay open: both unlocked states go back to
    // their locked ones at load.
    if (rec->lockState == kLockOwnUnlocked) rec->lockState = kLockOwnLocked;
    if (rec->lockState == kLockPartnerUnlocked) rec->lockState = kLockPartnerLocked;
    rec->alternateFont = kNoAlternateFont;
    rec->workingFlag = 0;
    // Every loaded layer takes the next ID from the counter, whatever its record held, so an ID is
    // no lasting name for a layer.
    rec->layerID = EditSettings().NextLayerID++;
  }
  // The list must hold the temporary layer. When it is missing it is added at the end, locked and
  // marked temporary.
  if (LayerNameToIndex(kTemporaryLayerName) < 0) {
    char name[32];
    strcpy(name, kTemporaryLayerName);
    i32 index;
    if (AddLayer(name, 0, 0, 1, 1, &index) != 0) return 0;
  }
  // The groups name their layers, so they are checked only once the layer list is complete, and
  // the ID cache is built last, over the final table.
  CheckGroups();
  StoreSortGroups();
  RebuildLayerIDCache();
  return 1;
}

i32 WriteLayerListFiles(const LayerListFiles& files, Handle layers, i32 count) {
  const VolumeIndex volume = files.volume;
  const DirRef folder = files.folder;
  const u32 creator = files.creator, type = files.type;
  // Both files are written whatever becomes of the first: the groups are
  // not lost because the layer list could not be saved.
  i32 layerStatus = memFullErr;
  // The layer list is written before the groups, and FinishLayerListJournal counts on it: it mends
  // the groups only when it finds the new layer list already on disk.
  Handle disk = MyNewHandle(count * kLayerRecordSize);
  if (!disk) {
    ReportTechError("WriteLayerListFiles()", "MyNewHandle()", memFullErr);
  } else {
    const LayerRecord* rec = reinterpret_cast<const LayerRecord*>(*layers);
    for (i32 i = 0; i < count; ++i) LayerRecordToDisk(rec[i], reinterpret_cast<uint8_t*>(*disk) + i * kLayerRecordSize);
    FileContents contents;
    contents.volume = volume;
    contents.folder = folder;
    contents.name = files.layerListName;
    contents.creator = creator;
    contents.type = type;
    contents.count = GetHandleSize(disk);
    contents.handle = disk;
    layerStatus = WriteFileContents(contents);
    DisposeHandle(disk);
  }
  i32 groupStatus = memFullErr;
  // The groups come from the live table, although the layers come from the handle passed in. A
  // caller saving another layer table still saves the live groups.
  Handle groups = MyNewHandle(GroupCount * kGroupRecordSize);
  if (!groups) {
    ReportTechError("WriteLayerListFiles()", "MyNewHandle()", memFullErr);
  } else {
    for (i32 i = 0; i < GroupCount; ++i)
      GroupRecordToDisk(*GroupAt(i), reinterpret_cast<uint8_t*>(*groups) + i * kGroupRecordSize);
    FileContents contents;
    contents.volume = volume;
    contents.folder = folder;
    contents.name = kGroupListFile;
    contents.creator = creator;
    contents.type = type;
    contents.count = GetHandleSize(groups);
    contents.handle = groups;
    groupStatus = WriteFileContents(contents);
    DisposeHandle(groups);
  }
  // The layer list's failure is the one returned when both writes fail.
  return layerStatus != 0 ? layerStatus : groupStatus;
}

i32 SaveLayerList() {
  LayerListFiles files;
  files.volume = CurrentUser.volume;
  files.folder = CurrentUser.folder;
  files.layerListName = kLayerListFile;
  files.creator = kVeldranCreator;
  files.type = kLayerListType;
  i32 status = WriteLayerListFiles(files, LayerList, LayerCount);
  if (status != 0) StopAlertNamingFile("Error saving layers.", "WriteFileContents()");
  return status;
}

// Each call uses up one layer ID, even when the record is dropped later.
static void FillNewLayerRecord(LayerRecord* rec, const char* name, i32 locked, i32 temporary) {
  memset(rec, 0, sizeof *rec);
  strncpy(rec->name, name, kLayerNameField);
  // strncpy adds no terminator to a name of 31 characters or more.
  rec->name[kLayerNameField] = 0;
  rec->layerID = EditSettings().NextLayerID++;
  rec->alternateFont = kNoAlternateFont;
  rec->showMode = 2;
  rec->lowScale = 500;
  rec->highScale = 262144000;
  rec->nameScale = 64000;
  rec->dotScale = 512000;
  rec->lockState = locked ? kLockOwnLocked : kLockOwnUnlocked;
  rec->temporary = temporary;
  static const int16_t kDefaults[8] = {51, 1, 1, 1, 2, 3, 0, 1};
  memcpy(rec->defaultGraphics.v, kDefaults, sizeof kDefaults);
  strcpy(rec->defaultCFCC, "X00");
}

// The slot must already be in the live table; AddLayer first inserts an empty record and then
// fills it here.
void InitLayerRecord(i32 index, const char* name, i32 locked, i32 temporary) {
  FillNewLayerRecord(EditLayerAt(index), name, locked, temporary);
}

// The numbered search over one table: the stem and the table it must not match.
struct NewLayerNameSearch {
  const char* stem;
  const LayerTables* table;
};

// A layer name with " 2" .. " 9" after a stem of at most 29 characters.
static void MakeLayerNameCandidate(i32 number, char* out, void* search) {
  // The stem "Roads" with number 2 gives "Roads 2". A stem of 29 characters plus the blank and one
  // digit makes 31, which just fills the field.
  snprintf(out, kLayerNameField + 1, "%s %d", static_cast<const NewLayerNameSearch*>(search)->stem, (int)number);
}

static i32 LayerNameTaken(const char* name, void* search) {
  const LayerTables& table = *static_cast<const NewLayerNameSearch*>(search)->table;
  return LayerNameToIndexIn(name, table.layers, table.layerCount) >= 0;
}

// The name cut to its field and, when the table holds it, given the first
// free " 2".." 9"; 0, or -1 after an alert when all are taken.
static i32 MakeNewLayerName(char* name, const LayerTables& table) {
  // The name is cut to its field first, so that the test below sees the
  // name that will be stored.
  name[kLayerNameField] = 0;
  // A name that is still free is kept without a number.
  if (LayerNameToIndexIn(name, table.layers, table.layerCount) < 0) return 0;
  char stem[kLayerNameStem + 1];
  strncpy(stem, name, kLayerNameStem);
  stem[kLayerNameStem] = 0;
  NewLayerNameSearch search = {stem, &table};
  // A result other than 0 means that a free name was found and now stands in name.
  if (FindFreeNumberedName(2, 9, MakeLayerNameCandidate, LayerNameTaken, &search, name) != 0) return 0;
  // The search writes into name, so the stem is put back for the alert to show.
  strcpy(name, stem);
  char format[256], text[512];
  GetMessageString(kMsgTooManyLayers, format);
  snprintf(text, sizeof text, format, name);
  StopAlert(text);
  SetUseAlertBox(1);
  return -1;
}

// The name is cut and perhaps numbered in place, so it must be a writable buffer of at least 32
// bytes; afterwards it holds the name as stored.
i32 AddLayer(char* name, i32 atFront, i32, i32 locked, i32 temporary, i32* outIndex) {
  if (MakeNewLayerName(name, LiveLayerTables()) != 0) return -1;
  i32 index = atFront ? 0 : LayerCount;
  if (InsertLayerRecord(index, LayerRecord{}) != 0) {
    ReportTechError("AddLayer()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  InitLayerRecord(index, name, locked, temporary);
  if (outIndex) *outIndex = index;
  return 0;
}

// Like AddLayer, but for a table that need not be live: the name is tested against that table
// alone, and the layer starts unlocked and not temporary. Its ID still comes from the shared
// counter, so it cannot clash with one given to a live layer in this run.
i32 AddLayerIn(LayerTables* tables, char* name, i32 atFront, i32* outIndex) {
  if (MakeNewLayerName(name, *tables) != 0) return -1;
  i32 index = atFront ? 0 : tables->layerCount;
  if (InsertLayerRecordIn(&tables->layers, &tables->layerCount, index, LayerRecord{}) != 0) {
    ReportTechError("AddLayerIn()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  FillNewLayerRecord(EditTablesLayerAt(*tables, index), name, 0, 0);
  if (outIndex) *outIndex = index;
  return 0;
}

static i32 DeleteLayerFileSet(i32 mapIndex, i32 fileIndex, i32* heldObjects) {
  // A copy is taken because the names and the blockBounds handle are needed until the end, while
  // the record itself is overwritten when the later ones move down.
  LayerFileRecord lf = *LayerFileAt(mapIndex, fileIndex);
  // Only ever set to 1 and not cleared, so that DeleteLayer can gather the answer over several
  // maps.
  if (lf.objectCount > 0) *heldObjects = 1;
  static const char* const kNeeded[3] = {".LYR", ".SUM", ".OBJ"};
  static const char* const kOptional[2] = {".SM2", ".NNX"};
  char name[48];
  // The .LYR goes first: without it no later load takes the rest for a
  // layer file. A file already gone was deleted by an earlier try that
  // stopped half-way, so that try is finished here instead of failing again.
  // The files deleted before the one that refuses are written back from
  // their bytes kept here (the .OBJ, the largest, goes last and is never
  // needed again), so that a refused deletion leaves the layer file whole.
  Handle kept[3] = {0, 0, 0};
  i32 status = 0;
  i32 done = 0;
  for (; done < 3; ++done) {
    snprintf(name, sizeof name, "%s%s", lf.baseName, kNeeded[done]);
    if (!ItemExists(lf.volume, lf.folder, name)) continue;
    // Only the .LYR and .SUM are read and kept.
    if (done < 2) {
      status = ReadFileContents(lf.volume, lf.folder, name, nullptr, 0, &kept[done]);
      if (status != 0) {
        ReportReadFileContentsError(kDeleteLayerCaller, status, lf.volume, lf.folder, name);
        break;
      }
    }
    status = hdelete(lf.volume, lf.folder, name);
    if (status != 0) {
      ReportTechError(kDeleteLayerCaller, "hdelete()", status);
      break;
    }
  }
  // Runs only after a failure, and backwards: when the .OBJ refuses, done is 2 and the .SUM is
  // written back before the .LYR. The layer file is thus not named by a .LYR until its other file
  // is back. Files that were already missing have no kept bytes and are skipped.
  for (i32 k = done - 1; status != 0 && k >= 0; --k) {
    if (!kept[k]) continue;
    snprintf(name, sizeof name, "%s%s", lf.baseName, kNeeded[k]);
    FileContents contents;
    contents.volume = lf.volume;
    contents.folder = lf.folder;
    contents.name = name;
    contents.creator = kVeldranCreator;
    contents.count = GetHandleSize(kept[k]);
    contents.handle = kept[k];
    i32 back = WriteFileContents(contents);
    if (back != 0) ReportTechError(kDeleteLayerCaller, "WriteFileContents()", back);
  }
  for (Handle h : kept)
    if (h) DisposeHandle(h);
  if (status != 0) return status;
  // Reached only when the needed files are gone; a refusal to delete one of these does not fail
  // the deletion.
  for (const char* ext : kOptional) {
    snprintf(name, sizeof name, "%s%s", lf.baseName, ext);
    if (ItemExists(lf.volume, lf.folder, name)) hdelete(lf.volume, lf.folder, name);
  }
  // The files are gone, so the record goes whatever the shrink does: the
  // count, not the handle's size, says how many records the map has.
  MapRecord* map = EditMapAt(mapIndex);
  // The record owns its block bounds, so they are freed before the record is overwritten.
  if (lf.blockBounds) DisposeHandle(lf.blockBounds);
  LayerFileRecord* files = reinterpret_cast<LayerFileRecord*>(*map->layerFiles);
  BlockMove(files + fileIndex + 1, files + fileIndex,
            (map->layerFileCount - fileIndex - 1) * (i32)sizeof(LayerFileRecord));
  map->layerFileCount -= 1;
  if (ResizeHandleOrReport(map->layerFiles, map->layerFileCount * (i32)sizeof(LayerFileRecord), kDeleteLayerCaller) !=
      0)
    return -1;
  return 0;
}

// Does one of two separate jobs. Without deleteFiles it takes the record out of the given table
// and touches no file; with it, it deletes the layer's files on one map, or on every map when
// mapIndex is -1, and leaves the record. To do both, delete the files first, because the layer ID
// is read from the record.
i32 DeleteLayer(Handle layers, i32 index, i32 mapIndex, i32 deleteFiles) {
  if (!deleteFiles) {
    i32 count = layers ? GetHandleSize(layers) / (i32)sizeof(LayerRecord) : 0;
    if (index < 0 || index >= count) return -1;
    // The live table has a count of its own and goes through RemoveLayerRecord; a copy is only
    // shrunk, and its count is left to the caller.
    i32 removed = layers == LayerList ? RemoveLayerRecord(index) : RemoveTableRecord(layers, index, (i32)sizeof(LayerRecord));
    if (removed != 0) {
      ReportTechError(kDeleteLayerCaller, "MySetHandleSize()", -1);
      return -1;
    }
    return 0;
  }
  i32 layerID = reinterpret_cast<LayerRecord*>(*layers)[index].layerID;
  // If the buffered files cannot be closed, the call ends here with nothing deleted.
  i32 status = CloseBufferedFiles();
  if (status != 0) return status;
  // The selection and the lists keep the layer's objects until their files
  // are gone: a refused deletion leaves them as they were.
  i32 heldObjects = 0, deleted = 0;
  // The first map that refuses ends the loop; maps already dealt with keep their deletion.
  for (i32 m = 0; m < MapCount && status == 0; ++m) {
    if (mapIndex != -1 && m != mapIndex) continue;
    i32 f = LayerIDToFileIndex(m, layerID);
    if (f < 0) continue;
    status = DeleteLayerFileSet(m, f, &heldObjects);
    if (status == 0) deleted = 1;
  }
  // Done even when a later map failed, because the objects on the maps before it are gone.
  if (deleted) StoreRemoveFromLists(0, layerID);
  if (status != 0) return status;
  i32 shownIndex = LayerIDToIndex(layerID);
  // A redraw is needed only when a deleted layer file held objects and the layer is on show.
  if (heldObjects && shownIndex >= 0 && IsLayerShown(shownIndex)) StoreInvalMapAndBoxes(kRedrawEverything);
  return 0;
}

// Returns the new font's index, or -1 when the table cannot grow. Each slot is 32 bytes, cleared
// first, so a name cut to 31 characters stays terminated. A name added twice gets two slots.
i32 AddAlternateFont(const char* fontName) {
  GroupTable& t = gFontTable;
  if (!t.list) t.list = MyNewHandle(0);
  if (ResizeHandleOrReport(t.list, (t.count + 1) * 32, "AddAlternateFont()") != 0) return -1;
  char* slot = *t.list + t.count * 32;
  memset(slot, 0, 32);
  strncpy(slot, fontName, 31);
  return t.count++;
}

void DisposeAlternateFonts() {
  DisposeIfAny(gFontTable.list);
  gFontTable = {0, 0};
}

struct RecountData {
  i32 mapID, layerID;
  i32 count;
  WRect bounds;
  // Not 0 when the walk must also hand each live rect to the batch.
  i32 noteRects;
};

static i32 RecountOne(const SummaryRecord& rec, i32, void* data) {
  RecountData* d = static_cast<RecountData*>(data);
  // A record with an all-zero rect is left out just as a deleted one is, both from the count and
  // from the bounds.
  if (IsSummaryRecordDeleted(rec) || EqualWRects(rec.rect, ZeroWRect)) return 0;
  d->count++;
  d->bounds = UnionWRect(d->bounds, rec.rect);
  if (d->noteRects) NoteBatchRect(d->mapID, d->layerID, rec.rect);
  return 0;
}

// Sets the count and bounds of the layer file's record from its live objects and saves them in the
// .LYR. They come from the batch when it knows them, otherwise from a walk over all summary
// records.
i32 RecountLayerFile(i32 mapID, i32 layerID) {
  RecountData d = {mapID, layerID, 0, EmptyWRect, 0};
  // Within a batch the file's live rects are known after its first read.
  if (RecountFromBatch(mapID, layerID, &d.count, &d.bounds)) {
    i32 mapIndex = MapIDToIndex(mapID);
    i32 fileIndex = mapIndex < 0 ? -1 : LayerIDToFileIndex(mapIndex, layerID);
    if (fileIndex >= 0) {
      LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
      lf->objectCount = d.count;
      lf->bounds = d.bounds;
      return WriteLayerFileImage(*lf);
    }
    // The batch had an answer but the map or layer file was not found, so its figures are cleared
    // before the walk adds up its own.
    d.count = 0;
    d.bounds = EmptyWRect;
  }
  SetWatchCursor();
  // The walk can fill the batch's rects as it goes, which lets a later recount in the same batch
  // do without it. FinishBatchRects gets the walk's status, because a walk that failed has not
  // seen every record.
  d.noteRects = StartBatchRects(mapID, layerID);
  i32 mapIndex = -1, fileIndex = -1;
  i32 status = ForEachSummaryRecordAll(mapID, layerID, RecountOne, &d, &mapIndex, &fileIndex);
  if (d.noteRects) FinishBatchRects(mapID, layerID, status);
  // After a failed walk the record keeps its old count and bounds.
  if (status == 0) {
    LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
    lf->objectCount = d.count;
    lf->bounds = d.bounds;
    status = WriteLayerFileImage(*lf);
  }
  InitCursor();
  return status;
}

static LinkedLayerFile* LinkedAt(i32 i) { return reinterpret_cast<LinkedLayerFile*>(*gLinkedLayerFiles) + i; }

// Counts the slots, free ones included, so callers still have to look for an empty name.
static i32 LinkedCount() {
  return gLinkedLayerFiles ? GetHandleSize(gLinkedLayerFiles) / (i32)sizeof(LinkedLayerFile) : 0;
}

void AddLnxFile(VolumeIndex volume, DirRef folder, const char* name, const char* rootPath) {
  LinkedLayerFile entry;
  memset(&entry, 0, sizeof entry);
  strncpy(entry.name, name, 255);
  strncpy(entry.root, rootPath, 255);
  entry.volume = volume;
  entry.folder = folder;
  if (!gLinkedLayerFiles) {
    // The list starts with three cleared slots, which the loop below sees as free.
    gLinkedLayerFiles = MyNewHandleClear(3 * (i32)sizeof(LinkedLayerFile));
    if (!gLinkedLayerFiles) {
      ReportTechError("AddLnxFile()", "MyNewHandleClear()", memFullErr);
      return;
    }
  }
  for (i32 i = 0; i < LinkedCount(); ++i) {
    LinkedLayerFile* e = LinkedAt(i);
    // Since no used slot follows a free one, the first free slot shows that the file is not in the
    // list yet. A file already listed is overwritten in its own slot, which renews its root.
    if (e->name[0] == 0 || (NamesEqual(e->name, entry.name) && e->volume == volume && e->folder == folder)) {
      *e = entry;
      return;
    }
  }
  i32 count = LinkedCount();
  if (ResizeHandleOrReport(gLinkedLayerFiles, (count + 1) * (i32)sizeof(LinkedLayerFile), "AddLnxFile()") != 0) return;
  *LinkedAt(count) = entry;
}

static i32 IsValidLinked(const LinkedLayerFile& e) {
  return e.name[0] != 0 && ItemExists(e.volume, e.folder, e.name) && FindVolume(e.root, nullptr, nullptr, 0);
}

// Drops entries whose file or root volume is not there now and moves the rest down in order: A, B,
// C without B becomes A, C and a free slot. The block keeps its size.
void CompactLnxList() {
  i32 count = LinkedCount(), kept = 0;
  for (i32 i = 0; i < count; ++i) {
    LinkedLayerFile e = *LinkedAt(i);
    if (IsValidLinked(e)) *LinkedAt(kept++) = e;
  }
  for (i32 i = kept; i < count; ++i) memset(LinkedAt(i), 0, sizeof(LinkedLayerFile));
}

i32 HaveDefaultLayerSettings() {
  i32 size = 0;
  if (MyGetFileSize(ProgramVolume(), ProgramFolder(), kDefaultsFile, &size) == 0 && size % kLayerRecordSize == 0)
    return 1;
  CompactLnxList();
  // After compacting, the first slot alone tells whether an entry is left.
  return LinkedCount() > 0 && LinkedAt(0)->name[0] != 0;
}

// One settings file applied to the layers of a table (count records of the handle).
static i32 ApplyLayerSettingsFileIn(VolumeIndex volume, DirRef folder, const char* name, Handle layers, i32 layerCount);

i32 ApplyDefaultLayerSettings() { return ApplyDefaultLayerSettingsIn(LayerList, LayerCount); }

// The linked files are applied first and the program's defaults last, so the defaults win where
// both name a layer. The status is that of the defaults; a linked file that fails does not stop
// the others.
i32 ApplyDefaultLayerSettingsIn(Handle layers, i32 count) {
  CompactLnxList();
  for (i32 i = 0; i < LinkedCount(); ++i) {
    LinkedLayerFile e = *LinkedAt(i);
    if (e.name[0] == 0) break;
    ApplyLayerSettingsFileIn(e.volume, e.folder, e.name, layers, count);
  }
  return ApplyLayerSettingsFileIn(ProgramVolume(), ProgramFolder(), kDefaultsFile, layers, count);
}

i32 ApplyLayerSettingsFile(VolumeIndex volume, DirRef folder, const char* name) {
  return ApplyLayerSettingsFileIn(volume, folder, name, LayerList, LayerCount);
}

// Returns 0, -2 when the file does not exist, -1 when its format is wrong, or the status of the
// failed size query or read.
static i32 ApplyLayerSettingsFileIn(VolumeIndex volume, DirRef folder, const char* name, Handle layers,
                                    i32 layerCount) {
  if (!ItemExists(volume, folder, name)) return -2;
  i32 size = 0;
  i32 status = MyGetFileSize(volume, folder, name, &size);
  if (status != 0) return status;
  if (size % kLayerRecordSize != 0) return -1;
  Handle data = 0;
  status = ReadFileContents(volume, folder, name, nullptr, 0, &data);
  if (status != 0) return status;
  i32 count = size / kLayerRecordSize;
  for (i32 i = 0; i < count; ++i) {
    LayerRecord rec;
    LayerRecordFromDisk(reinterpret_cast<const uint8_t*>(*data) + i * kLayerRecordSize, &rec);
    // A scale of zero or less marks a file of another kind. The test is made as each record is
    // reached, so settings taken from earlier records remain.
    if (rec.lowScale <= 0 || rec.highScale <= 0 || rec.nameScale <= 0 || rec.dotScale <= 0) {
      char path[600], text[800];
      MakeFullPath(volume, folder, name, path);
      snprintf(text, sizeof text, "The file \"%s\" is not of the right format.", path);
      StopAlert(text);
      DisposeHandle(data);
      return -1;
    }
    i32 index = LayerNameToIndexIn(rec.name, layers, layerCount);
    // Records are matched by name, since their position and ID mean nothing in another table.
    // Names the table lacks are ignored, and the temporary layer keeps its own settings.
    if (index < 0 || NamesEqual(rec.name, kTemporaryLayerName)) continue;
    LayerRecord* layer = reinterpret_cast<LayerRecord*>(*layers) + index;
    // Only the display settings are taken over; the layer's name, ID and lock state stay as they
    // are.
    layer->showMode = rec.showMode;
    layer->lowScale = rec.lowScale;
    layer->highScale = rec.highScale;
    layer->nameScale = rec.nameScale;
    layer->dotScale = rec.dotScale;
    layer->defaultGraphics = rec.defaultGraphics;
    layer->commonGraphics = rec.commonGraphics;
    memcpy(layer->colour, rec.colour, sizeof layer->colour);
  }
  DisposeHandle(data);
  return 0;
}

void DisposeLayerTables() {
  // Each table is set to null before its old handle is freed, so no reader finds a freed handle in
  // it.
  DisposeIfAny(ReplaceLayerTable(0, 0));
  DisposeIfAny(ReplaceGroupTable(0, 0));
  DisposeAlternateFonts();
  if (gLinkedLayerFiles) DisposeHandle(gLinkedLayerFiles);
  // Cleared so that a later AddLnxFile begins a new list.
  gLinkedLayerFiles = 0;
  DisposeLayerIDCache();
}
