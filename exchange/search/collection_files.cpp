/*
 * Saves the search collection as text and loads it back, either by collecting the objects the file
 * names or by intersecting them with the current rows. A row becomes one line with map name, layer
 * name, object ID, flags and position. A load parses the text with QSCReader; collecting then
 * looks the IDs up in groups by map and layer and builds the rows afresh, while intersecting marks
 * the rows the file names and drops the rest. Lines whose map, layer or object cannot be found are
 * skipped and reported once at the end; a malformed line ends the parse.
 */
#include "exchange/search/esc_poll.h"
#include "exchange/search/collection_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/search/collection_rows.h"
#include "exchange/search/name_key_order.h"
#include "resources/message_numbers.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kExportCollectionCaller = "ExportSearchCollection()";
constexpr u32 kTextType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';
constexpr u32 kTextCreator = ('t' << 24) | ('t' << 16) | ('x' << 8) | 't';
constexpr i32 kPollBytes = 100000;  // the reader polls once per buffer's worth

// ---- The line reader: quoted strings and numbers, separated by blanks, tabs, CRs and LFs ----

struct QSCReader {
  // Holds a bare pointer into the loaded text, which must stay in place while tokens are read. A
  // stop request sets stopped but does not interrupt a token; the loops that read lines test it.
  const char* text;
  i32 length;
  i32 at = 0;
  i32 line = 1;
  i32 nextPoll = kPollBytes;
  bool stopped = false;
  bool poll = false;

  void SkipSpace() {
    while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
      // A CR LF pair counts once, at its LF; a CR on its own counts as a line end too.
      if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= length || text[at + 1] != '\n'))) ++line;
      ++at;
    }
    if (poll && at >= nextPoll) {
      nextPoll += kPollBytes;
      // Multiplied in 64 bits, as at * 100 would overflow an i32 from about 21 MB; at 150000 of
      // 600000 bytes the bar gets 25.
      if (PollProgressDialog(kQSCLoadStopAlert, (i16)(length ? (i64)at * 100 / length : 0)) == 1) stopped = true;
    }
  }
  bool AtEnd() {
    SkipSpace();
    return at >= length;
  }
  // A string token into out (cut at max characters); false for another kind.
  bool String(char* out, i32 max) {
    SkipSpace();
    if (at >= length || text[at] != '"') return false;
    ++at;
    i32 n = 0;
    // A string may not run over a line end, so a missing closing quote fails here instead of
    // swallowing the following lines. Characters beyond max are dropped but still read past, which
    // keeps the next token in step; the buffer needs max + 1 bytes.
    while (at < length && text[at] != '"' && text[at] != '\r' && text[at] != '\n') {
      if (n < max) out[n++] = text[at];
      ++at;
    }
    out[n] = 0;
    if (at >= length || text[at] != '"') return false;
    ++at;
    return true;
  }
  bool Number(long* out) {
    SkipSpace();
    i32 start = at;
    if (at < length && (text[at] == '-' || text[at] == '+')) ++at;
    while (at < length && std::isdigit((unsigned char)text[at])) ++at;
    // No characters, or a sign with no digit after it, is not a number, and at goes back to the
    // token's start. So -5 is read and a lone - is refused.
    if (at == start || (at == start + 1 && !std::isdigit((unsigned char)text[start]))) {
      at = start;
      return false;
    }
    *out = std::strtol(std::string(text + start, text + at).c_str(), nullptr, 10);
    return true;
  }
};

struct QSCLine {
  char map[kQSCMapNameMax + 1];
  char layer[kQSCLayerNameMax + 1];
  char id[kQSCIDTextMax + 1];
  long flags, position;
};

// A malformed line ends the load, so its report is always a box: an earlier
// alert of the same dialog session would otherwise send it to the message
// bar, which the load's closing sort then clears.
void ShowImportError(bool wantString, i32 line) {
  char expected[kResourceStringSize], kind[kResourceStringSize], frame[kResourceStringSize];
  char inner[2 * kResourceStringSize], text[3 * kResourceStringSize];
  GetMessageString(kMsgExpectedType, expected);
  GetMessageString(wantString ? kMsgKindString : kMsgKindNumber, kind);
  GetMessageString(kMsgImportWrapper, frame);
  std::snprintf(inner, sizeof inner, "%s%s", expected, kind);
  std::snprintf(text, sizeof text, frame, inner, (long)line);
  SetUseAlertBox(1);
  StopAlert(text);
}

