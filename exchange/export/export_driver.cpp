#include "exchange/export/export_driver.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exchange/export/export_object.h"
#include "exchange/import/reply_path.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/records/object_file.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/file_set_journal.h"
#include "store/tables/object_lists.h"
#include "store/tables/shell_store_services.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kExportCaller = "Export()";

constexpr u32 kTextType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';
constexpr u32 kCreator = ('V' << 24) | ('L' << 16) | ('D' << 8) | '1';

// 1 once the user confirmed Stop in the running export's progress dialog.
i32 gExportStopped = 0;

i32 ExportOne(i32 mapID, i32 layerID, i32 position, void*) {
  i16 percent = ExportTotal > 0 ? (i16)((i64)ExportCounter * 100 / ExportTotal) : 100;
  if (percent > 100) percent = 100;
  if (PollProgressDialog(kExportStopAlert, percent)) {
    gExportStopped = 1;
    return kFailed;
  }
  return ExportObject(mapID, layerID, position);
}

// The walk over the chosen list; the first non-zero status ends it.
i32 WalkExportList() {
  gExportStopped = 0;
  ResetExportCounter();
  OpenProgressDialog(GetMessageString(kMsgExporting, nullptr), GetMainWindow());
  SetProgressText("", 1);
  i32 status;
  if (ExportWhat == kExportSelection) {
    SetExportTotal(CountSelectedObjects());
    status = ForEachSelectedObject(&ExportOne, nullptr, 0);
  } else {
    SetExportTotal(CountCollectedObjects());
    status = ForEachObjectInList(SearchCollection, &ExportOne, nullptr);
  }
  CloseProgressDialog(GetMainWindow());
  return status;
}

bool FolderPath(DirRef folder, char* path) { return GetDirectoryFromID(folder, path) == 1; }

}  // namespace

void GenerateFileName(i32 index, i16 setNumber, char* out) {
  static const char* const kStems[] = {"POINTS", "LINES", "POLYS"};
  static const char* const kExts[] = {"TXT", "DAT", "FLD"};
  sprintf(out, "%s%hd.%s", kStems[index / 3], setNumber, kExts[index % 3]);
}

i32 ExportToFile(VolumeIndex volume, DirRef folder, const char* name) {
  char dir[MAX_PATH], target[MAX_PATH], temp[MAX_PATH + 1];
  if (!FolderPath(folder, dir)) return kFailed;
  snprintf(target, sizeof target, "%s%s", dir, name);
  // The temporary is named as every replacement names its own, so that one
  // a crash leaves is removed at the next start: in the program's folders
  // by its name, in any other by the note made before it.
  // Every failure names the file the user asked for and why it could not
  // be written; the reason is taken before the clean-up.
  if (CreateTemporaryBeside(target, temp) != 0) {
    ReportFileNotWritten(kExportCaller, "hcreate()", kFailed, target, TakeLastFileError());
    return kFailed;
  }
  BufferedFile file = {};
  i32 err = FSOpenBuf(0, kNoDirRef, temp, &file, 10000, 0);
  if (err) {
    ReportFileNotWritten(kExportCaller, "FSOpenBuf()", err, target, TakeLastFileError());
    DeleteTemporaryFile(temp);
    return err;
  }
  SetExportFile(&file);
  i32 status = WalkExportList();
  u32 why = TakeLastFileError();
  SetExportFile(nullptr);
  err = FSCloseBuf(&file);
  if (err) {
    ReportFileNotWritten(kExportCaller, "FSCloseBuf()", err, target, TakeLastFileError());
    DeleteTemporaryFile(temp);
    return err;
  }
  if (status == 1) {
    ReportFileNotWritten(kExportCaller, "FSWriteBuf()", status, target, why);
    DeleteTemporaryFile(temp);
    return status;
  }
  // Objects written before a Stop stay; a failed write leaves the old file alone.
  if (ReplaceFileWithTemporary(temp, target) != 0) {
    ReportFileNotWritten(kExportCaller, "MoveFileExA()", kFailed, target, TakeLastFileError());
    DeleteTemporaryFile(temp);
    return status ? status : kFailed;
  }
  return status;
}

