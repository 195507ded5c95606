#include "exchange/import/import_store.h"
#include "toolbox/glue/hook_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/import/import_rollback.h"
#include "render/hit_test/edit_permission.h"
#include "resources/message_numbers.h"
#include "store/edits/whole_object_append.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/summary_record.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_record.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ImportRunRec {
  i16 sameIDRule;
  i32 interactiveImport;
  i32 batchImportRun;
  i32 mapToView;
  i32 skippedLocked;
  char sender[5];  // the partner whose import runs, "" for the user's own
};

ImportRunRec gImportRun = {kSameIDReplace, 0, 0, 0, 0, ""};

}  // namespace

const i16& SameIDRule = gImportRun.sameIDRule;
const i32& InteractiveImport = gImportRun.interactiveImport;
const i32& BatchImportRun = gImportRun.batchImportRun;
const i32& ImportMapToView = gImportRun.mapToView;
const i32& ImportSkippedLocked = gImportRun.skippedLocked;

void SetSameIDRule(i16 rule) { gImportRun.sameIDRule = rule; }
void SetInteractiveImport(i32 on) { gImportRun.interactiveImport = on; }
void SetBatchImportRun(i32 on) { gImportRun.batchImportRun = on; }
void ClearImportMapToView() { gImportRun.mapToView = 0; }
void SetImportSender(const char* psig) {
  snprintf(gImportRun.sender, sizeof gImportRun.sender, "%s", psig ? psig : "");
}

