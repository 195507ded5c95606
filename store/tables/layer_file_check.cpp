#include "store/tables/layer_file_check.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/paths.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr i32 kRecordSize = 32;
constexpr i32 kRecordsPerRead = 2048;
constexpr i32 kEndOfFile = -39;

int32_t BigEndian32(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
}

void NameFile(VolumeIndex volume, DirRef folder, const char* baseName, const char* extension, char* out, i32 size) {
  char name[48], path[600];
  snprintf(name, sizeof name, "%s%s", baseName, extension);
  snprintf(out, (size_t)size, "%s", MakeFullPath(volume, folder, name, path));
}

// The highest position a live record of the .SUM gives (-1 when none).
i32 HighestLivePosition(FileRef sum, i32 length, i32* highest) {
  *highest = -1;
  std::vector<uint8_t> records((size_t)kRecordSize * kRecordsPerRead);
  for (i32 at = 0; at < length;) {
    i32 count = length - at;
    if (count > (i32)records.size()) count = (i32)records.size();
    i32 status = FSRead(sum, &count, records.data());
    if (status != 0) return status;
    for (i32 k = 0; k + kRecordSize <= count; k += kRecordSize) {
      int32_t position = BigEndian32(&records[(size_t)k]);
      if (position > *highest) *highest = position;
    }
    at += count;
  }
  return 0;
}

}  // namespace

i32 FindCutLayerFile(VolumeIndex volume, DirRef folder, const char* baseName, char* damagedPath, i32 pathSize) {
  char name[48];
  snprintf(name, sizeof name, "%s.SUM", baseName);
  FileRef sum = 0;
  i32 status = hopendf(volume, folder, name, kOpenReadOnly, &sum);
  i32 sumLength = 0, highest = -1;
  if (status == 0) status = GetEOF(sum, &sumLength);
  if (status == 0) status = HighestLivePosition(sum, sumLength, &highest);
  if (sum) FSClose(sum);
  if (status == 0 && sumLength % kRecordSize) status = kEndOfFile;
  if (status != 0) {
    NameFile(volume, folder, baseName, ".SUM", damagedPath, pathSize);
    return status;
  }
  if (highest < 0) return 0;
  snprintf(name, sizeof name, "%s.OBJ", baseName);
  FileRef obj = 0;
  status = hopendf(volume, folder, name, kOpenReadOnly, &obj);
  i32 objLength = 0;
  if (status == 0) status = GetEOF(obj, &objLength);
  uint8_t word[4] = {0, 0, 0, 0};
  if (status == 0 && (int64_t)highest + 4 > objLength) status = kEndOfFile;
  if (status == 0) status = SetFPos(obj, kFPosFromStart, highest);
  if (status == 0) {
    i32 count = 4;
    status = FSRead(obj, &count, word);
  }
  if (obj) FSClose(obj);
  if (status == 0) {
    int64_t objectLength = BigEndian32(word);
    if (objectLength < 0 || (int64_t)highest + 4 + objectLength > objLength) status = kEndOfFile;
  }
  if (status != 0) NameFile(volume, folder, baseName, ".OBJ", damagedPath, pathSize);
  return status;
}

void TellCutLayerFile(const char* caller, VolumeIndex volume, DirRef folder, const char* baseName) {
  char path[600];
  i32 status = FindCutLayerFile(volume, folder, baseName, path, sizeof path);
  if (status == 0) return;
  NoteFileFailure("FSReadBuf()", path, 0, status);  // the reason: the status's meaning
  ReportTechErrorForFile(caller, "FSReadBuf()", status, path);
}
