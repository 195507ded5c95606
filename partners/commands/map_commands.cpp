#include "partners/commands/map_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "partners/commands/partner_paths.h"
#include "partners/commands/partner_rights.h"
#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "partners/training_mode.h"
#include "resources/message_numbers.h"
#include "store/cdmaps/index_reader.h"
#include "store/cdmaps/index_writer.h"
#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kMapCaller = "HandleMAP()";
constexpr i32 kPathKeySize = 256;
constexpr i32 kOptionKeySize = 256;
constexpr i32 kBrowseAccess = 1;
constexpr i32 kNameDotMapCap = 4096;
constexpr i32 kCDMapsIndexCap = kPartnerTextFileCap;

const i32* gTimeMapMessages = nullptr;

// The note TIMEMAPMESSAGES asks for: seconds since the request began.
void NoteMapMessageTime(const char* code, u32 startTicks) {
  if (!gTimeMapMessages || !*gTimeMapMessages) return;
  char text[128];
  snprintf(text, sizeof text, "VARodava Diagnostic: %s message took %.2f seconds", code,
           (double)(TickCount() - startTicks) / 60.0);
  SetUseAlertBox(1);
  NoteAlert(text);
}

void StopMapNotFound() {
  SetUseAlertBox(1);
  StopAlert(GetMessageString(kMsgMapNotFound, nullptr));
}

// Every line of the text; CR LF, CR and LF each end one, and empty lines
// count, so that line i of PATH and of NAME stay paired.
std::vector<std::string> SplitKeyLines(const char* text) {
  std::vector<std::string> lines;
  if (!text || !*text) return lines;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p == 0) {
      if (!line.empty()) lines.push_back(line);
      return lines;
    }
    if (*p == '\r' || *p == '\n') {
      lines.push_back(line);
      line.clear();
      if (*p == '\r' && p[1] == '\n') ++p;
      continue;
    }
    line += *p;
  }
}

// The map folder a partner names: an existing local folder holding a
// NAME.MAP regular file. Its full path (with the backslash) and registered
// reference; 0, or -1 when refused or missing.
i32 FindPartnerMapFolder(const std::string& line, char* folderPath, DirRef* folder) {
  if (CheckPartnerFolder(line.c_str(), folderPath) != 0) return kFailed;
  char nameDotMap[kPartnerPathSize];
  std::string path = std::string(folderPath) + kNameDotMapFile;
  if (CheckPartnerFile(path.c_str(), kNameDotMapCap, nameDotMap) != 0) return kFailed;
  return GetIDFromDirectory(folder, folderPath, 1) ? 0 : kFailed;
}

i16 PermissionFromOptions(const char* options, const char* name, i16 fallback) {
  i16 value = fallback;
  const char* words[][2] = {{"NO", nullptr}, {"YES", "OK"}, {"ALERT", nullptr}};
  for (i16 level = 0; level < 3; ++level)
    for (const char* word : words[level]) {
      if (!word) continue;
      std::string keyword = std::string(name) + word;
      if (strstr(options, keyword.c_str())) value = (i16)(level + 1);
    }
  return value;
}

// A map coded with the signature of a partner other than the sender.
bool IsOtherPartnersMap(i32 index, const char* psig) {
  return IsPartnerMap(index) && strcmp(MapAt(index)->code, psig) != 0;
}

// "MAP " on one added map: ownership, permissions, universal byte, and
// the remembered edit map.
void ApplyMapOptions(i32 index, const PartnerMapOptions& options, const char* psig) {
  MapRecord* map = EditMapAt(index);
  // Another partner's map keeps its owner: no partner takes over a map
  // that the user's partners have coded as theirs.
  bool owned = options.owned && !IsOtherPartnersMap(index, psig);
  for (i32 i = 0; i < 5; ++i) map->permissions[i] = owned ? options.permissions[i] : 0;
  map->indexed = 0;
  map->bounds = EmptyWRect;
  if (options.universal) map->universal = options.universal;
  if (owned) {
    snprintf(map->code, sizeof map->code, "%s", psig);
    WriteMapRecordFile(*map, kMapCaller);
  }
  if (options.defaultMap && UserAccess() != kBrowseAccess && PartnerMayEdit(map->mapID, 0, kPartnerAddRight, psig))
    EditSettings().EditMapID = map->mapID;
}

