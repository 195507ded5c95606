#include "store/tables/layer_file_batch.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/records/summary_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_list.h"
#include "toolbox/files/file_access.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/folder_items.h"

namespace {

typedef u64 FileKey;

FileKey FileKeyOf(i32 mapID, i32 layerID) { return ((u64)(u32)mapID << 32) | (u32)layerID; }

// The last image a write asked for, written when the batch closes.
struct KeptImage {
  WRect bounds;
  i32 count;
};

// The rects of a layer file's live placed records (the ones a recount
// counts), each side apart so the bounds are the four extremes.
struct LiveRects {
  std::multiset<i32> xMin, yMin, xMax, yMax;
};

// Bytes of a layer file's .OBJ or .SUM as they were before the batch wrote
// over them, so that a batch that cannot finish puts every byte back.
struct ReplacedBytes {
  FileKey key;
  u32 type;
  i32 position;
  std::string bytes;
};

typedef std::pair<FileKey, u32> FileOfKind;

i32 gDepth = 0;
std::vector<ReplacedBytes> gJournal;
// The length of each .OBJ and .SUM when the batch first wrote to it: what
// a batch taken back cuts off.
std::map<FileOfKind, i32> gLengths;
// The table's count and bounds of each layer file the batch touched, as
// they were when it first touched it.
std::map<FileKey, KeptImage> gOriginal;
std::map<FileKey, KeptImage> gWritten;
std::map<FileKey, LiveRects> gRects;
std::set<FileKey> gWithoutBlockFile;

bool IsLivePlaced(const SummaryRecord& rec) {
  return !IsSummaryRecordDeleted(rec) && !EqualWRects(rec.rect, ZeroWRect);
}

void AddRect(LiveRects* r, const WRect& rect) {
  r->xMin.insert(rect.xMin);
  r->yMin.insert(rect.yMin);
  r->xMax.insert(rect.xMax);
  r->yMax.insert(rect.yMax);
}

bool TakeOne(std::multiset<i32>* side, i32 value) {
  auto at = side->find(value);
  if (at == side->end()) return false;
  side->erase(at);
  return true;
}

bool RemoveRect(LiveRects* r, const WRect& rect) {
  bool all = TakeOne(&r->xMin, rect.xMin);
  all = TakeOne(&r->yMin, rect.yMin) && all;
  all = TakeOne(&r->xMax, rect.xMax) && all;
  return TakeOne(&r->yMax, rect.yMax) && all;
}

// The layer file a buffer of one set of the cache belongs to.
bool SlotKeyIn(const FileCacheSet& set, const BufferedFile* f, FileKey* key) {
  for (const CacheSlot& s : set.slot) {
    if (&s.file != f) continue;
    if (s.mapID == -1 && s.layerID == -1) return false;
    *key = FileKeyOf(s.mapID, s.layerID);
    return true;
  }
  return false;
}

bool SlotKey(const BufferedFile* f, FileKey* key) { return SlotKeyIn(BufferedFileCache.sum, f, key); }

void WroteBuffer(const BufferedFile* f, i32 position, i32, const char* replaced, i32 replacedCount,
                 i32 lengthBefore) {
  FileOfKind file;
  if (SlotKeyIn(BufferedFileCache.sum, f, &file.first))
    file.second = kSumFileType;
  else if (SlotKeyIn(BufferedFileCache.obj, f, &file.first))
    file.second = kObjFileType;
  else
    return;
  i32 first = gLengths.emplace(file, lengthBefore).first->second;
  // Bytes past the first length go with the cut.
  i32 keep = position + replacedCount > first ? first - position : replacedCount;
  if (keep > 0) gJournal.push_back({file.first, file.second, position, std::string(replaced, (size_t)keep)});
}

i32 WatchesSummary(const BufferedFile* f) {
  FileKey key;
  return SlotKey(f, &key) ? 1 : 0;
}

void NoteOriginalFigures(FileKey key) {
  if (gOriginal.count(key)) return;
  i32 mi = MapIDToIndex((i32)(key >> 32));
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)key);
  if (fi < 0) return;
  const LayerFileRecord* lf = LayerFileAt(mi, fi);
  gOriginal[key] = KeptImage{lf->bounds, lf->objectCount};
}

