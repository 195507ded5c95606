#include "store/tables/batch_log.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/start_folders.h"
#include "store/tables/store_test_seams.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr const char* kLogHeader = "VELDRAN BATCH LOG 1";
constexpr const char* kFinishCaller = "FinishInterruptedBatches()";

struct BatchLogState {
  FileRef ref = 0;
  char path[MAX_PATH + 1] = "";
  bool exists = false;  // made, and not yet removed
};
BatchLogState gLog;

// The log goes beside the layer file about to be written: the edit writes
// in that folder anyway, where the program folder may be one the user can
// only read (a program installed in a protected folder).
i32 MakeLogPath(const char* nearPath) {
  std::string folder = FolderOfPath(nearPath);
  if (folder.empty()) folder = FolderPath(ProgramVolume(), ProgramFolder());
  if (folder.empty()) return -1;
  snprintf(gLog.path, sizeof gLog.path, "%sED%06lX.VLG", folder.c_str(), (unsigned long)(GetCurrentProcessId() & 0xFFFFFF));
  return 0;
}

i32 OpenLog(const char* nearPath) {
  if (gLog.ref) return 0;
  // A log of this run that could not be removed is started again where it
  // is, so that no stale copy of it stays for the next start to take back.
  if (!gLog.exists && MakeLogPath(nearPath) != 0) {
    NoteFileFailure("AppendBatchLog()", "", ERROR_PATH_NOT_FOUND, -1);
    return -1;
  }
  // A log of this run that could not be removed is started again.
  if (!ItemExists(0, kNoDirRef, gLog.path) && hcreate(0, kNoDirRef, gLog.path, 0, 0) != 0) return -1;
  gLog.exists = true;
  if (hopendf(0, kNoDirRef, gLog.path, kOpenReadWrite, &gLog.ref) != 0) {
    gLog.ref = 0;
    return -1;
  }
  i32 length = 0;
  if (GetEOF(gLog.ref, &length) != 0 || (length > 0 && SetEOF(gLog.ref, 0) != 0)) {
    FSClose(gLog.ref);
    gLog.ref = 0;
    return -1;
  }
  std::string head = std::string(kLogHeader) + "\r\n";
  i32 n = (i32)head.size();
  if (FSWrite(gLog.ref, &n, head.data()) != 0) {
    FSClose(gLog.ref);
    gLog.ref = 0;
    return -1;
  }
  return 0;
}

}  // namespace

i32 AppendBatchLog(const std::string& lines, const char* nearPath) {
  if (OpenLog(nearPath) != 0) return -1;
  if (SetFPos(gLog.ref, kFPosFromEnd, 0) != 0) return -1;
  i32 at = 0;
  GetFPos(gLog.ref, &at);
  i32 n = (i32)lines.size();
  i32 status = FSWrite(gLog.ref, &n, lines.data());
  if (status == 0) status = FSFlush(gLog.ref);
  // A line the disk stopped part way is no entry: what follows it starts
  // on a line of its own, and the reader drops a line without its end.
  if (status != 0) SetEOF(gLog.ref, at);
  return status;
}

i32 IsBatchLogOpen() { return gLog.exists ? 1 : 0; }

const char* BatchLogPath() { return gLog.path; }

i32 RemoveBatchLog() {
  if (gLog.ref) FSClose(gLog.ref);
  gLog.ref = 0;
  if (!gLog.exists) return 0;
  if (hdelete(0, kNoDirRef, gLog.path) != 0) return -1;
  gLog.exists = false;
  if (gStoreTestSeams.noteBatchCommitStep) gStoreTestSeams.noteBatchCommitStep("remove log", gLog.path);
  return 0;
}

