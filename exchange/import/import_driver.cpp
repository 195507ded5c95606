#include "exchange/import/import_driver.h"

#include <cstdio>
#include <cstring>

#include "exchange/import/import_rollback.h"
#include "render/draw_state.h"
#include "render/invalidation.h"
#include "render/set_view.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/settings_file.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/file_alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ImportDriverRec {
  i32 fileKind;
  i32 stopped;  // the last import ended on the user's confirmed Stop
};

ImportDriverRec gDriver = {kImportFileQIE, 0};

}  // namespace

const i32& ImportFileKind = gDriver.fileKind;

namespace {

constexpr u32 kTextType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';
constexpr u32 kCreator = ('V' << 24) | ('L' << 16) | ('D' << 8) | '1';
constexpr i32 kImportBuffer = 100000;
constexpr i32 kPassBuffer = 10000;
constexpr i32 kDatBuffer = 10000;
// The window of the .OBJ and .SUM that the objects are appended to.
constexpr i32 kImportAppendWindow = 32768;
// The one import message without a string of its own.
constexpr char kPassWriteError[] = "Error writing to import pass file.";

bool IsEndLine(const char* s, i32 n) {
  char word[8];
  i32 k = 0;
  for (i32 i = 0; i < n; ++i) {
    if (s[i] == ' ' || s[i] == '\t') continue;
    if (k >= 7) return false;
    word[k++] = s[i];
  }
  word[k] = 0;
  return CompareCollated(word, "END", -1, 0) == 0;
}

bool IsEmptyLine(const char* s, i32 n) {
  for (i32 i = 0; i < n; ++i)
    if (s[i] != ' ' && s[i] != '\t') return false;
  return true;
}

i32 WritePassLine(BufferedFile* pass, const ImportRecord& rec, const ImportOutcome& out) {
  char line[kImportNumberLength + 128];
  if (out.skipped) {
    snprintf(line, sizeof line, "%s \"0\" \"0\" \"0\"\r", rec.reference);
  } else {
    char id[kObjectIDTextSize];
    snprintf(line, sizeof line, "%s \"%s\" \"%s\" \"%s\"\r", rec.reference, ObjectIDToText(out.id, id), out.layerName,
             out.mapName);
  }
  i32 count = (i32)strlen(line);
  return FSWriteBuf(pass, &count, line);
}

i32 RecountMarked(LayerFileRecord file, void*) {
  return file.importMark ? RecountLayerFile(file.mapID, file.layerID) : 0;
}

// Where the records come from.
struct ImportSources {
  ImportReader* reader = nullptr;
  ImportReader* dat = nullptr;  // a GENERATE file's .DAT attributes, if it has one
  i32 passFile = 0;             // a pass file is written: each QIE record starts with its reference number
};

// One record: read, then stored. *done 1 at a GENERATE file's final END;
// *storeFailed 1 when the record was read but could not be stored.
i32 ImportObject(const ImportSources& from, ImportRecord* rec, ImportOutcome* out, i32* done, i32* storeFailed) {
  ImportReader* reader = from.reader;
  ImportReader* dat = from.dat;
  const i32 passFile = from.passFile;
  *done = 0;
  i32 err = ImportFileKind == kImportFileQIE ? ReadQIERecord(reader, rec, passFile)
                                             : ReadGenerateRecord(reader, dat, ImportFileKind, rec, done);
  if (err || *done) return err;
  err = StoreImportRecord(rec, out);
  *storeFailed = err != 0;
  return err;
}

i32 RunRecordLoop(VolumeIndex volume, DirRef folder, const char* name, BufferedFile* file, BufferedFile* pass) {
  ImportReader reader;
  BeginImportReader(&reader, file, 1);
  // A message about a line names its file too: a batch imports many.
  char path[MAX_PATH + 2];
  reader.fileName = MakeFullPath(volume, folder, name, path);
  i32 err = DetermineFileType(file);
  if (err) return err;
  BufferedFile datFile = {};
  ImportReader dat;
  BeginImportReader(&dat, nullptr, 0);
  TakeImportLinesFrom(&dat, &reader);
  if (ImportFileKind == kImportFileQIE) {
    SetQIEFieldNames();
  } else {
    ClearImportFieldNames();
    ReadGenFieldNames(volume, folder, name, &datFile);
    if (datFile.ref) {
      BeginImportReader(&dat, &datFile, 0);
      TakeImportLinesFrom(&dat, &reader);
    }
  }
  BeginImportStore();
  BeginImportRollback();
  // New objects may lie outside their map's border; no dialog interrupts the import for it.
  i32 warned = ExtendMapWarned;
  SetExtendMapWarned(1);
  SetDeferLayerFileImages(1);
  BeginLayerFileBatch();
  SetAppendWindow(kImportAppendWindow);
  ImportRecord rec = {};
  ImportSources from;
  from.reader = &reader;
  from.dat = datFile.ref ? &dat : nullptr;
  from.passFile = pass != nullptr;
  i32 status = noErr;
  i32 storeFailed = 0;
  i32 comma = ImportFileKind == kImportFileQIE ? 0 : 1;
  for (;;) {
    const i32 alerts = reader.alertCount;
    i32 kind = GetImportToken(&reader, comma);
    if (kind == kTokenEOF) break;
    if (kind == kTokenError) {
      // A bad token between records ends the import as its alert says; a
      // character that starts no token gets the alert it has not had.
      if (reader.alertCount == alerts) ImportSyntaxError(&reader, ImportFileKind == kImportFileQIE ? kTokenString : kTokenNumber);
      status = kFailed;
      break;
    }
    UngetImportToken(&reader, kind);
    ImportOutcome out;
    i32 done = 0;
    status = ImportObject(from, &rec, &out, &done, &storeFailed);
    if (status || done) break;
    if (pass && WritePassLine(pass, rec, out) != noErr) {
      ImportErrorAlert(&reader, kPassWriteError);
      status = kFailed;
      break;
    }
    if (reader.stopped) {
      // Stop is an end the caller must be able to tell from a full import.
      gDriver.stopped = 1;
      status = kFailed;
      break;
    }
  }
  DisposeImportRecord(&rec);
  EndImportStore();
  SetExtendMapWarned(warned);
  SetDeferLayerFileImages(0);
  SetAppendWindow(0);
  EndLayerFileBatch();  // the images were deferred: the recount below writes them
  if (datFile.ref) FSCloseBuf(&datFile);
  i32 end = ForEachLayerFile(&RecountMarked, nullptr, 2, 0, 0);
  i32 flush = FlushBufferedFiles();
  // A write that failed leaves the layer files as they were before the
  // import; a Stop or a wrong record keeps what was stored before it.
  // A layer file the rollback could not remove is the next start's to remove.
  if ((storeFailed || end || flush) && RollBackImport() != 0) KeepLayerFilesToBeMade();
  EndImportRollback();
  EndLayerFilesToBeMade();
  // Re-armed before the save, so the settings file keeps the flag as every
  // load sets it whether or not an alert of the import used it up, and a
  // save that fails is told in a box of its own.
  SetUseAlertBox(1);
  // Settings that could not be saved are a failure the caller hears of too.
  i32 saved = SaveAllState();
  if (!status) status = end ? end : flush ? flush : saved;
  if (ImportSkippedLocked) NoteAlert(GetMessageString(kMsgSkippedLocked, nullptr));
  return status;
}

void ShowImportedMap() {
  i32 index = ImportMapToView ? MapIDToIndex(ImportMapToView) : -1;
  if (index < 0) return;
  WRect r = GetMapWRect(index);
  if (r.xMin > r.xMax || r.yMin > r.yMax) return;
  i32 pad = (r.yMax - r.yMin) / 30;
  OutsetWRect(&r, pad, pad);
  SetViewWRect(r, 1, 1, 0);
}

}  // namespace

