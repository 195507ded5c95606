#include "store/tables/layer_file_batch.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/records/summary_file.h"
#include "store/tables/batch_log.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_list.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/store_test_seams.h"
#include "toolbox/files/file_access.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/paths.h"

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
// How much of the journal and of the lengths the batch log holds: a window
// of the batch reaches its file only once what it writes over is logged.
size_t gLoggedEntries = 0;
std::set<FileOfKind> gLoggedLengths;
// The layer files the batch made, each in the journal of layer files being made.
std::vector<std::pair<i32, i32>> gMade;
// While a failed batch puts its bytes back, those writes need no log.
bool gPuttingBack = false;
// From the outermost open until the close's last window is written: each
// window written back is logged first.
bool gLogging = false;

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
  // Looked up before it is added: most writes find their file there.
  auto known = gLengths.find(file);
  i32 first = known != gLengths.end() ? known->second : gLengths.emplace(file, lengthBefore).first->second;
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

// The full path of a layer file's file with the extension ("" when the
// table no longer has it).
std::string LayerFilePath(FileKey key, const char* extension) {
  i32 mi = MapIDToIndex((i32)(key >> 32));
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)key);
  if (fi < 0) return "";
  const LayerFileRecord* lf = LayerFileAt(mi, fi);
  char name[48], path[MAX_PATH + 1];
  snprintf(name, sizeof name, "%s%s", lf->baseName, extension);
  if (!ResolveFullPath(lf->volume, lf->folder, name, path)) return "";
  return path;
}

std::string FilePathOf(const FileOfKind& file) {
  return LayerFilePath(file.first, file.second == kObjFileType ? ".OBJ" : ".SUM");
}

// Puts in the batch log what it does not hold yet: each file's length
// before the batch and the bytes each write replaced.
i32 LogPendingChanges(const BufferedFile* bf) {
  std::string lines;
  char number[48];
  for (const auto& entry : gLengths) {
    if (gLoggedLengths.count(entry.first)) continue;
    std::string path = FilePathOf(entry.first);
    if (path.empty()) continue;
    snprintf(number, sizeof number, "LENGTH %ld ", (long)entry.second);
    lines += number + path + "\r\n";
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = gLoggedEntries; i < gJournal.size(); ++i) {
    const ReplacedBytes& r = gJournal[i];
    std::string path = FilePathOf(FileOfKind(r.key, r.type));
    if (path.empty()) continue;
    snprintf(number, sizeof number, "PUT %ld ", (long)r.position);
    std::string hex;
    hex.reserve(r.bytes.size() * 2);
    for (unsigned char c : r.bytes) {
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    lines += number + hex + " " + path + "\r\n";
  }
  if (lines.empty()) return 0;
  i32 status = AppendBatchLog(lines, PathOfOpenFile(bf->ref));
  if (status != 0) return status;
  for (const auto& entry : gLengths) gLoggedLengths.insert(entry.first);
  gLoggedEntries = gJournal.size();
  return 0;
}

// A window about to be written back: inside a batch, what it writes over
// is logged first; after a batch whose log could not be removed, the log
// goes first (it would take back, at the next start, bytes written now).
i32 BeforeWriteBack(const BufferedFile* bf) {
  if (gPuttingBack) return 0;
  i32 status = gLogging ? LogPendingChanges(bf) : RemoveBatchLog();
  if (status == 0) {
    if (!gLogging) InstallBufferedWriteBackWatch(nullptr);
    return 0;
  }
  // The user is told of the file whose change did not reach the disk, with
  // the reason the log's write gave.
  NoteFileFailure("FSWriteIfDirtyBuf()", PathOfOpenFile(bf->ref), LastNotedFileError(), -1);
  return -1;
}

}  // namespace

void BeginLayerFileBatch() {
  if (gDepth++ > 0) return;
  InstallSummaryWriteWatch(&kWatch);
  InstallBufferedWriteWatch(&WroteBuffer);
  // A log an earlier batch could not remove is started again by this one.
  gLoggedEntries = 0;
  gLoggedLengths.clear();
  gLogging = true;
  InstallBufferedWriteBackWatch(&BeforeWriteBack);
}