namespace {

struct LogPut {
  std::string path;
  i32 position;
  std::string bytes;
};
struct LogLength {
  std::string path;
  i32 length;
};
struct LogImage {
  std::string path;
  i32 count;
  i32 bounds[4];
};
struct ReadLog {
  std::vector<LogPut> puts;
  std::vector<LogLength> lengths;
  std::vector<LogImage> images;
  bool committed = false;
  std::set<std::string> files;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path after the line's numbers: the rest of the line.
bool SplitFields(const std::string& line, int numbers, std::vector<std::string>* fields, std::string* path) {
  size_t at = 0;
  for (int i = 0; i <= numbers; ++i) {
    size_t space = line.find(' ', at);
    if (space == std::string::npos) return false;
    fields->push_back(line.substr(at, space - at));
    at = space + 1;
  }
  *path = line.substr(at);
  return !path->empty();
}

bool ParseLog(const char* text, i32 size, ReadLog* log) {
  std::vector<std::string> lines;
  i32 start = 0;
  for (i32 i = 0; i + 1 < size; ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.push_back(std::string(text + start, (size_t)(i - start)));
      start = i + 2;
      ++i;
    }
  if (lines.empty() || lines[0] != kLogHeader) return false;
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    std::vector<std::string> f;
    std::string path;
    if (line == "COMMIT") {
      log->committed = true;
    } else if (line.compare(0, 7, "LENGTH ") == 0 && SplitFields(line, 1, &f, &path)) {
      log->lengths.push_back({path, (i32)strtol(f[1].c_str(), nullptr, 10)});
      log->files.insert(path);
    } else if (line.compare(0, 4, "PUT ") == 0 && SplitFields(line, 2, &f, &path)) {
      std::string bytes;
      const std::string& hex = f[2];
      if (hex.size() % 2) return false;
      for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += (char)(hi << 4 | lo);
      }
      log->puts.push_back({path, (i32)strtol(f[1].c_str(), nullptr, 10), bytes});
      log->files.insert(path);
    } else if (line.compare(0, 6, "IMAGE ") == 0 && SplitFields(line, 5, &f, &path)) {
      LogImage image;
      image.path = path;
      image.count = (i32)strtol(f[1].c_str(), nullptr, 10);
      for (int i = 0; i < 4; ++i) image.bounds[i] = (i32)strtol(f[2 + i].c_str(), nullptr, 10);
      log->images.push_back(image);
      log->files.insert(path);
    } else {
      return false;
    }
  }
  return true;
}

// Opens a file the log names for writing; a file that is gone has nothing
// to take back (1).
i32 OpenNamed(const std::string& path, FileRef* ref) {
  *ref = 0;
  if (!ItemExists(0, kNoDirRef, path.c_str())) return 1;
  return hopendf(0, kNoDirRef, path.c_str(), kOpenReadWrite, ref);
}

bool IsSummaryPath(const std::string& path) {
  return path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".SUM") == 0;
}

// The live records a cut of the .SUM back to length takes away: the
// objects the batch had added.
i32 LiveRecordsPast(FileRef ref, i32 length, i32 now) {
  i32 live = 0;
  uint8_t record[32];
  for (i32 at = length; at + 32 <= now; at += 32) {
    i32 n = 32;
    if (SetFPos(ref, kFPosFromStart, at) != 0 || FSRead(ref, &n, record) != 0) break;
    if (!(record[0] & 0x80)) ++live;
  }
  return live;
}

i32 TakeBack(const ReadLog& log, std::string* failed, i32* added) {
  for (auto it = log.puts.rbegin(); it != log.puts.rend(); ++it) {
    FileRef ref;
    i32 status = OpenNamed(it->path, &ref);
    if (status == 1) continue;
    if (status == 0) status = SetFPos(ref, kFPosFromStart, it->position);
    if (status == 0) {
      i32 n = (i32)it->bytes.size();
      status = FSWrite(ref, &n, it->bytes.data());
    }
    if (ref && FSClose(ref) != 0 && status == 0) status = -1;
    if (status != 0) {
      *failed = it->path;
      return status;
    }
  }
  for (const LogLength& l : log.lengths) {
    FileRef ref;
    i32 status = OpenNamed(l.path, &ref);
    if (status == 1) continue;
    i32 now = 0;
    if (status == 0) status = GetEOF(ref, &now);
    if (status == 0 && now > l.length && IsSummaryPath(l.path)) *added += LiveRecordsPast(ref, l.length, now);
    if (status == 0 && now > l.length) status = SetEOF(ref, l.length);
    if (ref && FSClose(ref) != 0 && status == 0) status = -1;
    if (status != 0) {
      *failed = l.path;
      return status;
    }
  }
  return 0;
}

void PutBE32(uint8_t* p, i32 value) {
  u32 v = (u32)value;
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

// The .LYR images the committed batch ends with: bounds at 32, count at 48.
i32 FinishImages(const ReadLog& log, std::string* failed) {
  for (const LogImage& image : log.images) {
    if (!ItemExists(0, kNoDirRef, image.path.c_str())) continue;
    Handle bytes = nullptr;
    i32 status = ReadFileContents(0, kNoDirRef, image.path.c_str(), nullptr, 0, &bytes);
    if (status == 0 && GetHandleSize(bytes) < 52) status = -39;
    if (status == 0) {
      uint8_t* b = (uint8_t*)*bytes;
      for (int i = 0; i < 4; ++i) PutBE32(b + 32 + 4 * i, image.bounds[i]);
      PutBE32(b + 48, image.count);
      FileContents file;
      file.name = image.path.c_str();
      file.handle = bytes;
      file.count = GetHandleSize(bytes);
      status = WriteFileContents(file);
    }
    if (bytes) DisposeHandle(bytes);
    if (status != 0) {
      *failed = image.path;
      return status;
    }
  }
  return 0;
}

// 1 when another run of the program holds the log open: its batch is live.
bool HeldElsewhere(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
}

}  // namespace