namespace {

SenderRightsProc gSenderRights = nullptr;

struct IDEntry {
  ObjectID id;
  i32 position;
};

bool IDLess(const IDEntry& a, const IDEntry& b) {
  if (a.id.word0 != b.id.word0) return a.id.word0 < b.id.word0;
  if (a.id.word1 != b.id.word1) return a.id.word1 < b.id.word1;
  return a.position < b.position;
}

// The live objects of one layer file as they were before this import, by ID.
struct LayerFileIDs {
  i32 mapID, layerID;
  std::vector<IDEntry> entries;
};
std::vector<LayerFileIDs*> gIndexes;

i32 CollectID(const SummaryRecord& rec, i32, void* data) {
  if (!IsSummaryRecordDeleted(rec)) ((LayerFileIDs*)data)->entries.push_back(IDEntry{rec.id, rec.position});
  return 0;
}

LayerFileIDs* IndexOf(i32 mapID, i32 layerID, i32* status) {
  *status = noErr;
  for (LayerFileIDs* ids : gIndexes)
    if (ids->mapID == mapID && ids->layerID == layerID) return ids;
  LayerFileIDs* ids = new LayerFileIDs{mapID, layerID, {}};
  *status = ForEachSummaryRecordAll(mapID, layerID, &CollectID, ids, nullptr, nullptr);
  std::sort(ids->entries.begin(), ids->entries.end(), &IDLess);
  gIndexes.push_back(ids);
  return ids;
}

// The first entry with the ID, or end.
std::vector<IDEntry>::iterator FindID(LayerFileIDs* ids, const ObjectID& id) {
  IDEntry key = {id, INT32_MIN};
  auto it = std::lower_bound(ids->entries.begin(), ids->entries.end(), key, &IDLess);
  if (it != ids->entries.end() && EqualObjectIDs(it->id, id)) return it;
  return ids->entries.end();
}

// The name cut to the outcome's field, terminated.
void CopyOutcomeName(char* out, const char* name, size_t size) {
  size_t n = strnlen(name, size - 1);
  memcpy(out, name, n);
  out[n] = 0;
}

void Replace(char* s, char from, char to) {
  for (; *s; ++s)
    if (*s == from) *s = to;
}

void ShowProgressLine(i16 message, const char* a, const char* b) {
  char format[kResourceStringSize], text[2 * kResourceStringSize];
  GetMessageString(message, format);
  snprintf(text, sizeof text, format, a, b);
  SetProgressText(text, 2);
}

i32 FindOrAddLayer(ImportRecord* rec, i32* layerIndex) {
  if (!rec->layerName[0]) {
    // A point without a layer column goes to the top layer.
    *layerIndex = LayerCount > 0 ? 0 : ChooseImportLayer();
    return *layerIndex < 0 ? kFailed : noErr;
  }
  *layerIndex = LayerNameToIndex(rec->layerName);
  if (*layerIndex >= 0) return noErr;
  ShowProgressLine(kMsgCreatingLayer, rec->layerName, "");
  char name[32];
  snprintf(name, sizeof name, "%s", rec->layerName);
  i32 err = AddLayer(name, 1, 0, 0, 0, layerIndex);
  if (!err) RebuildLayerIDCache();
  return err;
}

i32 FindOrCreateMap(ImportRecord* rec, i32* mapIndex) {
  if (!rec->mapName[0]) {
    *mapIndex = MapIDToIndex(UserMapID());
    if (UserMapID() == 0 || *mapIndex < 0) {
      StopAlert(GetMessageString(kMsgNoUserMap, nullptr));
      return kFailed;
    }
    return noErr;
  }
  Replace(rec->mapName, '\\', '-');
  const char* folder = nullptr;
  if (BatchImportRun && rec->mapName[0] == '?') {
    snprintf(rec->mapName, sizeof rec->mapName, "%s", rec->key3);
    folder = rec->key3;
  }
  *mapIndex = MapNameToIndex(rec->mapName);
  if (*mapIndex >= 0) return noErr;
  ShowProgressLine(kMsgCreatingMap, rec->mapName, "");
  char name[42];
  snprintf(name, sizeof name, "%s", rec->mapName);
  i32 err = CreateMap(ProgramVolume(), ProgramFolder(), name, folder, rec->key3, mapIndex);
  if (!err) gImportRun.mapToView = MapAt(*mapIndex)->mapID;
  return err;
}

// The map and layer the last record named, as its text had them, and what
// they came to: a file's records mostly name the same ones, and finding a
// name compares it by collation with each layer's or map's name.
struct NamesSeen {
  bool valid = false;
  std::string mapText, layerText;  // as read
  std::string mapName, layerName;  // as the record holds them once found
  i32 layerIndex = -1, mapIndex = -1, layerID = 0, mapID = 0, layerCount = 0, mapCount = 0;
  std::string layerNow, mapNow;  // the tables' names then
};
NamesSeen gSeen;

// The record's map and layer as the last record found them, when it names
// the same two, by name, and the tables still hold them as they were.
bool ReuseNamesSeen(ImportRecord* rec, i32* layerIndex, i32* mapIndex) {
  if (!gSeen.valid || !rec->mapName[0] || !rec->layerName[0] || (BatchImportRun && rec->mapName[0] == '?')) return false;
  if (gSeen.mapText != rec->mapName || gSeen.layerText != rec->layerName) return false;
  if (LayerCount != gSeen.layerCount || MapCount != gSeen.mapCount || gSeen.layerIndex >= LayerCount ||
      gSeen.mapIndex >= MapCount)
    return false;
  const LayerRecord* layer = LayerAt(gSeen.layerIndex);
  const MapRecord* map = MapAt(gSeen.mapIndex);
  if (layer->layerID != gSeen.layerID || map->mapID != gSeen.mapID || gSeen.layerNow != layer->name ||
      gSeen.mapNow != map->name)
    return false;
  memcpy(rec->mapName, gSeen.mapName.c_str(), gSeen.mapName.size() + 1);
  memcpy(rec->layerName, gSeen.layerName.c_str(), gSeen.layerName.size() + 1);
  *layerIndex = gSeen.layerIndex;
  *mapIndex = gSeen.mapIndex;
  return true;
}

// The record's map and layer found, as each record's are the first time.
i32 FindMapAndLayer(ImportRecord* rec, i32* layerIndex, i32* mapIndex) {
  const std::string mapText = rec->mapName, layerText = rec->layerName;
  FixUserMapApostrophe(rec->mapName);
  // Names are quoted in every exchange text, so they never hold a double quote.
  Replace(rec->mapName, '"', '\'');
  Replace(rec->layerName, '"', '\'');
  ConvertMacTextIfNeeded(rec->mapName, 41);
  ConvertMacTextIfNeeded(rec->layerName, 31);
  Replace(rec->layerName, '\\', '-');
  i32 err = FindOrAddLayer(rec, layerIndex);
  if (!err) err = FindOrCreateMap(rec, mapIndex);
  if (err) return err;
  gSeen.valid = true;
  gSeen.mapText = mapText;
  gSeen.layerText = layerText;
  gSeen.mapName = rec->mapName;
  gSeen.layerName = rec->layerName;
  gSeen.layerIndex = *layerIndex;
  gSeen.mapIndex = *mapIndex;
  gSeen.layerID = LayerAt(*layerIndex)->layerID;
  gSeen.mapID = MapAt(*mapIndex)->mapID;
  gSeen.layerCount = LayerCount;
  gSeen.mapCount = MapCount;
  gSeen.layerNow = LayerAt(*layerIndex)->name;
  gSeen.mapNow = MapAt(*mapIndex)->name;
  return noErr;
}

// A value read, or the layer's default when it is outside what the field holds.
i16 GraphicOrDefault(i32 value, i32 low, i32 high, i16 fallback) {
  return value >= low && value <= high ? (i16)value : fallback;
}

ObjectGraphics ResolveImportGraphics(const ImportRecord& rec, const ObjectGraphics& layer, i32* colourValue) {
  ObjectGraphics g = layer;
  g.v[kGraphicsSymbol] = GraphicOrDefault(rec.graphics[0], 0, 255, layer.v[kGraphicsSymbol]);
  i16 index = ColorWordToIndex(rec.colourWord, colourValue);
  g.v[kGraphicsColor] = index >= 1 && index <= 16 ? ColorIndexToNum(index) : layer.v[kGraphicsColor];
  g.v[kGraphicsSize] = GraphicOrDefault(rec.graphics[2], 0, 15, layer.v[kGraphicsSize]);
  g.v[kGraphicsLineStyle] = GraphicOrDefault(rec.graphics[3], 0, 15, layer.v[kGraphicsLineStyle]);
  g.v[kGraphicsFill] = GraphicOrDefault(rec.graphics[4], 0, 15, layer.v[kGraphicsFill]);
  g.v[kGraphicsFont] = GraphicOrDefault(rec.graphics[5], 0, 32767, layer.v[kGraphicsFont]);
  g.v[kGraphicsFrame] = rec.graphics[6] ? 1 : 0;
  g.v[kGraphicsTextStyle] = GraphicOrDefault(rec.graphics[7], 0, 255, layer.v[kGraphicsTextStyle]);
  return g;
}

// The bounds of the vertices as they are stored (clamped into the world).
WRect VertexBounds(const ImportRecord& rec) {
  WRect bounds = EmptyWRect;
  const AttributeRecord* v = (const AttributeRecord*)*rec.vertices;
  for (i32 i = 0; i < rec.vertexCount; ++i) {
    i32 x = v[i].x, y = v[i].y;
    ClampSegPoint(&x, &y);
    ExtendWRect(y, x, &bounds);
  }
  return bounds;
}

// The object is written whole, record and summary record once each: every
// value it takes is known here, and an import of many objects would
// otherwise rewrite each record field by field.
i32 WriteImportedObject(ImportRecord* rec, i32 mapID, i32 layerID, const ObjectGraphics& graphics, i32 colourValue,
                        i32* position) {
  WholeObjectFields o;
  o.type = (u8)rec->type;
  // The record keeps its own owner, map code and date; key 2 is the importer's.
  o.key1 = rec->key1;
  o.key2 = CurrentUser.header.code;
  o.key3 = rec->key3;
  o.time = rec->modTime;
  o.id = rec->id;
  o.rect = rec->rect;
  o.digitizationScale = rec->scale;
  memcpy(o.cfcc, rec->cfcc, sizeof o.cfcc);
  // A vector (CFCC V..) measures in other units than any other line.
  if (o.cfcc[0] == 'V') o.digitizationScale = 1000000;
  o.place = rec->place;
  o.colourWord = colourValue;
  o.aliasCount = rec->aliasCount;
  o.prefix = rec->prefix;
  o.name = rec->name;
  o.graphics = graphics;
  char pictName[kPictFileFieldSize] = "";
  if (rec->type == kObjectText) o.text = rec->text;
  if (rec->type == kObjectPicture) {
    // A picture is named by a file of its map's folder, kept as the file
    // names it (a rewritten name would name no file); a name that could
    // leave the folder names no picture.
    snprintf(pictName, sizeof pictName, "%s", rec->text);
    if (!IsBareFileName(pictName)) pictName[0] = 0;
    o.text = pictName;
  }
  if (rec->type == kObjectAlias) o.aliasTarget = rec->aliasTarget;
  if (rec->type == kObjectPolyline || rec->type == kObjectPolygon) {
    o.vertices = (const AttributeRecord*)*rec->vertices;
    o.vertexCount = rec->vertexCount;
    o.withAttributes = rec->hasAttributes;
    o.rect = VertexBounds(*rec);
  }
  return AppendWholeObject(mapID, layerID, o, position);
}

}  // namespace

