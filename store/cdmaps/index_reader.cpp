/*
 * Turns the text of one index into map and layer file records. TWQ_AddCDMapsFromFile loads the
 * text into shared state, merges the neighbouring layer and group lists, has
 * ReadStandardLayerTable fill the code table, and then lets AddCDMapsFromFileAndTable read the map
 * blocks. Each map line goes to AddCDMap and its layer lines to AddStandardLayerFile, which looks
 * up their codes in the table. The steps share one cursor, so they work only in this order and for
 * one index at a time.
 */
#include "store/cdmaps/index_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/cdmaps/cdmaps_messages.h"
#include "store/cdmaps/index_format.h"
#include "store/cdmaps/layer_immigration.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/list_file_readers.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_copy.h"

// Changed only through NoteMapCountBeforeScan; the const reference below gives other code a live,
// read-only view.
static i32 gMapCountBeforeScan = 0;
const i32& MapCountBeforeScan = gMapCountBeforeScan;
void NoteMapCountBeforeScan(i32 count) { gMapCountBeforeScan = count; }

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kIndexCaller = "TWQ_AddCDMapsFromFile()";

struct StandardLayer {
  char code;
  char base[32];
  char layer[32];
};

// The index being read: its text, the cursor, its name for reports, the
// standard layer table and the locked value its maps get.
Handle gText = nullptr;
i32 gCursor = 0;
std::string gIndexName;
StandardLayer gTable[kStandardLayerMax];
i32 gTableCount = 0;
i32 gIndexMapsLockValue = 2;

// One report per refused entry; the index goes on without it.
void ReportUnsafeEntry(const char* line) {
  char format[256], text[700];
  GetMessageString(kMsgUnsafeIndexEntry, format);
  snprintf(text, sizeof text, format, gIndexName.c_str(), line);
  CautionAlert(text);
}

// With a repeated code the earliest table row wins.
const StandardLayer* FindStandardLayer(char code) {
  for (i32 i = 0; i < gTableCount; ++i)
    if (gTable[i].code == code) return &gTable[i];
  return nullptr;
}

// "X.TXT" -> "X.LNX"; a name without extension gets one.
std::string WithExtension(const char* name, const char* extension) {
  // A dot counts as the start of an extension only when no backslash follows it, so "\A.B\LIST"
  // keeps its folder and becomes "\A.B\LIST.LNX".
  std::string s = name;
  size_t dot = s.rfind('.');
  if (dot != std::string::npos && s.find('\\', dot) == std::string::npos) s.resize(dot);
  return s + extension;
}

i32 ReportIndexFailure(const char* callee, i32 code) {
  ReportTechError(kIndexCaller, callee, code);
  return code;
}

// Splits a map line into folder, code and name; -5 when it ends early.
i32 ParseMapLine(const char* line, std::string* folder, char* code, char* name) {
  // Two tabs or more make the line tab-separated, so "\NEW TOWN\", "NT" and "New Town" keep their
  // blanks. With fewer, the first two blanks end folder and code.
  i32 tabs = 0;
  for (const char* p = line; *p; ++p) tabs += *p == '\t';
  char sep = tabs >= 2 ? '\t' : ' ';
  const char* folderEnd = strchr(line, sep);
  if (!folderEnd) return -5;
  folder->assign(line, (size_t)(folderEnd - line));
  const char* codeStart = folderEnd + 1;
  const char* codeEnd = strchr(codeStart, sep);
  if (!codeEnd) return -5;
  // Six characters and the terminator fit the caller's 8-byte buffer; a longer code is cut, not
  // refused.
  size_t codeLength = std::min((size_t)(codeEnd - codeStart), (size_t)6);
  memcpy(code, codeStart, codeLength);
  code[codeLength] = 0;
  const char* rest = codeEnd + 1;
  if (sep == ' ')
    while (*rest == ' ') ++rest;
  snprintf(name, 42, "%s", rest);
  ConvertMacTextIfNeeded(name, 41);
  return 0;
}

}  // namespace