// One line; 1 read, 0 end of file, -1 malformed (alert shown) or stopped.
i32 ReadLine(QSCReader* r, QSCLine* out) {
  // Reads five tokens, not a physical line: blank lines between entries are passed over, and
  // running out of text counts as the end only before the first token; after it the entry is
  // malformed.
  if (r->AtEnd()) return 0;
  // The line named is the one the reader stands on at the bad token, as the
  // text import counts it: a line cut short is reported where the next begins.
  bool ok = r->String(out->map, kQSCMapNameMax) && r->String(out->layer, kQSCLayerNameMax) &&
            r->String(out->id, kQSCIDTextMax);
  if (!ok) {
    ShowImportError(true, r->line);
    return -1;
  }
  if (!r->Number(&out->flags) || !r->Number(&out->position)) {
    ShowImportError(false, r->line);
    return -1;
  }
  // Names from another system's character set, and the typographic
  // apostrophe of "User's Map", read as this system's names in every mode.
  FixUserMapApostrophe(out->map);
  ConvertMacTextIfNeeded(out->map, kQSCMapNameMax);
  ConvertMacTextIfNeeded(out->layer, kQSCLayerNameMax);
  return 1;
}

// The first word of an ID text: 1 to 16 hexadecimal digits, else not an ID.
bool ParseIDText(const char* text, ObjectID* id) {
  // The check stops at the first blank, so 1A2B followed by a blank and other text passes, while
  // an empty text, 1G or 17 digits are refused before the conversion.
  i32 n = 0;
  while (text[n] && text[n] != ' ') {
    if (!std::isxdigit((unsigned char)text[n])) return false;
    ++n;
  }
  if (n == 0 || n > 16) return false;
  id->word0 = id->word1 = 0;
  TextToObjectID(text, id);
  return true;
}

struct WantedID {
  i32 mapID, layerID;
  ObjectID id;
  i32 found, position;
};

// Orders by map, then layer, then ID, so the lines of one layer file lie together and equal IDs
// are neighbours. The sort and the lower_bound in MarkFoundInBlock must share this order, in which
// the ID words compare as signed numbers.
bool WantedLess(const WantedID& a, const WantedID& b) {
  if (a.mapID != b.mapID) return a.mapID < b.mapID;
  if (a.layerID != b.layerID) return a.layerID < b.layerID;
  if ((i32)a.id.word0 != (i32)b.id.word0) return (i32)a.id.word0 < (i32)b.id.word0;
  return (i32)a.id.word1 < (i32)b.id.word1;
}

struct BlockWalk {
  WantedID* first;
  WantedID* last;
};

i32 MarkFoundInBlock(const SummaryRecord& rec, i32, void* data) {
  BlockWalk& b = *(BlockWalk*)data;
  if (rec.position < 0) return 0;
  WantedID probe = *b.first;
  probe.id = rec.id;
  WantedID* hit = std::lower_bound(b.first, b.last, probe, &WantedLess);
  // The same ID may stand on several lines, so each equal entry is filled in; one already found
  // keeps its first position.
  for (; hit != b.last && EqualObjectIDs(hit->id, rec.id); ++hit)
    if (!hit->found) {
      hit->found = 1;
      hit->position = rec.position;
    }
  return 0;
}

