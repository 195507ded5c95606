#include "partners/commands/show_command.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/myod_command.h"
#include "partners/commands/object_lines.h"
#include "partners/commands/partner_paths.h"
#include "partners/commands/reply_list.h"
#include "partners/friend_files.h"
#include "partners/friend_list.h"
#include "partners/greetings.h"
#include "partners/message_text.h"
#include "render/draw_state.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "store/edits/object_find.h"
#include "store/records/summary_record.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kShowCaller = "HandleSHOW()";

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kShowRecordCaller = "ShowOneSummaryRecord()";
const i32 kDefaultCutoff = 4000, kDefaultFromMemory = 1, kDefaultWriteList = 0;
ShowSettings gSettingsSeen = {&kDefaultCutoff, &kDefaultFromMemory, &kDefaultWriteList};

const u32 kTextCreator = ('t' << 24) | ('t' << 16) | ('x' << 8) | 't';
const u32 kTextFileType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';
const i32 kRGBLineLength = 27;
const i32 kSlotReserve = 30000;
// When the run walk pays: lines in all, lines on known layer files, and
// entries in one run.
const size_t kRunWalkFewestLines = 9;
const i32 kRunWalkLeast = 100;
const i32 kRunWalkShortest = 5;

// A list line as the walks look it up: sorted by ID within its layer file.
// The single walk leaves map and layer unset.
struct ShowEntry {
  char id[17];
  i32 mapID, layerID;
  i32 found;
  const std::string* line;
};

struct ShowRun {
  std::vector<std::string> lines;  // without their CR
  char options[320];
  i16 zoom, select;
  i32 rgb, control, writeList;
  i32 shown;
  char missingMap[48];
  std::vector<ShowEntry> entries;
  std::vector<const std::string*> unparsed;
  std::vector<ObjectRef> walkFound;  // by the walk going on, to be queued
  // The layer file a walk goes over, and its entries.
  ShowEntry* walk;
  i32 walkCount;
  i32 mapID, layerID;
  BufferedFile tdo;
  i32 toFile, slot;
  i32 status;
  i32 walkFailed;
  i32 notFoundFailed;  // the failure of a NotFound.TXT line, 0 while none
};

i32 Setting(const i32* value, i32 fallback) { return value ? *value : fallback; }

// 0, or the failure reported naming the file.
i32 ProgramFolderFile(const char* name, const std::string& text) {
  FileContents contents;
  contents.volume = ProgramVolume();
  contents.folder = ProgramFolder();
  contents.name = name;
  contents.creator = kTextCreator;
  contents.type = kTextFileType;
  contents.buffer = text.data();
  contents.count = (i32)text.size();
  i32 status = WriteFileContents(contents);
  if (status != 0) {
    SetUseAlertBox(1);  // each file in a box of its own: the message bar's next line would hide it
    ReportTechError(kShowCaller, "WriteFileContents()", status);
  }
  return status;
}

// A line of NotFound.TXT that cannot be written is told once; the request
// then fails with that status, for the partner would trust a short list.
void NoteNotFound(ShowRun& run, const std::string& line) {
  if (!run.writeList || run.notFoundFailed) return;
  i32 at = 0;
  std::string text = line + "\r\n";
  FileContents file;
  file.volume = ProgramVolume();
  file.folder = ProgramFolder();
  file.name = "NotFound.TXT";
  file.creator = kTextCreator;
  file.type = kTextFileType;
  file.buffer = text.data();
  file.count = (i32)text.size();
  i32 status = AppendFileContents(file, &at);
  if (status == 0) return;
  ReportTechError(kShowCaller, "AppendFileContents()", status);
  run.notFoundFailed = status;
}

// Lines end with CR alone; a last line is ended, a doubled last CR dropped.
void SplitLines(std::string text, std::vector<std::string>* lines) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  if (text.empty() || text.back() != '\r') text += '\r';
  if (text.size() >= 2 && text[text.size() - 2] == '\r') text.pop_back();
  size_t start = 0;
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', start)) {
    lines->push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

i32 CompareObjectIDs(const char* a, const char* b) { return memcmp(a, b, 16); }

// Summary IDs read as upper-case text; a partner's lower-case digits name
// the same objects, as they do line by line.
void UpperCaseID(char id[17]) {
  for (i32 i = 0; i < 16 && id[i]; i++) id[i] = (char)toupper((unsigned char)id[i]);
}

