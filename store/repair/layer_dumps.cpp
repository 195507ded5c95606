/*
 * Reads a layer file's .LYR, .SUM and .OBJ straight from disk, dumps them as lines of text, and
 * can rebuild a layer file from the .OBJ alone. The menu entry points ask for a path, close the
 * buffered files and hand the path to the dumps, each of which finds its own input and output
 * names beside it. Within a dump a status is carried along: once it is nonzero the remaining work
 * is skipped, the failed file is noted before clean-up, and one report is made at the end. The
 * rebuild writes the summary first, then copies the .OBJ, then writes the .LYR.
 */
#include "store/repair/layer_dumps.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "geometry/world_coords.h"
#include "resources/resource.h"
#include "store/records/object_file.h"
#include "store/records/object_id.h"
#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr i32 kDumpBuffer = 10000;
constexpr u32 kTextType = FourChars('T', 'E', 'X', 'T');
constexpr u32 kTextCreator = FourChars('t', 't', 'x', 't');
// The repair tools have no Open dialog of their own and borrow Import's.
constexpr i16 kRepairFileDialog = kImportOpenTemplate;

// A file of the chosen file's folder, by folder and bare name.
struct RepairFile {
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  char name[256] = "";
};

i32 SplitPath(const char* path, RepairFile* out) {
  const char* slash = strrchr(path, '\\');
  if (!slash) return -1;
  char folder[MAX_PATH + 2];
  snprintf(folder, sizeof folder, "%.*s", (int)(slash - path + 1), path);
  snprintf(out->name, sizeof out->name, "%s", slash + 1);
  out->volume = GetPathVolume(folder);
  return GetIDFromDirectory(&out->folder, folder, 1) ? 0 : -1;
}

// The input wanted and the output file (deleted first) of one dump.
i32 DumpFiles(const char* chosen, const char* extension, const char* outputName, RepairFile* in, RepairFile* out) {
  // Only names are worked out here; an old output is deleted later, by OpenTextOutput or at the
  // start of ObjFileHelper.
  char wanted[MAX_PATH + 8];
  RepairInputName(chosen, extension, wanted);
  if (SplitPath(wanted, in) != 0) return -1;
  *out = *in;
  snprintf(out->name, sizeof out->name, "%s", outputName);
  return 0;
}

// Coordinates are stored as millionths of a degree, shifted by the offset. An x of 75500000 with
// offset 180000000 prints as -104.500000. The subtraction is done in double, so an extreme value
// from a damaged file cannot overflow. The buffer must hold 32 bytes.
void DegreesText(i32 value, i32 offset, char* out) { snprintf(out, 32, "%f", (value - (double)offset) / 1000000.0); }

void BoundsTexts(const WRect& r, char texts[4][32]) {
  DegreesText(r.xMin, 180000000, texts[0]);
  DegreesText(r.yMin, 90000000, texts[1]);
  DegreesText(r.xMax, 180000000, texts[2]);
  DegreesText(r.yMax, 90000000, texts[3]);
}

// A new, empty text output open for writing.
i32 OpenTextOutput(const RepairFile& f, BufferedFile* out) {
  // Deleting first makes sure nothing of an older, longer output survives. Recovred.SUM is opened
  // through here as well, so it too is created with the text type and creator.
  if (ItemExists(f.volume, f.folder, f.name)) hdelete(f.volume, f.folder, f.name);
  i32 status = hcreate(f.volume, f.folder, f.name, kTextCreator, kTextType);
  if (status == 0) status = FSOpenBuf(f.volume, f.folder, f.name, out, kDumpBuffer, 1);
  return status;
}

// The terminating zero is not written; the line must bring its own line end.
i32 WriteLine(BufferedFile* out, const char* line) {
  i32 count = (i32)strlen(line);
  return FSWriteBuf(out, &count, line);
}

// Indexed by the stored type byte, so the order of the names must follow the type numbers. A byte
// above 8, as a damaged record may hold, gives an empty name instead of a read past the table.
const char* TypeName(u8 type) {
  static const char* const kNames[] = {"",        "RECT", "CIRCLE",  "POINT", "POLYLINE",
                                       "POLYGON", "TEXT", "PICTURE", "ALIAS"};
  return type <= 8 ? kNames[type] : "";
}