void WroteSummary(const BufferedFile* f, i32, const SummaryRecord* before, const SummaryRecord* after) {
  FileKey key;
  if (!SlotKey(f, &key)) return;
  NoteOriginalFigures(key);
  auto at = gRects.find(key);
  if (at == gRects.end()) return;
  bool known = after != nullptr;
  if (known && before && IsLivePlaced(*before)) known = RemoveRect(&at->second, before->rect);
  if (known && IsLivePlaced(*after)) AddRect(&at->second, after->rect);
  // What is not known for sure is read again at the next recount.
  if (!known) gRects.erase(at);
}

const SummaryWriteWatch kWatch = {&WatchesSummary, &WroteSummary};

}  // namespace

void BeginLayerFileBatch() {
  if (gDepth++ > 0) return;
  InstallSummaryWriteWatch(&kWatch);
  InstallBufferedWriteWatch(&WroteBuffer);
}

i32 IsLayerFileBatchOpen() { return gDepth > 0; }

namespace {

i32 PutBackBytes(const ReplacedBytes& r) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile((i32)(r.key >> 32), (i32)(u32)r.key, r.type, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* f = r.type == kObjFileType ? CurrentObjFile() : CurrentSumFile();
  for (i32 done = 0; done < (i32)r.bytes.size() && !err; done += f->bufferSize) {
    i32 n = (i32)r.bytes.size() - done < f->bufferSize ? (i32)r.bytes.size() - done : f->bufferSize;
    err = SetFPosBuf(f, r.position + done);
    if (!err) err = FSWriteBuf(f, &n, r.bytes.data() + done);
  }
  if (err) ReportTechError("PutBackBytes()", "FSWriteBuf()", err);
  return err;
}

// Cuts what the batch appended off a layer file's .OBJ or .SUM.
void CutBackTo(const FileOfKind& file, i32 length) {
  i32 mi = MapIDToIndex((i32)(file.first >> 32));
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)file.first);
  if (fi < 0) return;
  const LayerFileRecord* lf = LayerFileAt(mi, fi);
  char name[48];
  snprintf(name, sizeof name, "%s%s", lf->baseName, file.second == kObjFileType ? ".OBJ" : ".SUM");
  FileRef ref;
  if (hopendf(lf->volume, lf->folder, name, kOpenReadWrite, &ref) != 0) return;
  i32 now = 0;
  if (GetEOF(ref, &now) == 0 && now > length) {
    i32 status = SetEOF(ref, length);
    if (status) ReportTechError("CutBackTo()", "SetEOF()", status);
  }
  FSClose(ref);
}

// Every byte the batch wrote over back as it was, newest first, what it
// appended cut off, and the table's figures of every layer file touched;
// the .LYR files already rewritten get their old image again. What cannot
// be put back is reported where it fails.
void RollBackBatch(const std::vector<ReplacedBytes>& journal, const std::map<FileOfKind, i32>& lengths,
                   const std::map<FileKey, KeptImage>& original, const std::set<FileKey>& rewritten) {
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) PutBackBytes(*it);
  FlushBufferedFiles();
  for (const auto& entry : lengths) {
    ForgetLayerFileSlots((i32)(entry.first.first >> 32), (i32)(u32)entry.first.first);
    CutBackTo(entry.first, entry.second);
  }
  for (const auto& entry : original) {
    i32 mi = MapIDToIndex((i32)(entry.first >> 32));
    i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)entry.first);
    if (fi < 0) continue;
    LayerFileRecord* lf = EditLayerFileAt(mi, fi);
    lf->bounds = entry.second.bounds;
    lf->objectCount = entry.second.count;
    if (rewritten.count(entry.first)) WriteLayerFileImage(*lf);
  }
}