// A file of a set that did not finish goes; one that cannot go is named,
// so that no one takes it for a whole export.
static void RemoveUnfinishedFile(VolumeIndex volume, DirRef folder, const char* name) {
  i32 status = hdelete(volume, folder, name);
  if (status == 0) return;
  char path[600];
  SetUseAlertBox(1);  // a box of its own: the message bar's next line would hide it
  ReportTechErrorForFile("RemoveUnfinishedFile()", "hdelete()", status, MakeFullPath(volume, folder, name, path));
}

i32 ExportGenerateSet(VolumeIndex volume, DirRef folder, i16* setNumber) {
  char name[32];
  i16 n = 0;
  for (i16 k = 1; k <= 999 && !n; ++k) {
    bool taken = false;
    for (i32 i = 0; i < kGenerateFileCount && !taken; ++i) {
      GenerateFileName(i, k, name);
      taken = ItemExists(volume, folder, name) != 0;
    }
    if (!taken) n = k;
  }
  if (!n) {
    StopAlert(GetMessageString(kMsgTooManySets, nullptr));
    return kFailed;
  }
  *setNumber = n;
  // The set is whole only as a set: a crash before its last file is closed
  // leaves the record of its names, and the next start removes them.
  char names[kGenerateFileCount][32];
  const char* named[kGenerateFileCount];
  for (i32 i = 0; i < kGenerateFileCount; ++i) {
    GenerateFileName(i, n, names[i]);
    named[i] = names[i];
  }
  i32 begun = BeginFileSet(volume, folder, named, kGenerateFileCount);
  if (begun != 0) return begun;
  BufferedFile files[kGenerateFileCount] = {};
  i32 opened = 0, err = noErr;
  for (; opened < kGenerateFileCount; ++opened) {
    GenerateFileName(opened, n, name);
    err = hcreate(volume, folder, name, kCreator, kTextType);
    if (err) {
      ReportTechError(kExportCaller, "hcreate()", err);
      break;
    }
    err = FSOpenBuf(volume, folder, name, &files[opened], 2000, 0);
    if (err) {
      ReportTechError(kExportCaller, "FSOpenBuf()", err);
      RemoveUnfinishedFile(volume, folder, name);
      break;
    }
    SetGenerateFile(opened, &files[opened]);
  }
  if (!err)
    for (i32 i = 2; i < kGenerateFileCount && !err; i += 3) err = WriteGenFields(&files[i]);
  i32 status = err;
  bool stopped = false;
  if (!err) {
    status = WalkExportList();
    // The final END of each coordinate file, once after the walk. A Stop
    // falls between two objects: the objects written before it stay, and
    // the set ends as a whole set does.
    stopped = status == kFailed && gExportStopped;
    for (i32 i = 0; (!status || stopped) && i < kGenerateFileCount; i += 3) {
      i32 count = 5;
      if (FSWriteBuf(&files[i], &count, "END\r\n") != noErr) status = 1;
    }
    if (status == 1) ReportTechError(kExportCaller, "FSWriteBuf()", status);
  }
  const bool keep = status == 0 || (stopped && status == kFailed);
  bool closedAll = true;
  for (i32 i = 0; i < opened; ++i) {
    SetGenerateFile(i, nullptr);
    i32 closed = FSCloseBuf(&files[i]);
    if (closed && closedAll) {
      closedAll = false;
      if (keep) {
        ReportTechError(kExportCaller, "FSCloseBuf()", closed);
        status = closed;
      }
    }
  }
  // A set that did not finish (a failed write, a failed close, a failure
  // before the walk) would pass for a whole export: remove it.
  if (!keep || !closedAll)
    for (i32 i = 0; i < opened; ++i) RemoveUnfinishedFile(volume, folder, names[i]);
  // The program lives on to say what it could not remove: the record goes.
  i32 ended = EndFileSet(volume, folder, named, kGenerateFileCount);
  if (status == 0) status = ended;
  return status;
}