i32 ResolveWantedIDs(std::vector<WantedID>* wanted) {
  for (WantedID& w : *wanted) w.found = 0;
  std::sort(wanted->begin(), wanted->end(), &WantedLess);
  for (size_t i = 0; i < wanted->size();) {
    size_t j = i;
    while (j < wanted->size() && (*wanted)[j].mapID == (*wanted)[i].mapID &&
           (*wanted)[j].layerID == (*wanted)[i].layerID)
      ++j;
    // More than four IDs in one layer share a single walk over its summary records; four or fewer
    // are looked up one by one. Seven lines for one layer and two for another cost one walk and
    // two lookups.
    if (j - i > 4) {
      BlockWalk b = {wanted->data() + i, wanted->data() + j};
      i32 status =
          ForEachSummaryRecordAll((*wanted)[i].mapID, (*wanted)[i].layerID, &MarkFoundInBlock, &b, nullptr, nullptr);
      if (status != 0) return status;
    } else {
      for (size_t k = i; k < j; ++k) {
        WantedID& w = (*wanted)[k];
        char text[20];
        ObjectRef ref;
        i32 found = 0;
        i32 status = FindObjectByID(ObjectIDToText(w.id, text), w.mapID, w.layerID, &ref, &found);
        if (status != 0) return status;
        if (found && ref.mapID == w.mapID && ref.layerID == w.layerID) {
          w.found = 1;
          w.position = ref.position;
        }
      }
    }
    i = j;
  }
  return 0;
}

// The map and layer a line names, with the layer file of one in the other.
bool FindLineLayerFile(const QSCLine& l, i32* mapID, i32* layerID) {
  i32 li = LayerNameToIndex(l.layer), mi = MapNameToIndex(l.map);
  if (li < 0 || mi < 0 || LayerIDToFileIndex(mi, LayerAt(li)->layerID) < 0) return false;
  *mapID = MapAt(mi)->mapID;
  *layerID = LayerAt(li)->layerID;
  return true;
}

i32 AddFoundObjects(const std::vector<WantedID>& wanted, bool* allFound) {
  BeginCollectingObjects();
  i32 status = 0;
  for (const WantedID& w : wanted) {
    if (!w.found) {
      *allFound = false;
      continue;
    }
    i32 mi = MapIDToIndex(w.mapID);
    if (mi < 0) {
      StopAlert("mapIndex error in ImportSearchCollection");
      continue;
    }
    if (LayerIDToFileIndex(mi, w.layerID) < 0) {
      StopAlert("fileIndex errror in ImportSearchCollection");
      continue;
    }
    i32 ami, afi;
    status = AllocateSpaceForFile(w.mapID, w.layerID, kObjFileType, 1024, &ami, &afi);
    u8 type = 0, aliases = 0;
    char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
    if (status == 0) status = FSGetObjectType(CurrentObjFile(), w.position, &type);
    if (status == 0) status = FSGetObjectAliasCount(CurrentObjFile(), w.position, &aliases);
    if (status == 0) status = FSGetObjectName(CurrentObjFile(), w.position, prefix, name, nullptr);
    // Leaves by break, not return, so that EndCollectingObjects still matches the Begin above.
    if (status != 0) break;
    char key[4];
    MakeNameKey(name, (uint8_t*)key);
    // The flags are worked out from the object as it is now, not taken from the file's line.
    i16 flags = (type == kObjectAlias ? kCollectedAliasRow : 0) | (aliases ? kCollectedHasAliases : 0);
    if (!AddCollectedObject(w.mapID, w.layerID, w.position, key, flags)) {
      status = -1;
      break;
    }
  }
  EndCollectingObjects();
  return status;
}

i32 ReadLinesToIDs(QSCReader* r, std::vector<WantedID>* wanted, bool* allFound) {
  QSCLine l;
  u32 polls = 0;
  for (;;) {
    if (EscPolled(&polls)) r->stopped = true;
    // A stop or the end of the text returns 0 and a malformed line -1; the entries gathered before
    // it stay in wanted and are still looked up by the caller.
    if (r->stopped) return 0;
    i32 got = ReadLine(r, &l);
    if (got <= 0) return got;
    i32 mapID, layerID;
    ObjectID id;
    if (!FindLineLayerFile(l, &mapID, &layerID) || !ParseIDText(l.id, &id)) {
      *allFound = false;
      continue;
    }
    wanted->push_back(WantedID{mapID, layerID, id, 0, 0});
  }
}