namespace {

// Where a stopped run may have left a log: beside the layer files of every
// map a start loads (the program and user folders' map folders, the extra
// maps, for the administrator the maps in the users' folders), and the program folder
// itself, where earlier versions kept it.
// One line a file, by its full path, after the map its folder holds: a
// change may span the layer files of several maps.
std::string FilesUnderTheirMaps(const std::set<std::string>& files) {
  std::string lines;
  for (const std::string& f : files) {
    const std::string map = MapNameInFolder(FolderOfPath(f.c_str()));
    lines += "\r\n" + (map.empty() ? std::string() : "Map \"" + map + "\", ") + f;
  }
  return lines;
}

}  // namespace

i32 FinishInterruptedBatches() {
  std::vector<std::string> logs;
  for (const std::string& folder : FoldersTheStartReads()) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "ED*.VLG").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) logs.push_back(folder + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  i32 applied = 0, added = 0;
  std::set<std::string> takenBack, finished;
  std::vector<std::string> removed;
  for (const std::string& path : logs) {
    if (gLog.exists && _stricmp(path.c_str(), gLog.path) == 0) continue;
    if (HeldElsewhere(path.c_str())) continue;
    Handle text = nullptr;
    i32 status = ReadFileContents(0, kNoDirRef, path.c_str(), nullptr, 0, &text);
    if (status != 0) {
      ReportReadFileContentsError(kFinishCaller, status, 0, kNoDirRef, path.c_str());
      continue;
    }
    ReadLog log;
    const i32 size = GetHandleSize(text);
    // A log whose first line did not reach the disk has nothing to take back.
    bool readable = size == 0 || ParseLog(*text, size, &log);
    DisposeHandle(text);
    if (!readable) {
      NoteFileFailure("ParseLog()", path.c_str(), ERROR_FILE_CORRUPT, -1);
      ReportTechErrorForFile(kFinishCaller, "ParseLog()", -1, path.c_str());
      continue;
    }
    std::string failed;
    status = log.committed ? FinishImages(log, &failed) : TakeBack(log, &failed, &added);
    if (status != 0) {
      ReportTechErrorForFile(kFinishCaller, log.committed ? "WriteFileContents()" : "FSWrite()", status,
                             failed.c_str());
      continue;
    }
    if (hdelete(0, kNoDirRef, path.c_str()) != 0) {
      ReportTechErrorForFile(kFinishCaller, "hdelete()", -1, path.c_str());
      continue;
    }
    ++applied;
    removed.push_back(path);
    for (const std::string& f : log.files) (log.committed ? finished : takenBack).insert(f);
  }
  // The log lies beside the layer files it changed (or in the program
  // folder, where earlier versions kept it): the box names the map of each.
  const std::string logMap = removed.empty() ? "" : MapNameInFolder(FolderOfPath(removed.front().c_str()));
  if (takenBack.empty() && finished.empty()) {
    // Only the log of a change stopped before its first write: still a file
    // the start removed, so it is told with the rest.
    if (!removed.empty())
      NoteLoadMend(logMap.empty() ? nullptr : logMap.c_str(), removed.front().c_str(),
                   "VELDRAN was stopped as it began a change to layer files, before any of them was "
                   "changed; the program's log of the change was removed.");
    return applied;
  }
  std::string text = "VELDRAN was stopped in the middle of a change to layer files.";
  if (!takenBack.empty()) {
    char count[160];
    snprintf(count, sizeof count, "\r\nThe change was taken back (%ld object%s it had added %s taken out); these files are as they were before it:",
             (long)added, added == 1 ? "" : "s", added == 1 ? "was" : "were");
    text += count;
    text += FilesUnderTheirMaps(takenBack);
  }
  if (!finished.empty()) {
    text += "\r\nThe change had been written whole; the object counts and bounds of these files were finished:";
    text += FilesUnderTheirMaps(finished);
  }
  text += "\r\n(The program's log of the change was removed.)";
  // Told with the start's other mends, in its one box.
  NoteLoadMend(logMap.empty() ? nullptr : logMap.c_str(), removed.empty() ? "" : removed.front().c_str(),
               text.c_str());
  return applied;
}