// Says nothing on success or cancel, so callers can call it unconditionally at their end. Lack of
// memory has its own wording.
void ReportDumpFailure(const char* caller, i32 status, const FailedFile* file = nullptr) {
  if (status == memFullErr) {
    StopAlert("Not enough memory available to complete operation in ObjFileHelper().");
  } else if (status != 0 && status != kRepairCancelled) {
    // The report's own words, then the file that failed and why.
    char text[kTechErrorTextSize + kFailedFileTextSize];
    FormatTechError(caller, "A subroutine", status, text, kTechErrorTextSize);
    if (file) AppendFailedFileLines(*file, text, sizeof text);
    // The list is emptied once it has been used, so that a later report does not name this
    // failure's file.
    ForgetFailedFiles();
    StopAlert(text);
  }
}

// The position breaks ties between equal IDs, which puts the copy furthest on in the file last in
// its run; MarkOlderCopiesDeleted relies on that.
bool ByIDThenPosition(const SummaryRecord& a, const SummaryRecord& b) {
  if (a.id.word0 != b.id.word0) return (int32_t)a.id.word0 < (int32_t)b.id.word0;
  if (a.id.word1 != b.id.word1) return (int32_t)a.id.word1 < (int32_t)b.id.word1;
  return SummaryRecordPosition(a) < SummaryRecordPosition(b);
}

bool ByPosition(const SummaryRecord& a, const SummaryRecord& b) {
  return SummaryRecordPosition(a) < SummaryRecordPosition(b);
}

// Of every run of records of one ObjectID only the last (newest) stays live.
void MarkOlderCopiesDeleted(SummaryRecord* recs, i32 n) {
  if (n <= 1) return;
  std::sort(recs, recs + n, ByIDThenPosition);
  // Compares neighbours by ID alone, so marking one record does not disturb the next comparison.
  // Three copies at 100, 500 and 900 become -101, -501 and 900. The complement is used because it
  // also makes position 0 negative (-1), which a minus sign could not.
  for (i32 i = 0; i + 1 < n; ++i)
    if (recs[i].id.word0 == recs[i + 1].id.word0 && recs[i].id.word1 == recs[i + 1].id.word1)
      recs[i].position = ~recs[i].position;
  // Puts the records back in order of position, since the first sort grouped them by ID and the
  // summary is written in this order.
  std::sort(recs, recs + n, ByPosition);
}

// The .SUM's records, and the .LYR image of their live, placed objects.
i32 WriteRebuiltSummary(BufferedFile* sum, const SummaryRecord* recs, i32 n, uint8_t* lyrBytes) {
  WRect bounds = EmptyWRect;
  i32 count = 0;
  uint8_t bytes[kSummaryRecordSize];
  for (i32 i = 0; i < n; ++i) {
    SummaryRecordToDisk(recs[i], bytes);
    // Set anew for each record because FSWriteBuf takes the count by pointer.
    i32 size = kSummaryRecordSize;
    i32 status = FSWriteBuf(sum, &size, bytes);
    if (status != 0) return status;
    // Such records are still written to the .SUM but do not enter the layer file's count or
    // bounds. Aliases drop out here because the walk gave them ZeroWRect.
    if (recs[i].position < 0 || EqualWRects(recs[i].rect, ZeroWRect)) continue;
    // The first counted rect replaces the starting value and later ones widen it. With no counted
    // object the bounds stay EmptyWRect.
    bounds = count == 0 ? recs[i].rect : UnionWRect(bounds, recs[i].rect);
    ++count;
  }
  LayerFileImage image = {};
  snprintf(image.name, sizeof image.name, "recovered");
  image.bounds = bounds;
  image.objectCount = count;
  LayerFileImageToDisk(image, lyrBytes);
  return 0;
}

// The .LYR names the other two: written last, so that no failure before
// it leaves a layer file for a map to load.
i32 WriteRebuiltLayerFile(const RepairFile& lyr, const uint8_t* lyrBytes) {
  FileContents contents;
  contents.volume = lyr.volume;
  contents.folder = lyr.folder;
  contents.name = lyr.name;
  contents.creator = kVeldranCreator;
  contents.type = kLayerFileType;
  contents.buffer = lyrBytes;
  contents.count = kLayerFileImageSize;
  return WriteFileContents(contents);
}

// The file and the system's reason of the failure that stopped a dump,
// kept before any clean-up notes failures of its own.
struct DumpFailure {
  bool named = false;
  FailedFile file;
};

void TakeDumpFailure(DumpFailure* failure) {
  // The first file found is kept: a later call, made after closing or copying, cannot replace the
  // cause with a consequence.
  if (failure->named) return;
  failure->named = FindNewestFailedFile(&failure->file) != 0;
}

}  // namespace