// The listed map whose folder the line names, or -1.
i32 MapIndexByFolderLine(const std::string& line) {
  if (line.empty()) return -1;
  char path[kPartnerPathSize];
  if (CanonicalPartnerPath(line.c_str(), path) != 0) return -1;
  size_t length = strlen(path);
  if (path[length - 1] != '\\') {
    if (length + 1 >= sizeof path) return -1;
    path[length++] = '\\';
    path[length] = 0;
  }
  for (i32 i = 0; i < MapCount; ++i) {
    char folder[MAX_PATH + 2] = "";
    if (MapAt(i)->mapID != 0 && GetDirectoryFromID(MapAt(i)->folder, folder) && _stricmp(folder, path) == 0) return i;
  }
  return -1;
}

// A layer file of the map is under the control of a partner other than
// the sender (an unrecorded controller is never the sender).
bool IsControlledByOther(i32 index, i32 sender) {
  for (i32 f = 0; f < MapAt(index)->layerFileCount; ++f) {
    const LayerFileRecord* file = LayerFileAt(index, f);
    if (file->controlNumber != 0 && (sender < 0 || file->controllingPartner != sender)) return true;
  }
  return false;
}

// What RMAP leaves listed: what the Map List's Remove refuses (the user's
// own map, a running partner's map, a map under partner control, a map of
// the program folder) unless it is the sender's; and always a map under
// another partner's control.
bool IsSparedFromRMAP(i32 index, const char* psig, i32 sender) {
  const MapRecord& map = *MapAt(index);
  if (map.mapID < 0 || IsControlledByOther(index, sender)) return true;
  if (IsSendersMap(map.mapID, psig)) return false;
  char code[8];
  snprintf(code, sizeof code, "%s", map.code);
  if (IsPartnerMap(index) && FriendIsRunningByPSIG(code)) return true;
  return IsProgramSubfolder(map.volume, map.folder) != 0;
}

// Whether the training map may become the user's own map: an editing user,
// and a map that is not locked, not a CD map and not a partner's.
bool MayTrainWith(const char* folderPath, DirRef folder) {
  if (!gSettings.EditPermission || UserAccess() == kBrowseAccess) return false;
  VolumeIndex volume = GetPathVolume(folderPath);
  if (!IsNameDotMapWritable(volume, folder)) return false;
  uint8_t disk[kNameDotMapSize];
  if (ReadFileContents(volume, folder, kNameDotMapFile, disk, kNameDotMapSize, nullptr) != 0) return false;
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  MapRecordFromDisk(disk, &rec);
  if (strlen(rec.code) == 4 && strspn(rec.code, "0123456789") != 4) return false;
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->folder == folder && IsIndexedMap(i)) return false;
  return true;
}

}  // namespace

void ParseMapOptions(const char* options, PartnerMapOptions* out) {
  const char* text = options ? options : "";
  memset(out, 0, sizeof *out);
  out->owned = strstr(text, "OWNEDNO") ? 0 : 1;
  if (strstr(text, "UNIVERSALYES")) out->universal = 'Y';
  if (strstr(text, "UNIVERSALNO")) out->universal = 'N';
  const char* names[5] = {"DELETE", "MOVEMAP", "MOVELAYER", "DRAG", "ADD"};
  for (i32 i = 0; i < 5; ++i)
    out->permissions[i] = out->owned ? PermissionFromOptions(text, names[i], i == kPartnerAddRight ? 2 : 1) : 0;
  out->defaultMap = strstr(text, "DEFAULTMAP") ? 1 : 0;
}

void InstallMapMessageTiming(const i32* timeMapMessages) { gTimeMapMessages = timeMapMessages; }