void InstallSenderRightsProc(SenderRightsProc proc) { gSenderRights = proc; }
SenderRightsProc InstalledSenderRightsProc() { return gSenderRights; }
HOOK_SLOT_ENTRY(SenderRightsProc, InstalledSenderRightsProc(), InstallSenderRightsProc(nullptr))

i32 ImportMayChange(i32 mapID, i32 layerID) {
  if (gImportRun.sender[0] && gSenderRights) return gSenderRights(mapID, layerID, gImportRun.sender);
  return CanEditLayer(mapID, layerID, 0);
}

void BeginImportStore() {
  EndImportStore();
  gSeen = NamesSeen();
  gImportRun.mapToView = 0;
  gImportRun.skippedLocked = 0;
  ClearImportMarks();
}

void EndImportStore() {
  for (LayerFileIDs* ids : gIndexes) delete ids;
  gIndexes.clear();
  gSeen = NamesSeen();
}

void ClearImportMarks() {
  for (i32 m = 0; MapList && m < MapCount; ++m)
    for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) EditLayerFileAt(m, f)->importMark = 0;
}

i32 StoreImportRecord(ImportRecord* rec, ImportOutcome* out) {
  memset(out, 0, sizeof *out);
  out->id = rec->id;
  for (char* s : {rec->prefix, rec->name}) Replace(s, '"', '\'');
  ConvertMacTextIfNeeded(rec->prefix, 9);
  ConvertMacTextIfNeeded(rec->name, 99);
  if (rec->type == kObjectText) ConvertMacTextIfNeeded(rec->text, 255);

  i32 layerIndex, mapIndex;
  i32 err = ReuseNamesSeen(rec, &layerIndex, &mapIndex) ? noErr : FindMapAndLayer(rec, &layerIndex, &mapIndex);
  if (err) return err;
  const LayerRecord* layer = LayerAt(layerIndex);
  const MapRecord* map = MapAt(mapIndex);
  i32 layerID = layer->layerID, mapID = map->mapID;
  CopyOutcomeName(out->layerName, layer->name, sizeof out->layerName);
  CopyOutcomeName(out->mapName, map->name, sizeof out->mapName);

  if (!ImportMayChange(mapID, layerID)) {
    out->skipped = 1;
    gImportRun.skippedLocked = 1;
    return noErr;
  }
  i32 fileIndex = LayerIDToFileIndex(mapIndex, layerID);
  if (fileIndex < 0) {
    ShowProgressLine(kMsgCreatingLayerFile, layer->name, map->name);
    // Noted first: a crash takes the import back, and the start then
    // removes the layer file it made.
    err = NoteLayerFileToBeMade(map->folder, layer->name);
    if (!err) err = CreateLayerFile(mapIndex, layer->name, &fileIndex);
    if (!err) err = KeepLayerFileForRollback(mapIndex, fileIndex, 1);
    if (err) return err;
    EditLayerFileAt(mapIndex, fileIndex)->importMark = 2;
  } else if (LayerFileAt(mapIndex, fileIndex)->importMark != 2) {
    if ((err = KeepLayerFileForRollback(mapIndex, fileIndex, 0)) != 0) return err;
    EditLayerFileAt(mapIndex, fileIndex)->importMark = 1;
  }

  i32 rule = InteractiveImport ? (i32)SameIDRule : (i32)kSameIDReplace;
  bool lookUp =
      !(InteractiveImport && rule == (i32)kSameIDKeepBoth) && LayerFileAt(mapIndex, fileIndex)->importMark != 2;
  i32 oldPosition = -1;
  LayerFileIDs* ids = nullptr;
  if (lookUp) {
    ids = IndexOf(mapID, layerID, &err);
    if (err) return err;
    auto it = FindID(ids, rec->id);
    if (it != ids->entries.end()) {
      out->sameIDFound = 1;
      if (rule == kSameIDSkip) {
        out->skipped = 1;
        return noErr;
      }
      if (rule == kSameIDReplace) oldPosition = it->position;
    }
  }

  i32 colourValue = rec->colourValue;
  ObjectGraphics graphics = ResolveImportGraphics(*rec, layer->defaultGraphics, &colourValue);
  i32 position = -1;
  err = WriteImportedObject(rec, mapID, layerID, graphics, colourValue, &position);
  if (err) return err;
  MakeObjectRef(&out->ref, mapID, layerID, position);
  if (oldPosition >= 0) {
    // The old object goes only once the new one is stored; later records
    // with the same ID (pieces of one exported feature) keep both.
    err = MarkObjectDeleted(mapID, layerID, oldPosition, 0, 1, 0);
    if (err) return err;
    auto it = FindID(ids, rec->id);
    if (it != ids->entries.end()) ids->entries.erase(it);
  }
  return noErr;
}