i32 MarkRowsInFile(QSCReader* r, bool* allFound) {
  QSCLine l;
  for (;;) {
    if (r->stopped) return 0;
    i32 got = ReadLine(r, &l);
    if (got <= 0) return got;
    i32 mapID, layerID, position = (i32)l.position;
    if (!FindLineLayerFile(l, &mapID, &layerID)) {
      *allFound = false;
      continue;
    }
    // An ID takes precedence over the position the line gives, which is used only when the ID is
    // empty.
    if (l.id[0]) {
      ObjectID id;
      ObjectRef ref;
      i32 found = 0;
      if (!ParseIDText(l.id, &id) || FindObjectByID(l.id, mapID, layerID, &ref, &found) != 0 || !found) {
        *allFound = false;
        continue;
      }
      position = ref.position;
    }
    i32 row = FindCollectedObject(mapID, layerID, position);
    // Rows are only marked here, so their numbers hold until KeepMarkedRows removes the others in
    // one go; an object that is not in the collection is passed over without a notice.
    if (row >= 0) EditCollectionRows()[row].flags |= kCollectionFlagInFile;
  }
}

void KeepMarkedRows() {
  i32 n = CountCollectedObjects(), kept = 0;
  CollectionEntry* rows = n ? EditCollectionRows() : nullptr;
  // Closes up in place and keeps the order: kept is at most i, so a row is overwritten only after
  // it was examined. With rows 0 and 2 of three marked, row 2 moves to 1 and kept ends at 2.
  for (i32 i = 0; i < n; ++i)
    if (rows[i].flags & kCollectionFlagInFile) rows[kept++] = rows[i];
  if (kept != n) ShrinkCollection(kept, "ImportSearchCollection()");
}

std::string ReplyPath(SFReply& reply) {
  Str255 copy;
  std::memcpy(copy, reply.fName, sizeof copy);
  return PtoCstr(copy);
}

// The load mode lives with the load that asked (data is its i32).
UINT_PTR CALLBACK LoadModeHook(HWND dialog, UINT message, WPARAM wParam, LPARAM, void* data) {
  // The radio buttons' item numbers double as the mode values, so no other control may have a
  // number between kQSCReplace and kQSCIntersect.
  i32* mode = (i32*)data;
  if (message == WM_INITDIALOG) CheckRadioButton(dialog, kQSCReplace, kQSCIntersect, *mode);
  if (message == WM_COMMAND && LOWORD(wParam) >= kQSCReplace && LOWORD(wParam) <= kQSCIntersect) {
    *mode = LOWORD(wParam);
    CheckRadioButton(dialog, kQSCReplace, kQSCIntersect, *mode);
  }
  return 0;
}

}  // namespace

i32 FormatCollectionLine(const CollectionLine& row, char* out, i32 size) {
  i32 n = std::snprintf(out, (size_t)size, "\"%s\" \"%s\" \"%s\" %hd %ld%s", row.mapName, row.layerName, row.idText,
                        row.flags, (long)row.position, "\r\n");
  // snprintf returns the length the full line would need, so a result of size or more means that
  // it was cut and is refused. A line looks like "World" "Roads" "1A2B" 0 120 and ends in CR LF.
  return n > 0 && n < size ? 0 : -1;
}

i32 WriteSearchCollectionFile(const char* path, HWND parent) {
  SetWatchCursor();
  char text[kResourceStringSize];
  OpenProgressDialog(GetMessageString(kQSCSavingMessage, text), parent);
  SetProgressText(path, 1);
  BeginReadOnlyFiles();
  // Rows in ID order, so the object records are read in file order.
  std::vector<CollectionEntry> rows;
  SortedCollectionCopy(&rows);
  // The text is gathered in memory and written in one go after the loop, so the target file is not
  // touched while objects are read.
  std::string out;
  i32 status = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (PollProgressDialog(kQSCSaveStopAlert, (i16)(i * 100 / rows.size())) == 1) {
      status = -1;
      break;
    }
    const CollectionEntry& r = rows[i];
    char mapName[64], layerName[64], idText[20], line[256];
    MapIDToName(r.mapID, mapName);
    LayerIDToName(r.layerID, layerName);
    i32 mi, fi;
    ObjectID id;
    status = AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi);
    if (status == 0) status = FSGetObjectID(CurrentObjFile(), r.position, &id);
    if (status == 0) {
      CollectionLine row;
      row.mapName = mapName;
      row.layerName = layerName;
      row.idText = ObjectIDToText(id, idText);
      row.flags = r.flags;
      row.position = r.position;
      status = FormatCollectionLine(row, line, sizeof line);
    }
    if (status != 0) break;
    out += line;
  }
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  CloseProgressDialog(parent);
  InitCursor();
  // A failed read leaves any older file as it was; a stop keeps what was written.
  if (status != 0 && status != -1) return status;
  FileContents contents;
  contents.name = path;
  contents.creator = kTextCreator;
  contents.type = kTextType;
  contents.buffer = out.data();
  contents.count = (i32)out.size();
  i32 written = WriteFileContents(contents);
  if (written != 0) {
    ReportTechError(kExportCollectionCaller, "WriteFileContents()", written);
    return written;
  }
  return status;
}