void MakePassFileName(const char* importName, char* out, i32 outSize) {
  snprintf(out, outSize, "%s", importName);
  char* dot = strrchr(out, '.');
  if (dot && !strchr(dot, '\\')) *dot = 0;
  size_t n = strlen(out);
  if ((i32)(n + 4) < outSize) strcat(out, ".OUT");
}

i32 ImportKindOfTail(const char* tail, i32 length) {
  // Lines from the last backwards.
  struct Line {
    const char* s;
    i32 n;
  };
  Line lines[100];
  i32 count = 0, start = 0;
  for (i32 i = 0; i <= length && count < 100; ++i)
    if (i == length || tail[i] == '\r' || tail[i] == '\n') {
      lines[count++] = Line{tail + start, i - start};
      start = i + 1;
    }
  i32 k = count - 1;
  while (k >= 0 && IsEmptyLine(lines[k].s, lines[k].n)) --k;
  if (k < 0 || !IsEndLine(lines[k].s, lines[k].n)) return kImportFileQIE;
  if (k == 0) return kImportFileGenPoints;
  --k;
  while (k >= 0 && IsEmptyLine(lines[k].s, lines[k].n)) --k;
  if (k >= 0 && !IsEndLine(lines[k].s, lines[k].n)) return kImportFileGenPoints;
  return kImportFileGenLines;
}

i32 DetermineFileType(BufferedFile* file) {
  char tail[100];
  i32 length = file->fileLength;
  i32 count = length < 99 ? length : 99;
  i32 err = SetFPosBuf(file, length - count);
  if (!err) {
    err = FSReadBuf(file, &count, tail);
    if (err == eofErr) err = noErr;
  }
  if (err) {
    ReportTechError("DetermineFileType()", "FSReadBuf()", err);
    return err;
  }
  gDriver.fileKind = ImportKindOfTail(tail, count);
  return SetFPosBuf(file, 0);
}