// Line feeds are dropped wherever they stand, so the one after a carriage return is skipped at the
// start of the next call. Without a loaded text the line comes back empty with 1.
i32 ReadIndexLine(char* line) {
  i32 n = 0;
  const char* text = gText ? (const char*)*gText : "";
  i32 size = gText ? GetHandleSize(gText) : 0;
  i32 result = 1;
  while (gCursor < size) {
    char c = text[gCursor];
    if (c == '\r') {
      ++gCursor;
      result = 0;
      break;
    }
    // Tested after the carriage return, so a line of exactly 127 characters still ends normally.
    if (n == kIndexLineMax) break;  // too long: the index ends here
    ++gCursor;
    if (c == '\n') continue;
    line[n++] = c;
  }
  line[n] = 0;
  TrimTrailingBlanks(line);
  return result;
}

i32 ReadStandardLayerTable() {
  gTableCount = 0;
  char line[kIndexLineMax + 1];
  for (;;) {
    if (ReadIndexLine(line) != 0) return 1;
    if (strcmp(line, kIndexMapsLine) == 0) return 0;
    if (gTableCount == kStandardLayerMax) return -1;
    StandardLayer e = {};
    e.code = line[0];
    // "1 ROADS, Roads" gives code '1', base "ROADS" from the third character, and layer "Roads"
    // from two past the comma.
    const char* base = strlen(line) > 2 ? line + 2 : "";
    const char* comma = strchr(base, ',');
    size_t baseLength = comma ? (size_t)(comma - base) : strlen(base);
    std::string baseName(base, baseLength);
    // A refused entry takes no row, so layer lines using its code later find nothing and are
    // passed over.
    if (!IsSafeIndexBaseName(baseName.c_str())) {
      ReportUnsafeEntry(line);
      continue;
    }
    snprintf(e.base, sizeof e.base, "%s", baseName.c_str());
    // Looking at comma[1] first keeps the pointer inside the line when the comma is its last
    // character.
    const char* layer = !comma ? "" : comma[1] ? comma + 2 : comma + 1;
    snprintf(e.layer, sizeof e.layer, "%s", layer);
    ConvertMacTextIfNeeded(e.layer, 31);
    gTable[gTableCount++] = e;
  }
}