i32 ReadSearchCollectionFile(const char* path, i32 mode, HWND parent) {
  Handle data = nullptr;
  i32 status = ReadTextFileContents(0, kNoDirRef, path, nullptr, 0, &data);
  bool allFound = true;
  if (status != 0) return status;  // the collection is untouched when the file cannot be read
  if (mode == kQSCReplace) ClearSearchCollection();
  if (mode == kQSCIntersect) {
    i32 n = CountCollectedObjects();
    // Marks from an earlier intersect would otherwise keep rows that this file does not name.
    for (i32 i = 0; i < n; ++i) EditCollectionRows()[i].flags &= ~kCollectionFlagInFile;
  }
  char text[kResourceStringSize];
  OpenProgressDialog(GetMessageString(kQSCLoadingMessage, text), parent);
  SetProgressText(path, 1);
  QSCReader reader{*data, GetHandleSize(data) - 1};
  reader.poll = true;
  std::vector<WantedID> wanted;
  i32 result = mode == kQSCIntersect ? MarkRowsInFile(&reader, &allFound) : ReadLinesToIDs(&reader, &wanted, &allFound);
  CloseProgressDialog(parent);
  DisposeHandle(data);
  status = result < 0 ? -1 : 0;
  if (mode != kQSCIntersect) {
    // Runs after a malformed line or a stop too, so the objects read up to then are collected; the
    // parse failure keeps precedence in the status.
    i32 resolved = ResolveWantedIDs(&wanted);
    if (resolved == 0) resolved = AddFoundObjects(wanted, &allFound);
    if (status == 0) status = resolved;
  }
  if (!allFound) {
    StopAlert(GetMessageString(kQSCNotFoundMessage, text));
    // Switched on again after the alert, because DrawSNItem draws no row while it is off.
    SetUseAlertBox(1);
  }
  SortSearchCollection();
  // The unmarked rows go only after the whole file was read; after a stop or an error they may
  // just not have been reached.
  if (mode == kQSCIntersect && status == 0 && !reader.stopped) KeepMarkedRows();
  return status;
}

i32 ExportSearchCollection(HWND dialog) {
  SFReply reply = {};
  char name[kResourceStringSize];
  GetMessageString(kQSCDefaultNameMessage, name);
  Point where = GetDialogWhere(kQSCSaveTemplate);
  StandardFileRequest request;
  request.where = &where;
  request.typeText = "CSQ.";
  request.initialName = name;
  request.templateNumber = kQSCSaveTemplate;
  request.filterProc = &DefaultFileDialogFilter;
  SFPPutFile(request, &reply);
  if (!reply.good) return -1;
  return WriteSearchCollectionFile(ReplyPath(reply).c_str(), dialog);
}

i32 ImportSearchCollection(HWND dialog) {
  // LoadModeHook writes the chosen mode here while the file dialog runs, so it holds the user's
  // choice when the call returns; replace is the preset.
  i32 mode = kQSCReplace;
  SFReply reply = {};
  OSType types[4] = {(OSType)kTextType, (OSType)kTextType, (OSType)kTextType, kQSCType};
  Point where = GetDialogWhere(kQSCLoadTemplate);
  StandardFileRequest request;
  request.where = &where;
  request.fileFilter = &DefaultFileDialogFilter;
  request.numTypes = 1;
  request.typeList = types;
  request.dataHook = &LoadModeHook;
  request.data = &mode;
  request.templateNumber = kQSCLoadTemplate;
  request.filterProc = &DefaultFileDialogFilter;
  SFPGetFileWithData(request, &reply);
  if (!reply.good) return -1;
  return ReadSearchCollectionFile(ReplyPath(reply).c_str(), mode, dialog);
}