i32 CompareShowEntries(const ShowEntry& a, const ShowEntry& b) {
  if (a.mapID != b.mapID) return a.mapID < b.mapID ? -1 : 1;
  if (a.layerID != b.layerID) return a.layerID < b.layerID ? -1 : 1;
  return CompareObjectIDs(a.id, b.id);
}

// The walked entries that carry the ID: the first and their count.
ShowEntry* FindSortedID(const ShowRun& run, const char* id, i32* count) {
  ShowEntry* first = run.walk;
  ShowEntry* end = run.walk + run.walkCount;
  first = std::lower_bound(first, end, id,
                           [](const ShowEntry& e, const char* key) { return CompareObjectIDs(e.id, key) < 0; });
  ShowEntry* last = first;
  while (last < end && CompareObjectIDs(last->id, id) == 0) last++;
  *count = (i32)(last - first);
  return first;
}

void CodeOfLine(const ShowRun& run, const std::string* line, char code[5]) {
  if (!line) {
    memcpy(code, "00000", 5);
  } else if (run.rgb) {
    auto value = [&](i32 at) { return (u8)std::min(255, atoi(line->substr(at, 3).c_str())); };
    MakeRGBDrawCode(code, (*line)[17], value(18), value(21), value(24));
  } else {
    memcpy(code, "XXXXX", 5);
  }
}

i32 AppendToSlot(const LayerControlSlot& slot, const SummaryRecord& rec, const char code[5]) {
  i32 n = GetHandleSize(slot.ids);
  MySetHandleSize(slot.ids, n + 8);
  if (MemError() != 0) {
    ReportTechError(kShowRecordCaller, "MySetHandleSize()", memFullErr);
    return memFullErr;
  }
  memcpy(*slot.ids + n, &rec.id, 8);
  if (!slot.entries) return 0;
  n = GetHandleSize(slot.entries);
  MySetHandleSize(slot.entries, n + kLayerControlEntrySize);
  if (MemError() != 0) {
    ReportTechError(kShowRecordCaller, "MySetHandleSize()", memFullErr);
    return memFullErr;
  }
  u8* e = (u8*)*slot.entries + n;
  memcpy(e, &rec.position, 4);
  memcpy(e + 4, &rec.rect, 16);
  memcpy(e + 20, code, 5);
  e[25] = 0;
  return 0;
}

i32 ShowOneSummaryRecord(const SummaryRecord& rec, i32, void* data) {
  ShowRun* run = (ShowRun*)data;
  if (IsSummaryRecordDeleted(rec)) return 0;
  // The drawing visits no aliases, so they get no code either.
  bool alias = EqualWRects(rec.rect, ZeroWRect);
  char idText[17];
  ObjectIDToText(rec.id, idText);
  i32 count = 0;
  ShowEntry* found = FindSortedID(*run, idText, &count);
  for (i32 i = 0; i < count; i++) found[i].found = 1;
  const std::string* line = count ? found->line : nullptr;
  char code[5];
  CodeOfLine(*run, line, code);
  if (run->control && !alias) {
    if (run->toFile) {
      i32 five = 5;
      i32 status = FSWriteBuf(&run->tdo, &five, code);
      if (status != 0) return run->status = status;
    } else if (line) {
      i32 status = AppendToSlot(LayerControlSlots[run->slot], rec, code);
      if (status != 0) return run->status = status;
    }
  }
  if (!line) return 0;
  ObjectRef ref;
  MakeObjectRef(&ref, run->mapID, run->layerID, rec.position);
  run->walkFound.push_back(ref);
  run->shown += count;
  return 0;
}