i32 Export(const char* fileType, const char* defaultName, const char* prompt) {
  if (ExportFormat == kExportGenerate) {
    DirRef genFolder = kNoDirRef;
    i32 err = AddVELDRANFolderIfMissing(GetMessageString(kMsgGenFolder, nullptr), &genFolder);
    if (err) return err;
    i16 n;
    return ExportGenerateSet(ProgramVolume(), genFolder, &n);
  }
  ParamText(prompt, nullptr, nullptr, nullptr);
  SFReply reply = {};
  Point where = GetDialogWhere(kExportSaveTemplate);
  StandardFileRequest request;
  request.where = &where;
  request.typeText = fileType;
  request.initialName = defaultName;
  request.templateNumber = kExportSaveTemplate;
  request.filterProc = &DefaultFileDialogFilter;
  SFPPutFile(request, &reply);
  if (!reply.good) return kFailed;
  DirRef folder;
  char name[MAX_PATH];
  if (ReplyToFolderAndName(reply, &folder, name) != noErr) return kFailed;
  return ExportToFile(reply.vRefNum, folder, name);
}

int CompareBNAOrder(const BNASortRecord& a, const BNASortRecord& b) {
  bool ha = a.name[0] == '#', hb = b.name[0] == '#';
  if (ha != hb) return ha ? -1 : 1;
  if (ha) {
    long na = strtol(a.name + 1, nullptr, 10), nb = strtol(b.name + 1, nullptr, 10);
    if (na != nb) return na < nb ? -1 : 1;
  }
  auto inside = [](const WRect& in, const WRect& out) {
    return in.xMin >= out.xMin && in.yMin >= out.yMin && in.xMax <= out.xMax && in.yMax <= out.yMax;
  };
  bool aInB = inside(a.rect, b.rect), bInA = inside(b.rect, a.rect);
  if (aInB != bInA) return bInA ? -1 : 1;
  double areaA = (double)(a.rect.xMax - a.rect.xMin) * (a.rect.yMax - a.rect.yMin);
  double areaB = (double)(b.rect.xMax - b.rect.xMin) * (b.rect.yMax - b.rect.yMin);
  if (areaA != areaB) return areaA > areaB ? -1 : 1;
  if (a.ref.mapID != b.ref.mapID) return a.ref.mapID < b.ref.mapID ? -1 : 1;
  if (a.ref.position != b.ref.position) return a.ref.position < b.ref.position ? -1 : 1;
  return 0;
}

i32 ExportBNA() {
  i16 savedFormat = ExportFormat, savedWhat = ExportWhat;
  i32 count = CountSelectedObjects();
  std::vector<BNASortRecord> records;
  bool sorted = false;
  if (count > 1) {
    char format[kResourceStringSize], text[kResourceStringSize + 16];
    GetMessageString(kMsgSortingCollection, format);
    snprintf(text, sizeof text, format, (long)count);
    ShowInMessageBar(text);
    ObjectRef* refs = EditSelectionRows();
    bool ok = true;
    for (i32 i = 0; i < count && ok; ++i) {
      BNASortRecord r = {};
      r.ref = refs[i];
      r.index = i;
      i32 mi, fi;
      char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
      ok = AllocateSpaceForFile(r.ref.mapID, r.ref.layerID, kObjFileType, 1024, &mi, &fi) == noErr &&
           FSGetObjectName(CurrentObjFile(), r.ref.position, prefix, name, nullptr) == noErr &&
           FSGetObjectWorldRect(CurrentObjFile(), r.ref.position, &r.rect) == noErr;
      if (char* cut = strstr(name, " {")) *cut = 0;
      snprintf(r.name, sizeof r.name, "%s", name);
      records.push_back(r);
    }
    if (ok) {
      std::stable_sort(records.begin(), records.end(),
                       [](const BNASortRecord& a, const BNASortRecord& b) { return CompareBNAOrder(a, b) < 0; });
      for (i32 i = 0; i < count; ++i) refs[i] = records[i].ref;
      sorted = true;
    }
  }
  SetExportFormat(kExportBNA);
  SetExportWhat(kExportSelection);
  i32 status = Export("ANB.", "export.BNA", GetMessageString(kMsgFile, nullptr));
  SetExportFormat(savedFormat);
  SetExportWhat(savedWhat);
  if (sorted) {
    ObjectRef* refs = EditSelectionRows();
    for (const BNASortRecord& r : records) refs[r.index] = r.ref;
  }
  if (count > 1) ShowInMessageBar("");
  return status;
}
