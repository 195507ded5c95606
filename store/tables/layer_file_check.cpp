#include "store/tables/layer_file_check.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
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

// Reads the .SUM from its start in large runs and hands each whole
// record to visit.
template <typename Visit>
i32 ForEachSummaryRecordBytes(FileRef sum, i32 length, Visit visit) {
  std::vector<uint8_t> records((size_t)kRecordSize * kRecordsPerRead);
  for (i32 at = 0; at < length;) {
    i32 count = length - at;
    if (count > (i32)records.size()) count = (i32)records.size();
    i32 status = FSRead(sum, &count, records.data());
    if (status != 0) return status;
    for (i32 k = 0; k + kRecordSize <= count; k += kRecordSize) visit(&records[(size_t)k]);
    at += count;
  }
  return 0;
}

// Each whole record's position (negative for a deleted record).
template <typename Visit>
i32 ForEachSummaryPosition(FileRef sum, i32 length, Visit visit) {
  return ForEachSummaryRecordBytes(sum, length, [&](const uint8_t* record) { visit(BigEndian32(record)); });
}

// The highest position a live record of the .SUM gives (-1 when none).
i32 HighestLivePosition(FileRef sum, i32 length, i32* highest) {
  *highest = -1;
  return ForEachSummaryPosition(sum, length, [&](int32_t position) {
    if (position > *highest) *highest = position;
  });
}

// The .SUM's live records, how many of them lie at or past objLength, and
// the union of the rects of those that stay and are placed (an alias's
// ZeroWRect counts an object but places none), as a recount takes it.
i32 CountLiveRecords(FileRef sum, i32 length, i32 objLength, i32* live, i32* pastEnd, WRect* bounds) {
  *live = *pastEnd = 0;
  *bounds = EmptyWRect;
  return ForEachSummaryRecordBytes(sum, length, [&](const uint8_t* record) {
    SummaryRecord rec;
    SummaryRecordFromDisk(record, &rec);
    if (rec.position < 0) return;
    ++*live;
    if (rec.position >= objLength) {
      ++*pastEnd;
      return;
    }
    if (!EqualWRects(rec.rect, ZeroWRect)) *bounds = UnionWRect(*bounds, rec.rect);
  });
}

void PutBigEndian32(uint8_t* p, int32_t value) {
  uint32_t v = (uint32_t)value;
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

}  // namespace

i32 MendHalfDoneLayerFile(const char* caller, const char* mapName, VolumeIndex volume, DirRef folder,
                          const char* baseName, i32* liveCount, WRect* liveBounds) {
  *liveCount = -1;
  *liveBounds = EmptyWRect;
  char sumName[48], objName[48];
  snprintf(sumName, sizeof sumName, "%s.SUM", baseName);
  snprintf(objName, sizeof objName, "%s.OBJ", baseName);
  i32 objLength = 0;
  if (MyGetFileSize(volume, folder, objName, &objLength) != 0) return 0;
  FileRef sum = 0;
  i32 sumLength = 0, live = 0, pastEnd = 0;
  i32 status = hopendf(volume, folder, sumName, kOpenReadOnly, &sum);
  if (status == 0) status = GetEOF(sum, &sumLength);
  if (status == 0 && sumLength % kRecordSize == 0) status = CountLiveRecords(sum, sumLength, objLength, &live, &pastEnd, liveBounds);
  if (sum) FSClose(sum);
  // What cannot be read is told by the checks that follow.
  if (status != 0 || sumLength % kRecordSize) return 0;
  if (pastEnd == 0) {
    *liveCount = live;
    return 0;
  }
  // An object that never reached the .OBJ: its record goes, marked deleted
  // as a deletion marks it, and the .SUM is replaced whole. Records at the
  // end that never named an object are cut off instead: a creation appends
  // its record, and the .SUM is then as it was before the creation.
  Handle records = nullptr;
  status = ReadFileContents(volume, folder, sumName, nullptr, 0, &records);
  if (status != 0) {
    ReportReadFileContentsError(caller, status, volume, folder, sumName);
    return status;
  }
  uint8_t* bytes = (uint8_t*)*records;
  const i32 size = GetHandleSize(records);
  i32 kept = 0;
  for (i32 at = 0; at + kRecordSize <= size; at += kRecordSize) {
    int32_t position = BigEndian32(bytes + at);
    if (position >= objLength)
      PutBigEndian32(bytes + at, ~position);
    else
      kept = at + kRecordSize;
  }
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = sumName;
  contents.creator = kVeldranCreator;
  contents.type = kSumFileType;
  contents.count = kept;
  contents.handle = records;
  status = WriteFileContents(contents);
  DisposeHandle(records);
  char path[600];
  NameFile(volume, folder, baseName, ".SUM", path, sizeof path);
  if (status != 0) {
    ReportTechErrorForFile(caller, "WriteFileContents()", status, path);
    return status;
  }
  char text[300];
  if (pastEnd == 1)
    snprintf(text, sizeof text,
             "An object record pointed past the end of its .OBJ (an object that was never written) and was dropped.");
  else
    snprintf(text, sizeof text,
             "%d object records pointed past the end of their .OBJ (objects that were never written) and were dropped.",
             (int)pastEnd);
  NoteLoadMend(mapName, path, text);
  *liveCount = live - pastEnd;
  return 0;
}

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