void RepairInputName(const char* chosen, const char* extension, char* out) {
  size_t len = strlen(chosen);
  snprintf(out, MAX_PATH + 8, "%s", chosen);
  // For ROADS.SUM and .OBJ the length is 9, the dot is at 5, and the extension is written over
  // from there, giving ROADS.OBJ. A name without a dot in that place is passed on unchanged. The
  // buffer must hold MAX_PATH + 8 bytes.
  if (len > 4 && chosen[len - 4] == '.') snprintf(out + len - 4, 8, "%s", extension);
}

i32 ChooseRepairFile(char* path) {
  const OSType types[4] = {kTextType, FourChars('.', 'L', 'Y', 'R'), FourChars('.', 'S', 'U', 'M'),
                           FourChars('.', 'O', 'B', 'J')};
  SFReply reply = {};
  Point where = GetDialogWhere(kRepairFileDialog);
  StandardFileRequest request;
  request.where = &where;
  request.numTypes = 4;
  request.typeList = types;
  request.templateNumber = kRepairFileDialog;
  SFPGetFile(request, &reply);
  if (!reply.good) return kRepairCancelled;
  // The reply's name is a Pascal string: its first byte is the length and the text starts at index
  // 1. A length byte is at most 255, so text and zero fit the 256 bytes.
  snprintf(path, 256, "%.*s", (int)reply.fName[0], (const char*)reply.fName + 1);
  return 0;
}

i32 LayerFilesToText() {
  char path[256];
  if (ChooseRepairFile(path) != 0) return kRepairCancelled;
  CloseBufferedFiles();  // a layer file of a map in use is read on its own
  // The results of the first two dumps are not looked at: each reports its own failure, and the
  // next one runs all the same. The status returned is that of the .OBJ dump.
  LyrFileToText(path);
  SumFileToText(path);
  return ObjFileHelper(path, 1, 0);
}

i32 ObjFileToNewLayer() {
  char path[256];
  if (ChooseRepairFile(path) != 0) return kRepairCancelled;
  CloseBufferedFiles();
  return ObjFileHelper(path, 0, 1);
}

i32 LyrFileToText(const char* chosen) {
  RepairFile in, out;
  // A missing input ends the dump before its output is touched, so an earlier Lyr.TXT stays.
  // ObjFileHelper differs: it deletes its old outputs before it looks for the input.
  if (DumpFiles(chosen, ".LYR", "Lyr.TXT", &in, &out) != 0 || !ItemExists(in.volume, in.folder, in.name)) return 0;
  uint8_t bytes[kLayerFileImageSize];
  i32 status = ReadFileContents(in.volume, in.folder, in.name, bytes, kLayerFileImageSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError("LyrFileToText()", status, in.volume, in.folder, in.name);
    return status;
  }
  LayerFileImage image;
  LayerFileImageFromDisk(bytes, &image);
  ForgetFailedFiles();  // a report names this step's files only
  // Zeroed so that text.ref tells at the end whether the file was ever opened.
  BufferedFile text = {};
  status = OpenTextOutput(out, &text);
  if (status == 0) {
    char b[4][32], line[512];
    BoundsTexts(image.bounds, b);
    snprintf(line, sizeof line, "%30s %10ld %12s %12s %12s %12s\r\n", image.name, (long)image.objectCount, b[0], b[1],
             b[2], b[3]);
    status = WriteLine(&text, line);
  }
  DumpFailure failure;
  // Must come before the close below, which could note a failure of its own as the newest.
  if (status != 0) TakeDumpFailure(&failure);
  if (text.ref) FSCloseBuf(&text);
  ReportDumpFailure("LyrFileToText()", status, failure.named ? &failure.file : nullptr);
  return status;
}