void ParseGenFieldNames(const char* line) {
  ClearImportFieldNames();
  const char* s = line;
  for (i32 k = 0; k < kMaxImportFields; ++k) {
    const char* end = s;
    while (*end && *end != ' ' && *end != '\r' && *end != '\n') ++end;
    if (end == s) break;  // a second blank in a row ends the list
    i32 n = (i32)(end - s);
    if (n > kImportFieldNameSize - 1) n = kImportFieldNameSize - 1;
    SetImportFieldName(k, s, n);
    if (*end != ' ') break;
    s = end + 1;
  }
}

i32 ReadGenFieldNames(VolumeIndex volume, DirRef folder, const char* name, BufferedFile* dat) {
  memset(dat, 0, sizeof *dat);
  ClearImportFieldNames();
  const char* dot = strchr(name, '.');
  if (!dot) return noErr;
  char companion[MAX_PATH];
  i32 stem = (i32)(dot - name);
  if (stem > MAX_PATH - 5) return noErr;
  snprintf(companion, sizeof companion, "%.*s.FLD", (int)stem, name);
  BufferedFile fld = {};
  if (FSOpenBuf(volume, folder, companion, &fld, 1000, 0) == noErr) {
    char line[100];
    i32 count = 99;
    i32 err = FSReadBuf(&fld, &count, line);
    if (err == noErr || err == eofErr) {
      line[count] = 0;
      ParseGenFieldNames(line);
    }
    FSCloseBuf(&fld);
  }
  snprintf(companion, sizeof companion, "%.*s.DAT", (int)stem, name);
  if (FSOpenBuf(volume, folder, companion, dat, kDatBuffer, 0) != noErr) memset(dat, 0, sizeof *dat);
  return noErr;
}

static void NothingAtReadOnlyEnd() {}

i32 Import2(VolumeIndex volume, DirRef folder, const char* name, i32 passWanted) {
  char passName[MAX_PATH] = "";
  if (passWanted) {
    MakePassFileName(name, passName, sizeof passName);
    if (ItemExists(volume, folder, passName)) hdelete(volume, folder, passName);
  }
  double freeBytes = 0;
  i32 err = FreeBytesOnVolume(ProgramVolume(), &freeBytes, nullptr);
  if (err) {
    ReportTechError("Import2()", "FreeBytesOnVolume()", err);
    return err;
  }
  i32 size = 0;
  err = MyGetFileSize(volume, folder, name, &size);
  if (err) {
    ReportTechError("Import2()", "MyGetFileSize()", err);
    return err;
  }
  if ((double)size > freeBytes) {
    StopAlert(GetMessageString(kMsgNoDiskSpace, nullptr));
    return kFailed;
  }
  BufferedFile pass = {};
  if (passWanted) {
    err = hcreate(volume, folder, passName, kCreator, kTextType);
    if (err) {
      ReportTechError("Import2()", "hcreate()", err);
      return err;
    }
    err = FSOpenBuf(volume, folder, passName, &pass, kPassBuffer, 0);
    if (err) {
      StopAlert(GetMessageString(kMsgNoMemory, nullptr));
      return err;
    }
  }
  BufferedFile file = {};
  // The import only reads its file, which may sit on a CD or a share the
  // user may not write.
  BeginReadOnlyFiles();
  err = FSOpenBuf(volume, folder, name, &file, kImportBuffer, 0);
  EndReadOnlyFiles(NothingAtReadOnlyEnd);
  if (err) {
    StopAlertNamingFile(GetMessageString(kMsgCannotOpen, nullptr), "FSOpenBuf()");
    if (passWanted) FSCloseBuf(&pass);
    return err;
  }
  char format[kResourceStringSize], line[kResourceStringSize + MAX_PATH];
  OpenProgressDialog(GetMessageString(kMsgImportCaption, nullptr), GetMainWindow());
  GetMessageString(kMsgImportingFile, format);
  snprintf(line, sizeof line, format, name);
  SetProgressText(line, 1);
  ClearImportMapToView();
  i32 status = RunRecordLoop(volume, folder, name, &file, passWanted ? &pass : nullptr);
  CloseProgressDialog(GetMainWindow());
  FSCloseBuf(&file);
  // Reading to the file's end leaves a note of its own, and every failure
  // of the loop has been told: a later report of a failure that noted no
  // file must not name the import's.
  ForgetFailedFiles();
  // Drawing was held off while the objects came in and none of them asked
  // for its own area: the whole map shows them, and a kept picture of the
  // map goes even while the window is hidden.
  InvalidateMapWindow();
  ShellInvalidateMapImage();
  ShowImportedMap();
  RebuildLayerIDCache();
  if (passWanted) {
    err = FSCloseBuf(&pass);
    if (err) {
      StopAlert(GetMessageString(kMsgCannotClosePass, nullptr));
      return err;
    }
  }
  return status;
}

i32 ImportStoppedByUser() { return gDriver.stopped; }

i32 ImportFile(VolumeIndex volume, DirRef folder, const char* name, const char* passFile) {
  gDriver.stopped = 0;
  i32 blocked = SetDrawingBlocked(1);
  HoldVolumeAnswers();
  i32 status = Import2(volume, folder, name, passFile != nullptr);
  ReleaseVolumeAnswers();
  SetDrawingBlocked(blocked);
  return status;
}