// The objects one walk found go to the queue in one piece, in summary
// order: growing the queue object by object copies it each time.
i32 QueueWalkFound(ShowRun* run) {
  i32 n = (i32)run->walkFound.size();
  if (n == 0) return 0;
  Handle list = MyNewHandle(n * kObjectRefSize);
  if (!list) {
    ReportTechError(kShowRecordCaller, "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  memcpy(*list, run->walkFound.data(), (size_t)n * kObjectRefSize);
  run->walkFound.clear();
  ShowRequest show;
  show.operation = kShowAdd;
  show.list = list;
  show.selectMode = run->select;
  show.zoomMode = run->zoom;
  i32 status = ShowOnMap(show);
  DisposeHandle(list);
  if (status != 0) ReportTechError(kShowRecordCaller, "ShowOnMap()", status);
  return status;
}

i32 FreeShowSlot() {
  for (i32 i = 0; i < kLayerControlSlotCount; i++) {
    if (LayerControlSlots[i].controlNumber == 0) return i;
  }
  return -1;
}

// Step 2 of the single walk: a memory slot when it fits, else the file.
void ChooseControlWay(ShowRun* run) {
  i32 count = (i32)run->lines.size();
  run->toFile = 1;
  run->slot = FreeShowSlot();
  if (count > Setting(gSettingsSeen.tdoCutoff, kDefaultCutoff) || run->slot < 0) return;
  Handle reserve = MyNewHandle(8 * count + kSlotReserve);
  if (!reserve) return;
  DisposeHandle(reserve);
  Handle ids = MyNewHandle(0);
  if (!ids) return;
  Handle entries = nullptr;
  if (Setting(gSettingsSeen.drawFromMemory, kDefaultFromMemory)) {
    Handle test = MyNewHandle(kLayerControlEntrySize * count);
    if (test) {
      DisposeHandle(test);
      entries = MyNewHandle(0);
    }
  }
  FillControlSlot(run->slot, ids, entries);
  run->toFile = 0;
}

// A known map need not have every layer; one without the layer holds none
// of the listed objects.
i32 HasLayerFile(i32 mapID, i32 layerID) {
  i32 mapIndex = MapIDToIndex(mapID);
  return mapIndex >= 0 && LayerIDToFileIndex(mapIndex, layerID) >= 0;
}

i32 SingleWalk(ShowRun* run) {
  // Not found, as line by line: no technical error, no control.
  if (!HasLayerFile(run->mapID, run->layerID)) return 0;
  for (const std::string& line : run->lines) {
    ShowEntry entry = {};
    memcpy(entry.id, line.data(), std::min<size_t>(16, line.size()));
    UpperCaseID(entry.id);
    entry.line = &line;
    run->entries.push_back(entry);
  }
  std::stable_sort(run->entries.begin(), run->entries.end(),
                   [](const ShowEntry& a, const ShowEntry& b) { return CompareObjectIDs(a.id, b.id) < 0; });
  run->walk = run->entries.data();
  run->walkCount = (i32)run->entries.size();
  i32 n = 0, failed = 0;
  i32 mapIndex = 0, fileIndex = 0;
  if (run->control) {
    ChooseControlWay(run);
    n = TakeControlNumber();
    failed = AllocateSpaceForFile(run->mapID, run->layerID, kSumFileType, 1024, &mapIndex, &fileIndex);
    if (failed == 0) ClearLayerFileControl(EditLayerFileAt(mapIndex, fileIndex));
    if (failed == 0 && run->toFile) {
      char path[MAX_PATH], name[32];
      VolumeIndex volume;
      DirRef friends;
      snprintf(name, sizeof name, "%ld.TDO", (long)n);
      failed = GetFriendsFolder(path, &volume, &friends);
      if (failed == 0) {
        strcat(path, name);
        DeleteFileA(path);
        failed = hcreate(volume, friends, name, kTextCreator, kTextFileType);
      }
      if (failed == 0) failed = FSOpenBuf(volume, friends, name, &run->tdo, 10000, 0);
    }
  }
  i32 status = 0;
  if (failed == 0 || !run->control) {
    status = ForEachSummaryRecordAll(run->mapID, run->layerID, ShowOneSummaryRecord, run, nullptr, nullptr);
    if (status == 0) status = run->status;
    if (status == 0) status = QueueWalkFound(run);
  }
  if (run->control && run->toFile && run->tdo.ref) FSCloseBuf(&run->tdo);
  if (run->control) {
    if (status == 0 && failed != 0) {
      ReportTechError(kShowCaller, "makeTDOFile", failed);
      status = failed;
    }
    mapIndex = MapIDToIndex(run->mapID);
    LayerFileRecord* file = EditLayerFileAt(mapIndex, LayerIDToFileIndex(mapIndex, run->layerID));
    if (status == 0) {
      if (!run->toFile) ClaimControlSlot(run->slot, -n);
      file->controlNumber = run->toFile ? n : -n;
      file->controllingPartner = FindFriendBySign(ReplySignature);
      file->controlBounds = WorldWRect;
      LayerRecord* layer = EditLayerAt(LayerIDToIndex(run->layerID));
      if (layer->showMode != 3) layer->showMode = 2;
      StoreInvalMapAndBoxes(kRedrawEverything);
    } else {
      if (!run->toFile && run->slot >= 0) FreeControlSlot(run->slot);
      if (run->toFile) {
        char path[MAX_PATH];
        if (ControlFilePath(n, "TDO", path) == 0) DeleteFileA(path);
      }
    }
  }
  return status;
}

// A failed queueing is reported as the failure it is, never counted as shown.
i32 QueueFoundObject(ShowRun* run, const ObjectRef& ref) {
  ShowRequest show;
  show.operation = kShowAdd;
  show.object = ref;
  show.selectMode = run->select;
  show.zoomMode = run->zoom;
  i32 status = ShowOnMap(show);
  if (status != 0) {
    ReportTechError(kShowCaller, "ShowOnMap()", status);
    return status;
  }
  run->shown++;
  return 0;
}

// The run walk pays when many lines name known layer files: an entry for
// each line that parses, and 1 when at least 100 of them (and a tenth of
// all lines) name a known map and layer.
i32 BuildShowEntries(ShowRun* run) {
  i32 known = 0;
  run->entries.reserve(run->lines.size());
  for (const std::string& text : run->lines) {
    ObjectLine o;
    if (ParseObjectLine(text.c_str(), &o) != 0) {
      run->unparsed.push_back(&text);
      continue;
    }
    ShowEntry entry = {};
    memcpy(entry.id, o.idText, sizeof entry.id);
    UpperCaseID(entry.id);
    entry.mapID = o.mapID;
    entry.layerID = o.layerID;
    entry.line = &text;
    if (o.mapID != -1 && o.layerID != -1) known++;
    // The alert names the last missing map of the list, in the list's order.
    if (o.mapID == -1 && o.mapText[0]) snprintf(run->missingMap, sizeof run->missingMap, "%s", o.mapText);
    run->entries.push_back(entry);
  }
  return known >= kRunWalkLeast && (size_t)known * 10 >= run->lines.size();
}

void NoteEntryNotFound(ShowRun* run, const ShowEntry& entry) {
  if (!run->writeList) return;
  ObjectLine o;
  ParseObjectLine(entry.line->c_str(), &o);
  std::string text = std::string(entry.id) + "\t" + o.layerText + "\t" + o.mapText;
  NoteNotFound(*run, text);
}

// Entries [first, end) name one known map and layer: one walk of that
// layer file's summary records finds them all.
i32 WalkOneRun(ShowRun* run, ShowEntry* first, ShowEntry* end) {
  if (HasLayerFile(first->mapID, first->layerID)) {
    run->walk = first;
    run->walkCount = (i32)(end - first);
    run->mapID = first->mapID;
    run->layerID = first->layerID;
    i32 status = ForEachSummaryRecordAll(run->mapID, run->layerID, ShowOneSummaryRecord, run, nullptr, nullptr);
    if (status == 0) status = run->status;
    if (status == 0) status = QueueWalkFound(run);
    if (status != 0) return status;
  }
  for (ShowEntry* e = first; e < end; e++) {
    if (!e->found) NoteEntryNotFound(run, *e);
  }
  return 0;
}

i32 ShowOneEntry(ShowRun* run, const ShowEntry& entry) {
  ObjectRef ref;
  i32 found = 0;
  if (entry.mapID != -1 && entry.layerID != -1) {
    i32 status = FindObjectByID(entry.id, entry.mapID, entry.layerID, &ref, &found);
    if (status != 0) return status;
  }
  if (!found) {
    NoteEntryNotFound(run, entry);
    return 0;
  }
  return QueueFoundObject(run, ref);
}

// Entries sorted by layer file: a run of more than 4 on one layer file is
// found by one walk of it, any other entry by itself.
i32 RunWalk(ShowRun* run) {
  for (const std::string* text : run->unparsed) NoteNotFound(*run, *text);
  std::stable_sort(run->entries.begin(), run->entries.end(),
                   [](const ShowEntry& a, const ShowEntry& b) { return CompareShowEntries(a, b) < 0; });
  ShowEntry* all = run->entries.data();
  ShowEntry* end = all + run->entries.size();
  for (ShowEntry* e = all; e < end;) {
    ShowEntry* last = e + 1;
    if (e->mapID != -1 && e->layerID != -1) {
      while (last < end && last->mapID == e->mapID && last->layerID == e->layerID) last++;
    }
    i32 status;
    if (last - e >= kRunWalkShortest) {
      status = WalkOneRun(run, e, last);
      e = last;
    } else {
      status = ShowOneEntry(run, *e);
      e++;
    }
    if (status != 0) return status;
  }
  return 0;
}

i32 LineByLine(ShowRun* run) {
  for (const std::string& text : run->lines) {
    ObjectLine line;
    ObjectRef ref;
    i32 found = 0;
    if (ParseObjectLine(text.c_str(), &line) == 0) {
      i32 status = FindObjectOfLine(line, run->options, &ref, &found);
      if (status != 0) return status;
    }
    if (!found) {
      NoteNotFound(*run, text);
      if (line.mapID == -1 && line.mapText[0]) snprintf(run->missingMap, sizeof run->missingMap, "%s", line.mapText);
      continue;
    }
    i32 status = QueueFoundObject(run, ref);
    if (status != 0) return status;
  }
  return 0;
}

// All lines parse, name line 1's known map and layer, and are as long as line 1.
i32 IsOneLayerFile(ShowRun* run) {
  ObjectLine first;
  if (ParseObjectLine(run->lines[0].c_str(), &first) != 0 || first.mapID == -1 || first.layerID == -1) return 0;
  for (const std::string& text : run->lines) {
    ObjectLine line;
    if (text.size() != run->lines[0].size() || ParseObjectLine(text.c_str(), &line) != 0) return 0;
    if (line.mapID != first.mapID || line.layerID != first.layerID) return 0;
  }
  run->mapID = first.mapID;
  run->layerID = first.layerID;
  return 1;
}

i32 CheckRGBList(ShowRun* run, const std::string& text) {
  ObjectLine first;
  if (run->lines.size() < 2) {
    StopAlert("LST2 param must have more than 1 line");
    return kFailed;
  }
  const std::string& second = run->lines[1];
  if (second.size() != (size_t)kRGBLineLength || second[16] != '\t') {
    StopAlert("LST2 param does not have tab char and return char where expected in second line");
    return kFailed;
  }
  size_t expected = run->lines[0].size() + 1 + (run->lines.size() - 1) * (kRGBLineLength + 1);
  if (text.size() != expected) {
    StopAlert("LST2 param does not have 28 chars for subsequent lines as expected");
    return kFailed;
  }
  for (size_t i = 1; i < run->lines.size(); i++) {
    for (i32 at = 18; at < kRGBLineLength; at++) {
      if (!isdigit((unsigned char)run->lines[i][at])) {
        StopAlert("LST2 param does not have 28 chars for subsequent lines as expected");
        return kFailed;
      }
    }
  }
  if (ParseObjectLine(run->lines[0].c_str(), &first) != 0 || first.mapID == -1 || first.layerID == -1) return kFailed;
  run->mapID = first.mapID;
  run->layerID = first.layerID;
  run->lines.erase(run->lines.begin());
  return 0;
}

// Steps 5 to 13; the status of a failed walk or lookup.
i32 ShowList(ShowRun* run, const std::string& text) {
  ShowRequest show;
  show.selectMode = run->select;
  show.zoomMode = run->zoom;
  show.operation = kShowClear;
  ShowOnMap(show);
  i32 any = HasOptionKeyword(run->options, "ANYMAP") || HasOptionKeyword(run->options, "ANYUMAP") ||
            HasOptionKeyword(run->options, "ANYLAYER");
  i32 single = 0;
  if (run->rgb) {
    if (CheckRGBList(run, text) != 0) return 1;
    single = 1;
  } else if (!any) {
    single = IsOneLayerFile(run);
  }
  i32 status;
  if (single && !run->writeList) {
    status = SingleWalk(run);
    run->walkFailed = status != 0;
  } else if (!run->control && !any && run->lines.size() >= kRunWalkFewestLines && BuildShowEntries(run)) {
    status = RunWalk(run);
  } else {
    if (run->control) {
      StopAlert(single
                    ? "Note: The CTRL parameter is being ignored because WriteLST2ToFile is set in your VARODAVA.TXT "
                      "file."
                    : "Note: The CTRL parameter is being ignored because the objects are on more than one "
                      "layer/map.");
      SetUseAlertBox(1);
    }
    status = LineByLine(run);
  }
  if (status != 0) return status;
  if (!HasOptionKeyword(run->options, "NONOTFOUNDALERT") && run->shown < (i32)run->lines.size()) {
    char format[kResourceStringSize], alert[kResourceStringSize + 64];
    if (run->missingMap[0]) {
      GetMessageString(kMapMissingMessage, format);
      // Only our own text is a format; the map text is its argument.
      snprintf(alert, sizeof alert, format, run->missingMap);
      StopAlert(alert);
    } else {
      StopAlert(GetMessageString(kMsgShownObjectsNotFound, alert));
    }
  }
  show.operation = kShowEndBatch;
  ShowOnMap(show);
  if (GetDrawSuspendCount() != 0) ShowPendingObjects();
  return 0;
}

}  // namespace

void InstallShowSettings(const ShowSettings* settings) {
  gSettingsSeen = settings ? *settings : ShowSettings{&kDefaultCutoff, &kDefaultFromMemory, &kDefaultWriteList};
}

void ShowModesFromOptions(const char* options, i32 emptyView, i16* zoom, i16* select) {
  *zoom = emptyView ? kZoomFit : kZoomShow;
  if (HasOptionKeyword(options, "YESZOOM")) *zoom = kZoomFit;
  if (HasOptionKeyword(options, "NEVERZOOM")) *zoom = kZoomCentre;
  if (HasOptionKeyword(options, "SAMEVIEW")) *zoom = kZoomNone;
  *select = kSelectLeave;
  if (HasOptionKeyword(options, "YESSELECT")) *select = kSelectReplace;
  if (HasOptionKeyword(options, "SELECT") && !HasOptionKeyword(options, "NOSELECT")) *select = kSelectReplace;
}

i32 HandleSHOW(const char* message) {
  BringMainWindowToFront();
  std::string text;
  char path[256] = "";
  if (GetIACParam(message, "FILE", path, 255, 0) == 0 && path[0]) {
    Handle file = nullptr;
    i32 status = ReadPartnerTextFileReported(kShowCaller, path, kPartnerTextFileCap, &file);
    if (status != 0) return status;
    text = *file;
    DisposeHandle(file);
  } else {
    Ptr list = nullptr;
    if (myAEGetParamInNewPtr(message, "LST2", &list, 1) != 0) return kFailed;
    text = list;
    DisposePtrBlock(list);
  }
  ShowRun* run = new ShowRun();
  run->writeList = Setting(gSettingsSeen.writeListToFile, kDefaultWriteList);
  i32 listFailed = 0;
  if (run->writeList) {
    // The objects are shown all the same; the files that could not be
    // written are told, and a NotFound.TXT that could not be emptied is
    // not added to, for its old lines would pass for this request's.
    listFailed = ProgramFolderFile("LST2.txt", text);
    run->notFoundFailed = ProgramFolderFile("NotFound.TXT", "");
  }
  SplitLines(text, &run->lines);
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  if (text.empty() || text.back() != '\r') text += '\r';
  if (text.size() >= 2 && text[text.size() - 2] == '\r') text.pop_back();
  GetIACParam(message, "OPTN", run->options, 319, 0);
  ShowModesFromOptions(run->options, EqualWRects(CurrentView, EmptyWRect), &run->zoom, &run->select);
  run->rgb = HasOptionKeyword(run->options, "RGBCONTROL");
  run->control = run->rgb || HasOptionKeyword(run->options, "CTRL");
  i32 status = ShowList(run, text);
  if (status == 0) status = run->notFoundFailed ? run->notFoundFailed : listFailed;
  i32 update = HasOptionKeyword(run->options, "UPDATE") && !run->walkFailed;
  delete run;
  if (update) return HandleMYOD(message);
  return status == 1 ? kFailed : status;
}