// The outermost close: writes the kept images; with undo, a batch that
// failed (status) or whose images cannot all be written is taken back whole.
i32 CloseBatch(i32 status, bool undo) {
  InstallSummaryWriteWatch(nullptr);
  InstallBufferedWriteWatch(nullptr);
  gRects.clear();
  gWithoutBlockFile.clear();
  std::map<FileKey, KeptImage> written, original;
  std::vector<ReplacedBytes> journal;
  std::map<FileOfKind, i32> lengths;
  written.swap(gWritten);
  original.swap(gOriginal);
  journal.swap(gJournal);
  lengths.swap(gLengths);
  std::set<FileKey> rewritten;
  i32 first = 0;
  // The summary records reach the disk before any .LYR counts them.
  if (undo && !status) status = FlushBufferedFiles();
  for (const auto& entry : written) {
    if (undo && status) break;
    i32 mi = MapIDToIndex((i32)(entry.first >> 32));
    i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)entry.first);
    if (fi < 0) continue;
    LayerFileRecord file = *LayerFileAt(mi, fi);
    file.bounds = entry.second.bounds;
    file.objectCount = entry.second.count;
    i32 wrote = WriteLayerFileImage(file);
    if (wrote == 0) rewritten.insert(entry.first);
    if (wrote && !first) first = wrote;
    if (wrote && undo) status = wrote;
  }
  if (undo && status) {
    RollBackBatch(journal, lengths, original, rewritten);
    return status;
  }
  return first;
}

}  // namespace

i32 EndLayerFileBatch() {
  if (gDepth == 0 || --gDepth > 0) return 0;
  return CloseBatch(0, false);
}

i32 EndLayerFileBatchOrUndo(i32 status) {
  if (gDepth == 0 || --gDepth > 0) return status;
  return CloseBatch(status, true);
}

i32 KeepLayerFileImage(const LayerFileRecord& file) {
  if (gDepth == 0) return 0;
  auto at = gWritten.find(FileKeyOf(file.mapID, file.layerID));
  if (at == gWritten.end()) return 0;
  at->second = KeptImage{file.bounds, file.objectCount};
  return 1;
}

void NoteLayerFileImageProbed(const LayerFileRecord& file) {
  if (gDepth > 0) gWritten[FileKeyOf(file.mapID, file.layerID)] = KeptImage{file.bounds, file.objectCount};
}

i32 MayHaveBlockBoundsFile(const LayerFileRecord& file) {
  if (gDepth == 0) return 1;
  FileKey key = FileKeyOf(file.mapID, file.layerID);
  if (gWithoutBlockFile.count(key)) return 0;
  char name[64];
  if (snprintf(name, sizeof name, "%s.SM2", file.baseName) >= (int)sizeof name) return 1;
  if (ItemExists(file.volume, file.folder, name)) return 1;
  gWithoutBlockFile.insert(key);
  return 0;
}

i32 RecountFromBatch(i32 mapID, i32 layerID, i32* count, WRect* bounds) {
  if (gDepth == 0) return 0;
  auto at = gRects.find(FileKeyOf(mapID, layerID));
  if (at == gRects.end()) return 0;
  const LiveRects& r = at->second;
  *count = (i32)r.xMin.size();
  *bounds = EmptyWRect;
  if (*count)
    *bounds = UnionWRect(EmptyWRect, WRect{*r.xMin.begin(), *r.yMin.begin(), *r.xMax.rbegin(), *r.yMax.rbegin()});
  return 1;
}

i32 StartBatchRects(i32 mapID, i32 layerID) {
  if (gDepth == 0) return 0;
  gRects[FileKeyOf(mapID, layerID)] = LiveRects{};
  return 1;
}

void NoteBatchRect(i32 mapID, i32 layerID, const WRect& rect) {
  auto at = gRects.find(FileKeyOf(mapID, layerID));
  if (at != gRects.end()) AddRect(&at->second, rect);
}

void FinishBatchRects(i32 mapID, i32 layerID, i32 status) {
  if (status) gRects.erase(FileKeyOf(mapID, layerID));
}