i32 IsLayerFileBatchOpen() { return gDepth > 0; }

void NoteBatchMadeLayerFile(i32 mapID, i32 layerID) { gMade.emplace_back(mapID, layerID); }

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
i32 CutBackTo(const FileOfKind& file, i32 length) {
  i32 mi = MapIDToIndex((i32)(file.first >> 32));
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)file.first);
  if (fi < 0) return 0;
  const LayerFileRecord* lf = LayerFileAt(mi, fi);
  char name[48];
  snprintf(name, sizeof name, "%s%s", lf->baseName, file.second == kObjFileType ? ".OBJ" : ".SUM");
  FileRef ref;
  char path[MAX_PATH + 1];
  MakeFullPath(lf->volume, lf->folder, name, path);
  i32 status = hopendf(lf->volume, lf->folder, name, kOpenReadWrite, &ref);
  if (status != 0) {
    ReportTechErrorForFile("CutBackTo()", "hopendf()", status, path);
    return status;
  }
  i32 now = 0;
  if (GetEOF(ref, &now) == 0 && now > length) {
    status = SetEOF(ref, length);
    // What stays is the batch's own, told by the file's full path.
    if (status) ReportTechErrorForFile("CutBackTo()", "SetEOF()", status, path);
  }
  FSClose(ref);
  return status;
}

// Every byte the batch wrote over back as it was, newest first, what it
// appended cut off, and the table's figures of every layer file touched;
// the .LYR files already rewritten get their old image again. What cannot
// be put back is reported where it fails.
i32 RollBackBatch(const std::vector<ReplacedBytes>& journal, const std::map<FileOfKind, i32>& lengths,
                  const std::map<FileKey, KeptImage>& original, const std::set<FileKey>& rewritten) {
  i32 first = 0;
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    i32 put = PutBackBytes(*it);
    if (put && !first) first = put;
  }
  i32 flushed = FlushBufferedFiles();
  if (flushed && !first) first = flushed;
  for (const auto& entry : lengths) {
    ForgetLayerFileSlots((i32)(entry.first.first >> 32), (i32)(u32)entry.first.first);
    i32 cut = CutBackTo(entry.first, entry.second);
    if (cut && !first) first = cut;
  }
  for (const auto& entry : original) {
    i32 mi = MapIDToIndex((i32)(entry.first >> 32));
    i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, (i32)(u32)entry.first);
    if (fi < 0) continue;
    LayerFileRecord* lf = EditLayerFileAt(mi, fi);
    lf->bounds = entry.second.bounds;
    lf->objectCount = entry.second.count;
    if (rewritten.count(entry.first)) {
      i32 wrote = WriteLayerFileImage(*lf);
      if (wrote && !first) first = wrote;
    }
  }
  return first;
}

// Each .SUM and .OBJ the batch wrote reaches the disk itself, not only the
// system's cache, before the log that takes it back goes: after a power cut
// the next start finds the log or the whole batch. Once per file, after its
// last window. 0, or the first failure, reported naming the file.
i32 FlushBatchFiles(const std::map<FileOfKind, i32>& lengths) {
  for (const auto& entry : lengths) {
    const std::string path = FilePathOf(entry.first);
    if (path.empty()) continue;
    const FileCacheSet& set = entry.first.second == kObjFileType ? BufferedFileCache.obj : BufferedFileCache.sum;
    FileRef open = 0;
    for (const CacheSlot& s : set.slot)
      if (s.file.ref && s.mapID != -1 && FileKeyOf(s.mapID, s.layerID) == entry.first.first) open = s.file.ref;
    i32 status = 0;
    if (open) {
      status = FSFlush(open);
    } else if (ItemExists(0, kNoDirRef, path.c_str())) {
      // A file the cache let go since: its bytes may still be only in the
      // system's cache.
      FileRef ref = 0;
      status = hopendf(0, kNoDirRef, path.c_str(), kOpenReadWrite, &ref);
      if (status == 0) status = FSFlush(ref);
      if (ref && FSClose(ref) != 0 && status == 0) status = -1;
    }
    if (status != 0) {
      ReportTechErrorForFile("FlushBatchFiles()", "FSFlush()", status, path.c_str());
      return status;
    }
    if (gStoreTestSeams.noteBatchCommitStep) gStoreTestSeams.noteBatchCommitStep("flush", path.c_str());
  }
  return 0;
}