i32 HandleMAP(const char* message) {
  u32 start = TickCount();
  char psig[5] = "", options[kOptionKeySize + 1] = "";
  Ptr paths = nullptr;
  if (GetIACParam(message, "PSIG", psig, 4, 1) != 0) return kFailed;
  if (myAEGetParamInNewPtr(message, "PATH", &paths, 1) != 0) return kFailed;
  GetIACParam(message, "OPTN", options, kOptionKeySize, 0);
  PartnerMapOptions parsed;
  ParseMapOptions(options, &parsed);
  bool missing = false, added = false;
  for (const std::string& line : SplitKeyLines(paths)) {
    if (line.empty()) continue;
    char folderPath[kPartnerPathSize];
    DirRef folder = kNoDirRef;
    if (FindPartnerMapFolder(line, folderPath, &folder) != 0) {
      missing = true;
      continue;
    }
    std::string nameDotMap = std::string(folderPath) + kNameDotMapFile;
    i32 index = -1;
    FoundMap found;
    found.volume = GetPathVolume(folderPath);
    found.folder = folder;
    found.nameDotMapPath = nameDotMap.c_str();
    if (AddFoundMap(found, &index) != 0 || index < 0) continue;
    added = true;
    ApplyMapOptions(index, parsed, psig);
  }
  DisposePtrBlock(paths);
  if (added) StoreInvalidateMapWindow();
  if (missing) StopMapNotFound();
  NoteMapMessageTime("MAP", start);
  return 0;
}

i32 HandleRMAP(const char* message) {
  u32 start = TickCount();
  char psig[5] = "";
  if (GetIACParam(message, "PSIG", psig, 4, 1) != 0) return kFailed;
  i32 sender = FindFriendBySignAndPSIG(ReplySignature, psig);
  Ptr paths = nullptr, names = nullptr;
  myAEGetParamInNewPtr(message, "PATH", &paths, 0);
  myAEGetParamInNewPtr(message, "NAME", &names, 0);
  std::vector<std::string> pathLines = SplitKeyLines(paths), nameLines = SplitKeyLines(names);
  if (paths) DisposePtrBlock(paths);
  if (names) DisposePtrBlock(names);
  bool removed = false;
  size_t count = pathLines.size() > nameLines.size() ? pathLines.size() : nameLines.size();
  for (size_t i = 0; i < count; ++i) {
    i32 index = i < pathLines.size() ? MapIndexByFolderLine(pathLines[i]) : -1;
    if (index < 0 && i < nameLines.size() && !nameLines[i].empty()) index = MapNameToIndex(nameLines[i].c_str());
    if (index < 0 || IsSparedFromRMAP(index, psig, sender)) continue;
    RemoveMap(index, 1);
    removed = true;
  }
  if (removed) PruneXtraMapsFile();
  NoteMapMessageTime("RMAP", start);
  return 0;
}

i32 HandleCDMP(const char* message) {
  u32 start = TickCount();
  char path[kPathKeySize + 1] = "", indexPath[kPartnerPathSize];
  if (GetIACParam(message, "PATH", path, kPathKeySize, 1) != 0) return kFailed;
  if (CheckPartnerFile(path, kCDMapsIndexCap, indexPath) != 0) {
    StopMapNotFound();
    return kFailed;
  }
  i32 status = TWQ_AddCDMapsFromFile(0, kNoDirRef, indexPath);
  NoteMapMessageTime("CDMP", start);
  StoreInvalidateMapWindow();
  return status;
}

i32 HandleMCDM(const char* message) {
  char path[kPathKeySize + 1] = "", folder[kPartnerPathSize];
  if (GetIACParam(message, "PATH", path, kPathKeySize, 1) != 0) return kFailed;
  if (CheckPartnerFolder(path, folder) != 0) {
    ReportTechErrorForFile("HandleMCDM()", "CheckPartnerFolder()", kFailed, path);
    return kFailed;
  }
  return MakeCDMapsFile(folder);
}

i32 HandleTRNG(const char* message) {
  char path[kPathKeySize + 1] = "", folderPath[kPartnerPathSize];
  if (GetIACParam(message, "PATH", path, kPathKeySize, 1) != 0) return kFailed;
  DirRef folder = kNoDirRef;
  if (FindPartnerMapFolder(path, folderPath, &folder) != 0) {
    StopMapNotFound();
    return kFailed;
  }
  if (!MayTrainWith(folderPath, folder)) return kFailed;
  SwitchTrainingModeOn();
  while (MapCount > 0) {
    i32 before = MapCount;
    RemoveMap(0, 0);
    if (MapCount == before) break;
  }
  ForgetUserMapID();
  std::string nameDotMap = std::string(folderPath) + kNameDotMapFile;
  i32 index = -1;
  FoundMap found;
  found.volume = GetPathVolume(folderPath);
  found.folder = folder;
  found.nameDotMapPath = nameDotMap.c_str();
  found.quiet = 1;
  return AddFoundMap(found, &index);
}