i32 SumFileToText(const char* chosen) {
  RepairFile in, out;
  if (DumpFiles(chosen, ".SUM", "Sum.TXT", &in, &out) != 0 || !ItemExists(in.volume, in.folder, in.name)) return 0;
  Handle whole = nullptr;
  i32 status = ReadFileContents(in.volume, in.folder, in.name, nullptr, 0, &whole);
  if (status != 0) {
    ReportReadFileContentsError("SumFileToText()", status, in.volume, in.folder, in.name);
    return status;
  }
  ForgetFailedFiles();  // a report names this step's files only
  BufferedFile text = {};
  status = OpenTextOutput(out, &text);
  // The division drops a tail shorter than one record, so a .SUM that was cut short is still
  // dumped as far as its last whole record.
  const i32 n = GetHandleSize(whole) / kSummaryRecordSize;
  for (i32 i = 0; status == 0 && i < n; ++i) {
    SummaryRecord rec;
    SummaryRecordFromDisk((const uint8_t*)*whole + i * kSummaryRecordSize, &rec);
    // key is one byte longer than the stored key and starts zeroed, so a key that fills its field
    // still ends in a zero when printed.
    char b[4][32], key[kNameKeySize + 1] = "", id[20], line[512];
    memcpy(key, rec.nameKey, kNameKeySize);
    BoundsTexts(rec.rect, b);
    // The position is printed as stored, so a deleted object's line shows a negative number.
    snprintf(line, sizeof line, "%10ld %6s %20s %12s %12s %12s %12s\r\n", (long)rec.position, key,
             ObjectIDToText(rec.id, id), b[0], b[1], b[2], b[3]);
    status = WriteLine(&text, line);
  }
  DumpFailure failure;
  if (status != 0) TakeDumpFailure(&failure);
  if (text.ref) FSCloseBuf(&text);
  DisposeHandle(whole);
  ReportDumpFailure("SumFileToText()", status, failure.named ? &failure.file : nullptr);
  return status;
}