i32 AddCDMap(const char* path, const char* name, const char* code, i32* added, i32 requireNameMap, i32* index) {
  *added = 0;
  *index = -1;
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  i32 status = PathToVolumeAndFolder(path, &volume, &folder);
  if (status != 0) {
    char callee[300];
    snprintf(callee, sizeof callee, "QuickSpec(%s)", path);
    ReportTechError("AddCDMap()", callee, status);
    return status;
  }
  // The file is read to prove that it can be; its contents are discarded at once.
  if (requireNameMap) {
    Handle whole = nullptr;
    status = ReadFileContents(volume, folder, kNameDotMapFile, nullptr, 0, &whole);
    if (whole) DisposeHandle(whole);
    if (status != 0) return status;
  }
  // A folder in use before the scan returns -1, which ends the index without a report. The second
  // bound covers a list now shorter than the noted count.
  for (i32 i = 0; i < MapCountBeforeScan && i < MapCount; ++i)
    if (MapAt(i)->volume == volume && MapAt(i)->folder == folder) return -1;
  // For a known name *added stays 0, which makes the caller skip the map's layer lines.
  i32 existing = MapNameToIndex(name);
  if (existing >= 0) {
    *index = existing;
    return 0;
  }
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  snprintf(rec.name, sizeof rec.name, "%s", name);
  rec.mapID = EditSettings().NextMapID++;
  // The record keeps five code characters; a sixth from the index is dropped.
  snprintf(rec.code, sizeof rec.code, "%s", code);
  rec.inUse = 1;
  rec.mark = 1;
  rec.volume = volume;
  rec.folder = folder;
  rec.locked = gIndexMapsLockValue;
  rec.indexed = 1;
  rec.bounds = EmptyWRect;
  // Starts empty; AddStandardLayerFile grows it by one record per layer line.
  rec.layerFiles = MyNewHandle(0);
  if (!rec.layerFiles) {
    ReportTechError("AddCDMap()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  // Until the append succeeds no list owns the handle, so it is released here on failure.
  if (AppendMapRecord(rec) != 0) {
    DisposeHandle(rec.layerFiles);
    ReportTechError("AddCDMap()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  *index = MapCount - 1;
  *added = 1;
  return 0;
}

// Writes to the last map of the list, so it may be called only after AddCDMap has appended one and
// before any sorting. A code missing from the table is no failure: the line is ignored with 0.
i32 AddStandardLayerFile(char code, const WRect& bounds, i32 count, i32 flag) {
  const StandardLayer* e = FindStandardLayer(code);
  if (!e) return 0;
  i32 layer = LayerNameToIndex(e->layer);
  if (layer < 0) {
    char name[32];
    snprintf(name, sizeof name, "%s", e->layer);
    if (AddLayer(name, 0, 0, 0, 0, &layer) != 0) return -1;
    RebuildLayerIDCache();
  }
  MapRecord* map = EditMapAt(MapCount - 1);
  // Resizing can move the block, so the record pointer is taken from the handle only afterwards.
  MySetHandleSize(map->layerFiles, (map->layerFileCount + 1) * (i32)sizeof(LayerFileRecord));
  if (MemError() != 0) {
    ReportTechError("AddStandardLayerFile()", "MySetHandleSize()", 0);
    return -1;
  }
  LayerFileRecord rec;
  memset(&rec, 0, sizeof rec);
  rec.bounds = bounds;
  rec.mapID = map->mapID;
  rec.layerID = LayerAt(layer)->layerID;
  rec.volume = map->volume;
  rec.folder = map->folder;
  snprintf(rec.baseName, sizeof rec.baseName, "%s", e->base);
  rec.objectCount = count;
  rec.indexFlag = flag;
  rec.controllingPartner = -1;
  rec.controlBounds = EmptyWRect;
  // The map's layer files stay sorted by base name, as for opened maps.
  LayerFileRecord* files = (LayerFileRecord*)*map->layerFiles;
  i32 at = map->layerFileCount;
  // Insertion from the end: adding B to A, C moves C to slot 2 and puts B in slot 1. Equal names
  // keep their order of arrival.
  while (at > 0 && CompareCollated(files[at - 1].baseName, rec.baseName, -1, 0) > 0) {
    files[at] = files[at - 1];
    --at;
  }
  files[at] = rec;
  map->layerFileCount++;
  return 0;
}

i32 AddCDMapsFromFileAndTable(const char* root) {
  // Failures below leave the loops by break rather than return, so that EndDirectoryBatch is
  // reached.
  BeginDirectoryBatch();
  char line[kIndexLineMax + 1];
  i32 status = 0;
  bool first = true;
  i32 end = ReadIndexLine(line);
  // The inner loop stops on the first line that is not a layer line and leaves it in the buffer as
  // the next map line. A blank line ends the index.
  while (end == 0 && line[0] && status == 0) {
    std::string folder;
    char code[8], name[42];
    status = ParseMapLine(line, &folder, code, name);
    if (status != 0) break;
    i32 added = 0, index = -1;
    // For a refused folder added stays 0, and its layer lines are read without effect to reach the
    // next map.
    if (!IsSafeIndexFolder(folder.c_str())) {
      ReportUnsafeEntry(line);
    } else {
      // The check above guarantees a leading backslash, so folder is not empty and back() is
      // valid.
      if (folder.back() != '\\') folder += '\\';
      std::string path = std::string(root) + folder;
      // Only the first map line demands a readable NAME.MAP, one file access standing for the
      // whole index.
      status = AddCDMap(path.c_str(), name, code, &added, first ? 1 : 0, &index);
      if (status != 0) break;
    }
    first = false;
    WRect bounds = EmptyWRect;
    bool failed = false;
    for (;;) {
      end = ReadIndexLine(line);
      if (end != 0 || !line[0] || line[1] != ' ') break;
      if (!added) continue;
      char c = 0, flagLetter = 0;
      long v[5] = {};
      // "1 100 200 300 400 25 Y" yields seven fields and sets the flag; without the letter six are
      // enough and the flag is 0. Fewer than six stop the index.
      int fields = sscanf(line, "%c %ld %ld %ld %ld %ld %c", &c, &v[0], &v[1], &v[2], &v[3], &v[4], &flagLetter);
      if (fields < 6) {
        char text[400];
        snprintf(text, sizeof text, "AddCDMapsFromFileAndTable(): BadLine line in %s\r\n%s",
                 (std::string(root) + folder).c_str(), line);
        StopAlert(text);
        status = -1;
        failed = true;
        break;
      }
      i32 flag = fields == 7 && (flagLetter == 'Y' || flagLetter == 'y');
      const WRect fileBounds = {(i32)v[0], (i32)v[1], (i32)v[2], (i32)v[3]};
      if (AddStandardLayerFile(c, fileBounds, (i32)v[4], flag) != 0) {
        status = -1;
        failed = true;
        break;
      }
      // The map's own bounds are the union of its layer files' bounds, stored once its last layer
      // line is read.
      bounds = UnionWRect(bounds, fileBounds);
    }
    if (failed) break;
    if (added) EditMapAt(index)->bounds = bounds;
  }
  EndDirectoryBatch();
  return status;
}

i32 TWQ_AddCDMapsFromFile(VolumeIndex volume, DirRef folder, const char* name) {
  Handle text = nullptr;
  i32 status = ReadFileContents(volume, folder, name, nullptr, 0, &text);
  if (status != 0) {
    char callee[300];
    snprintf(callee, sizeof callee, "ReadFileContents(%s)", name);
    ReportTechError(kIndexCaller, callee, status);
    return status;
  }
  // The global owns the text from here on; there is no return before the release at the end.
  gText = text;
  gCursor = 0;
  gIndexName = name;
  char line1[kIndexLineMax + 1];
  Handle layers = nullptr, groups = nullptr;
  char root[8] = {};
  ReadIndexLine(line1);
  char* tab = strrchr(line1, '\t');
  // A tab in the first line selects lock value 1 instead of 2, and the text from the last tab on
  // is cut off before the volume is looked up.
  gIndexMapsLockValue = tab ? 1 : 2;
  if (tab) *tab = 0;
  // Only a bare drive such as "d:" is raised to "D:"; a volume label keeps its case.
  if (strlen(line1) == 2 && line1[1] == ':' && line1[0] >= 'a' && line1[0] <= 'z') line1[0] = (char)(line1[0] - 32);
  i16 driveIndex = 0;
  // When the volume is not found, status is still 0 from the read: the index adds nothing and
  // counts as success.
  if (FindVolume(line1, root, &driveIndex, 0)) {
    char format[256], message[400];
    GetMessageString(kMsgAddingCDMaps, format);
    snprintf(message, sizeof message, format, line1, root);
    StoreSetMessageText(message);
    // "CDMaps.txt" looks for CDMaps.LNX and CDMaps.GNX in the same folder; either may be absent.
    std::string lnx = WithExtension(name, ".LNX"), gnx = WithExtension(name, ".GNX");
    status = 0;
    if (ItemExists(volume, folder, lnx.c_str())) {
      status = ReadLayerVdnFile(volume, folder, lnx.c_str(), 0, &layers);
      if (status != 0)
        ReportIndexFailure("ReadLayerVdnFile()", status);
      else
        AddLnxFile(volume, folder, lnx.c_str(), line1);
    }
    if (status == 0 && ItemExists(volume, folder, gnx.c_str())) {
      status = ReadGroupsVdnFile(volume, folder, gnx.c_str(), &groups);
      if (status != 0) ReportIndexFailure("ReadLayerVdnFile()", status);
    }
    // Merged before the map blocks are read, because AddStandardLayerFile looks layers up by name
    // and creates those it does not find.
    if (status == 0) {
      status = ProcessImmigratingLayersAndGroups(layers, groups);
      if (status != 0) ReportIndexFailure("ProcessImmigratingLayersAndGroups()", status);
    }
    if (layers) DisposeHandle(layers);
    if (groups) DisposeHandle(groups);
    layers = groups = nullptr;
    if (status == 0) {
      // An index that ends before "MAPS" lists no map: nothing to add.
      status = ReadStandardLayerTable();
      if (status == 0) status = AddCDMapsFromFileAndTable(root);
      if (status == 1) status = 0;
    }
  }
  StoreSetMessageText("");
  DisposeHandle(gText);
  gText = nullptr;
  // Emptied so that no code of this index can match in a later one.
  gTableCount = 0;
  return status;
}