// After the close: the log goes; one that stays (the disk refused its
// removal) is removed before any later window reaches the disk.
void EndBatchLog() {
  gLoggedEntries = 0;
  gLoggedLengths.clear();
  if (RemoveBatchLog() == 0)
    InstallBufferedWriteBackWatch(nullptr);
  else
    InstallBufferedWriteBackWatch(&BeforeWriteBack);
}

// The outermost close: every changed window reaches the disk (each logged
// first), the log is removed, and the kept images are written; with undo, a batch that failed (status) or whose images cannot
// all be written is taken back whole.
i32 CloseBatch(i32 status, bool undo) {
  InstallSummaryWriteWatch(nullptr);
  InstallBufferedWriteWatch(nullptr);
  gRects.clear();
  gWithoutBlockFile.clear();
  i32 first = 0;
  // The summary records reach the disk before any .LYR counts them, each
  // window logged first from the journal as it stands.
  if (!undo || !status) {
    i32 flushed = FlushBufferedFiles();
    if (flushed && undo) status = flushed;
    if (flushed && !undo) first = flushed;
  }
  gLogging = false;
  std::map<FileKey, KeptImage> written, original;
  std::vector<ReplacedBytes> journal;
  std::map<FileOfKind, i32> lengths;
  written.swap(gWritten);
  original.swap(gOriginal);
  journal.swap(gJournal);
  lengths.swap(gLengths);
  std::set<FileKey> rewritten;
  if ((!undo || !status) && !first && IsBatchLogOpen()) {
    i32 flushed = FlushBatchFiles(lengths);
    if (flushed && undo) status = flushed;
    if (flushed && !undo) first = flushed;
  }
  // Every window is on the disk: the batch is whole, and its log goes
  // before any .LYR counts what it wrote (a stop after this point is
  // mended by the next start's recount). A log the disk will not let go
  // fails the close: it would take the batch back at the next start.
  if ((!undo || !status) && !first && IsBatchLogOpen()) {
    u32 why = 0;
    i32 removed = RemoveBatchLog();
    if (removed) {
      why = LastNotedFileError();
      // The user is told which files the next start will put back, and why.
      std::string text = "The change to these layer files was not finished:";
      for (const auto& entry : lengths) text += "\r\n" + FilePathOf(entry.first);
      text += std::string("\r\nIts log\r\n") + BatchLogPath() + "\r\ncould not be removed (";
      text += FileErrorReason(why);
      text += "); the change is taken back, now or at the next start.";
      SetUseAlertBox(1);
      StopAlert(text.c_str());
    }
    if (removed && undo) status = removed;
    if (removed && !undo) first = removed;
  }
  // Without its windows on the disk a batch that keeps what it did writes
  // no .LYR either: each stays as it was, and the next start recounts.
  const bool dataWritten = first == 0;
  for (const auto& entry : written) {
    if ((undo && status) || !dataWritten) break;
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
  std::vector<std::pair<i32, i32>> made;
  made.swap(gMade);
  if (undo && status) {
    gPuttingBack = true;
    i32 back = RollBackBatch(journal, lengths, original, rewritten);
    gPuttingBack = false;
    // What could not be put back is left to the next start, by the log,
    // and the layer files the batch made with it, by their journal.
    if (back == 0) {
      EndBatchLog();
      // Each is taken back before the records go: one that stays keeps them all.
      for (const auto& file : made) TakeBackLayerFileMade(file.first, file.second);
      if (!made.empty()) EndLayerFilesToBeMade();
    } else {
      InstallBufferedWriteBackWatch(&BeforeWriteBack);
      if (!made.empty()) KeepLayerFilesToBeMade();
    }
    return status;
  }
  EndBatchLog();
  // The batch keeps what it did: its new layer files stay. Only a log the
  // disk would not let go has the next start take the batch back, and the
  // records kept with it have the start remove them, empty again.
  if (!made.empty() && !IsBatchLogOpen()) EndLayerFilesToBeMade();
  else if (!made.empty()) KeepLayerFilesToBeMade();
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
