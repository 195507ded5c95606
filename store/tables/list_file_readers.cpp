/*
 * Turns a list file into a handle of in-memory records. The two list readers only pick a
 * RecordForm, which carries the record sizes and the converter, and one shared routine measures
 * the file, allocates, reads and converts. The map-name reader stands apart: it decodes one
 * fixed-size block and reports its own failure.
 */
#include "store/tables/list_file_readers.h"

#include <cstring>

#include "store/tables/group_record.h"
#include "store/tables/layer_record.h"
#include "store/tables/map_record.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/whole_file.h"

namespace {

typedef void (*RecordFromDisk)(const uint8_t* in, void* rec);

void LayerFromDisk(const uint8_t* in, void* rec) { LayerRecordFromDisk(in, (LayerRecord*)rec); }
void OldLayerFromDisk(const uint8_t* in, void* rec) { LayerRecordFromOldDisk(in, (LayerRecord*)rec); }
void GroupFromDisk(const uint8_t* in, void* rec) { GroupRecordFromDisk(in, (GroupRecord*)rec); }

// How one list file's records are read.
struct RecordForm {
  i32 diskSize;
  i32 memSize;
  RecordFromDisk convert;
  bool emptyGivesNoHandle;  // an empty file gives no handle rather than an empty one
};

// Both layer forms share one memSize, so the caller gets LayerRecords whichever file was read.
const RecordForm kLayerForm = {kLayerRecordSize, (i32)sizeof(LayerRecord), LayerFromDisk, true};
const RecordForm kOldLayerForm = {kOldLayerRecordSize, (i32)sizeof(LayerRecord), OldLayerFromDisk, true};
const RecordForm kGroupForm = {kGroupRecordSize, (i32)sizeof(GroupRecord), GroupFromDisk, false};

i32 ReadRecordFile(VolumeIndex volume, DirRef folder, const char* name, const RecordForm& form, Handle* out) {
  const i32 diskSize = form.diskSize, memSize = form.memSize;
  *out = nullptr;
  if (!ItemExists(volume, folder, name)) return kFailed;
  i32 size = 0;
  i32 err = MyGetFileSize(volume, folder, name, &size);
  if (err) return err;
  // The division drops a partial last record: with 88-byte records, a 200-byte file counts 2 and
  // its last 24 bytes are never converted.
  i32 count = size / diskSize;
  if (count <= 0 && form.emptyGivesNoHandle) return noErr;
  if (count < 0) count = 0;
  Handle records = MyNewHandle(count * memSize);
  if (!records) return kFailed;
  if (count > 0) {
    Handle data = nullptr;
    err = ReadFileContents(volume, folder, name, nullptr, 0, &data);
    // The file may have changed size since it was measured: convert only
    // the whole records that were read.
    if (err == 0 && data && GetHandleSize(data) / diskSize < count) count = GetHandleSize(data) / diskSize;
    // Both handles are freed here and *out is still null, so a failed read leaves the caller
    // nothing to dispose. No data without an error status becomes kFailed.
    if (err || !data) {
      if (data) DisposeHandle(data);
      DisposeHandle(records);
      return err ? err : kFailed;
    }
    for (i32 i = 0; i < count; ++i)
      form.convert((const uint8_t*)*data + (size_t)i * diskSize, *records + (size_t)i * memSize);
    DisposeHandle(data);
    // The caller gets no separate count, so the handle's size has to match the records converted.
    if (GetHandleSize(records) != count * memSize) MySetHandleSize(records, count * memSize);
  }
  *out = records;
  return noErr;
}

}  // namespace

i32 ReadLayerVdnFile(VolumeIndex volume, DirRef folder, const char* name, i32 oldForm, Handle* out) {
  return ReadRecordFile(volume, folder, name, oldForm ? kOldLayerForm : kLayerForm, out);
}

i32 ReadGroupsVdnFile(VolumeIndex volume, DirRef folder, const char* name, Handle* out) {
  return ReadRecordFile(volume, folder, name, kGroupForm, out);
}

i32 GetMapNameFromNameDotMapFile(const char* path, char* name, char* code) {
  uint8_t b[kNameDotMapSize] = {};
  i32 err = ReadFileContents(kNoVolume, kNoDirRef, path, b, kNameDotMapSize, nullptr);
  if (err) {
    ReportTechErrorForFile("GetMapNameFromNameDotMapFile()", "ReadFileContents()", err, path);
    return err;
  }
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  MapRecordFromDisk(b, &rec);
  // Copies whole fields whatever the name's length, so name needs room for 42 bytes and code for
  // 6. After a failed read neither is touched.
  memcpy(name, rec.name, 42);
  if (code) memcpy(code, rec.code, 6);
  return noErr;
}