// One walk through the .OBJ serves both jobs, and both flags may be set: textFlag writes a line
// per record as it is met, while rebuild collects summary records in a handle and writes them
// after the walk. The walk needs no .SUM or .LYR, since each record's length word leads to the
// next.
i32 ObjFileHelper(const char* chosen, i32 textFlag, i32 rebuild) {
  RepairFile in, out, sumOut, lyrOut, objOut;
  if (DumpFiles(chosen, ".OBJ", "Obj.TXT", &in, &out) != 0) return 0;
  sumOut = lyrOut = objOut = out;
  snprintf(sumOut.name, sizeof sumOut.name, "Recovred.SUM");
  snprintf(lyrOut.name, sizeof lyrOut.name, "Recovred.LYR");
  snprintf(objOut.name, sizeof objOut.name, "Recovred.OBJ");
  // Old outputs go before the input is looked for, so after any run that gets this far the files
  // present come from that run.
  if (textFlag && ItemExists(out.volume, out.folder, out.name)) hdelete(out.volume, out.folder, out.name);
  if (rebuild) {
    for (const RepairFile* f : {&sumOut, &lyrOut, &objOut})
      if (ItemExists(f->volume, f->folder, f->name)) hdelete(f->volume, f->folder, f->name);
  }
  if (!ItemExists(in.volume, in.folder, in.name)) return 0;
  ForgetFailedFiles();  // a report names this step's files only
  BufferedFile obj = {}, text = {}, sum = {};
  Handle records = nullptr;
  i32 n = 0;
  i32 status = FSOpenBuf(in.volume, in.folder, in.name, &obj, kDumpBuffer, 1);
  if (status == 0 && textFlag) status = OpenTextOutput(out, &text);
  if (status == 0 && rebuild) {
    status = OpenTextOutput(sumOut, &sum);
    records = MyNewHandle(0);
    if (status == 0 && !records) status = memFullErr;
  }
  const i32 fileLength = obj.fileLength;
  // The record from which on the .OBJ holds no whole object (a file cut
  // short, a length word running past its end): -1 when every one is whole.
  i32 cutAt = -1;
  for (i32 position = 0; status == 0 && position < fileLength - 1;) {
    i32 length = 0;
    u8 type = 0;
    ObjectID id = {};
    WRect rect = {};
    char fullName[kObjectFullNameSize] = "", prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
    // A rebuilt layer file names only objects that are there whole.
    if (rebuild && position + 4 > fileLength) {
      cutAt = position;
      break;
    }
    status = FSGetObjectLength(&obj, position, &length);
    // A record cannot be empty, and a length of -4 or below would keep the walk in place or send
    // it backwards for ever.
    if (status == 0 && length <= 0) status = kBadObjectLength;
    // Added in 64 bits so that a huge length word cannot wrap past the test. In a file of 1000
    // bytes, a record at 900 with length 96 ends at 1000 and is whole; with 97 it is cut. The
    // status stays 0, so the objects before it are still rebuilt.
    if (rebuild && status == 0 && (i64)position + 4 + length > fileLength) {
      cutAt = position;
      break;
    }
    if (status == 0) status = FSGetObjectType(&obj, position, &type);
    if (status == 0) status = FSGetObjectID(&obj, position, &id);
    if (status == 0) status = FSGetObjectWorldRect(&obj, position, &rect);
    if (status == 0) status = FSGetObjectFullName(&obj, position, fullName);
    if (status == 0) status = FSGetObjectName(&obj, position, prefix, name, nullptr);
    if (status != 0) break;
    if (rebuild) {
      // Resizing may move the block, so the record's address is taken from the handle afterwards,
      // and n goes up only once the room is there.
      MySetHandleSize(records, (n + 1) * (i32)sizeof(SummaryRecord));
      if (MemError() != 0) {
        status = memFullErr;
        break;
      }
      SummaryRecord* rec = (SummaryRecord*)*records + n++;
      *rec = {};
      rec->position = position;
      // The zero rect keeps aliases out of the count and bounds in WriteRebuiltSummary; for an
      // alias the record's rect field holds its target's ID, not bounds.
      rec->rect = type == kObjectAlias ? ZeroWRect : rect;
      rec->id = id;
      // The name key is the name proper's, as every summary writer makes it.
      MakeNameKey(name, rec->nameKey);
    }
    if (textFlag) {
      char b[4][32], idText[20], line[600];
      BoundsTexts(rect, b);
      snprintf(line, sizeof line, "%10ld %-40s %20s %6ld %10s %12s %12s %12s %12s\r\n", (long)position, fullName,
               ObjectIDToText(id, idText), (long)length, TypeName(type), b[0], b[1], b[2], b[3]);
      status = WriteLine(&text, line);
    }
    // The length word leaves out its own 4 bytes: from position 900 with length 96 the next record
    // is at 1000.
    position += length + 4;
  }
  DumpFailure failure;
  if (status != 0) TakeDumpFailure(&failure);
  uint8_t lyrBytes[kLayerFileImageSize];
  if (status == 0 && rebuild) {
    // Needs the finished list: which copy of an object is the newest is known only when the whole
    // .OBJ has been walked.
    MarkOlderCopiesDeleted((SummaryRecord*)*records, n);
    status = WriteRebuiltSummary(&sum, (SummaryRecord*)*records, n, lyrBytes);
    if (status != 0) TakeDumpFailure(&failure);
  }
  if (obj.ref) FSCloseBuf(&obj);
  if (text.ref) {
    i32 closing = FSCloseBuf(&text);
    // A failed close becomes the status only when nothing failed earlier, so the report keeps the
    // first cause.
    if (status == 0) status = closing;
    if (status != 0) TakeDumpFailure(&failure);
  }
  if (sum.ref) {
    // The summary's last records reach the disk only as it closes.
    i32 closing = FSCloseBuf(&sum);
    if (status == 0) status = closing;
    if (status != 0) TakeDumpFailure(&failure);
  }
  if (records) DisposeHandle(records);
  if (status == 0 && rebuild) {
    // The whole .OBJ is copied, so the positions noted during the walk hold in the copy. Bytes
    // from a cut record onward are copied too, but no summary record points at them.
    status = CopyFile(in.volume, in.folder, in.name, objOut.volume, objOut.folder, objOut.name);
    if (status == 0) status = WriteRebuiltLayerFile(lyrOut, lyrBytes);
    if (status != 0) TakeDumpFailure(&failure);
  }
  if (status != 0 && rebuild) {
    // No half layer file: an empty Recovred.SUM, as after a failed walk.
    for (const RepairFile* f : {&lyrOut, &objOut})
      if (ItemExists(f->volume, f->folder, f->name)) hdelete(f->volume, f->folder, f->name);
    // The summary was already closed above, so it can be deleted and created again as an empty
    // file.
    if (ItemExists(sumOut.volume, sumOut.folder, sumOut.name)) {
      hdelete(sumOut.volume, sumOut.folder, sumOut.name);
      hcreate(sumOut.volume, sumOut.folder, sumOut.name, kTextCreator, kTextType);
    }
  }
  ReportDumpFailure("ObjFileToText()", status, failure.named ? &failure.file : nullptr);
  // A cut file is not a failure: the rebuild is complete for the n records before the cut, and the
  // user is told where it ended.
  if (status == 0 && cutAt >= 0) {
    char text[512];
    snprintf(text, sizeof text,
             "The object record at byte %ld of %s runs past the end of the file. 1 object was dropped: "
             "the rebuilt layer file holds the %ld whole objects before it.",
             (long)cutAt, in.name, (long)n);
    CautionAlert(text);
  }
  return status;
}
