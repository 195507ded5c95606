#include "partners/commands/import_commands.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/import/import_driver.h"
#include "exchange/import/import_store.h"
#include "exchange/import/old_import.h"
#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "partners/commands/partner_numbers.h"
#include "partners/commands/partner_paths.h"
#include "partners/commands/partner_reply.h"
#include "partners/commands/partner_rights.h"
#include "partners/greetings.h"
#include "partners/message_text.h"
#include "render/draw_state.h"
#include "resources/message_numbers.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_lines.h"

namespace {

const i32 kHighestVolume = 35;
const i32 kLineBytes = 100;

// The registered folder and bare name of a checked full path. 0 or -1.
i32 SplitPartnerPath(const char* path, VolumeIndex* volume, DirRef* folder, char* name) {
  const char* slash = strrchr(path, '\\');
  if (!slash || !slash[1]) return kFailed;
  std::string where(path, slash + 1);
  strcpy(name, slash + 1);
  *volume = GetPathVolume(path);
  return GetIDFromDirectory(folder, where.c_str(), 1) == 1 ? 0 : kFailed;
}

// A regular file of at most the cap that a partner may name.
i32 CheckPartnerFile(const char* text, char* path) {
  Handle probe = nullptr;
  i32 status = ReadPartnerTextFile(text, kPartnerTextFileCap, &probe, path);
  if (probe) DisposeHandle(probe);
  return status;
}

char FirstChar(const char* message, const char* key, char fallback) {
  char value[2] = "";
  GetIACParam(message, key, value, 1, 0);
  return value[0] ? value[0] : fallback;
}

// "lon lat" or "lon, lat": the origin of distance coordinates, longitude
// positive west. 0 or -1.
i32 ParseCentre(const char* text, double* longitude, double* latitude) {
  char first[40] = "", second[40] = "";
  const char* at = text;
  while (*at == ' ' || *at == '\t') at++;
  size_t n = strcspn(at, " ,\t");
  if (n == 0 || n >= sizeof first) return kFailed;
  memcpy(first, at, n);
  at += n;
  at += strspn(at, " ,\t");
  strncpy(second, at, sizeof second - 1);
  float lng = 0, lat = 0;
  if (ParsePartnerFloat(first, &lng) != 0 || ParsePartnerFloat(second, &lat) != 0) return kFailed;
  if (lng < -180 || lng > 180 || lat < -90 || lat > 90) return kFailed;
  *longitude = lng;
  *latitude = lat;
  return 0;
}

// One list line per returned ID, on the layer and map of the import.
void AppendObjectLines(const char* ids, const char* layer, const char* map, Handle* lines) {
  i32 count = CountLines(ids);
  *lines = MyNewHandle((count + 1) * kLineBytes);
  if (!*lines) return;
  char id[40], line[kLineBytes + 20];
  for (i32 n = 0; n < count; n++) {
    GetLineInSequence(ids, n, id, sizeof id);
    if (!id[0]) continue;
    snprintf(line, sizeof line, "%s\t%s\t%s\r\n", id, layer, map);
    strncat(**lines, line, (count + 1) * kLineBytes - strlen(**lines) - 1);
  }
}

i32 ReplyOBID(Handle ids, Handle lines) {
  IACParam params[] = {
      {"IDS ", kIACTextKind, ids ? *ids : ""}, {"LST2", kIACTextKind, lines ? *lines : ""}, {"", 0, nullptr}};
  return ReplyToPartner("OBID", params);
}

i32 PartnerImportRights(i32 mapID, i32 layerID, const char* psig) {
  return PartnerMayEdit(mapID, layerID, kPartnerAddRight, psig);
}

// Runs an import under the sender's rights instead of the user's hand.
class PartnerImportScope {
 public:
  explicit PartnerImportScope(const char* psig) { SetImportSender(psig); }
  ~PartnerImportScope() { SetImportSender(nullptr); }
};

}  // namespace

i32 HandleIMPT(const char* message) {
  char mapName[42] = "";
  GetIACParam(message, "MAP ", mapName, 41, 0);
  i32 mapID = mapName[0] ? MapNameToID(mapName) : MapNameToID(kUserMapName);
  if (mapID == -1) {
    char text[kResourceStringSize + 100];
    GetMessageString(kMsgOldFormatError, text);
    strcat(text, " Map does not exist: ");
    strncat(text, mapName, 41);
    StopAlert(text);
    return kFailed;
  }
  if (!mapName[0]) MapIDToName(mapID, mapName);
  Ptr source = nullptr;
  char path[kPartnerPathSize] = "", fileName[kPartnerPathSize] = "";
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  if (myAEGetParamInNewPtr(message, "TEXT", &source, 0) != 0) {
    char nameText[256] = "", vref[20] = "";
    if (GetIACParam(message, "NAME", nameText, 255, 1) != 0) return kFailed;
    if (GetIACParam(message, "VREF", vref, 19, 1) != 0) return kFailed;
    i32 volumeNumber = 0;
    if (ParsePartnerLong(vref, 0, kHighestVolume, &volumeNumber) != 0) return kFailed;
    if (CheckPartnerFile(nameText, path) != 0 || SplitPartnerPath(path, &volume, &folder, fileName) != 0) {
      ReportTechErrorForFile("HandleIMPT()", "ReadFileContents()", kFailed, path[0] ? path : nameText);
      return kFailed;
    }
  }
  OldImportOptions options = {};
  char mode = FirstChar(message, "MOD?", 'N');
  options.mode = mode == 'R' || mode == 'M' ? mode : 'N';
  char select = FirstChar(message, "SEL?", 'Y');
  char show = FirstChar(message, "SHOW", 'Y');
  char distance = FirstChar(message, "DIST", 'N');
  // SEL? N leaves the selection the user had: the new objects are only shown.
  options.select = select == 'Y' ? 1 : 0;
  options.returnIDs = 1;
  options.mapID = mapID;
  if (distance != 'N') {
    char centre[40] = "";
    i32 status = GetIACParam(message, "CNTR", centre, 39, 1);
    if (status == 0) status = ParseCentre(centre, &options.originLongitude, &options.originLatitude);
    if (status != 0) {
      if (source) DisposePtrBlock(source);
      return kFailed;
    }
    options.convert = 1;
    options.unit = distance == 'Y' ? FirstChar(message, "UNIT", 'M') : distance;
  }
  char psig[5];
  ReadSenderPSIG(message, psig);
  ForgetPartnerRefusal();
  if (!PartnerMayEdit(mapID, 0, kPartnerAddRight, psig)) {
    if (source) DisposePtrBlock(source);
    // Refused whole: the partner learns it from an answer with no IDs.
    ReplyOBID(nullptr, nullptr);
    TellPartnerRefusal();
    return 0;
  }
  // The layers this import makes are the partner's, whichever map they are on.
  options.partner = 1;
  Handle text = nullptr;
  if (source) {
    i32 size = (i32)strlen(source) + 1;
    text = MyNewHandle(size);
    if (text) memcpy(*text, source, size);
    DisposePtrBlock(source);
    if (!text) {
      ReportTechError("HandleIMPT()", "MyNewHandle()", memFullErr);
      return kFailed;
    }
  }
  i16 selectMode = select == 'Y' ? kSelectReplace : kSelectLeave;
  ShowRequest queue;
  queue.selectMode = selectMode;
  queue.zoomMode = kZoomShow;
  queue.operation = kShowClear;
  ShowOnMap(queue);
  char layer[32] = "";
  i32 status = 0;
  Handle ids = nullptr;
  {
    PartnerImportScope rights(psig);
    OldImportSource source;
    source.text = text;
    source.volume = volume;
    source.folder = folder;
    source.fileName = text ? nullptr : fileName;
    ids = OldImportObjects(source, options, layer, &status);
  }
  queue.operation = kShowEndBatch;
  ShowOnMap(queue);
  if (GetDrawSuspendCount() != 0) ShowPendingObjects();
  Handle lines = nullptr;
  if (ids) AppendObjectLines(*ids, layer, mapName, &lines);
  ReplyOBID(ids, lines);
  // Records on layers the partner may not change were skipped.
  TellPartnerRefusal();
  if (ids) DisposeHandle(ids);
  if (lines) DisposeHandle(lines);
  if (show == 'Y') {
    SuspendDrawingUntilShown();
    BringMainWindowToFront();
  }
  return 0;
}

void InstallPartnerImportRights() { InstallSenderRightsProc(PartnerImportRights); }

i32 HandleIMP2(const char* message) {
  char fileText[256] = "", ids[2] = "", forward[20] = "";
  if (GetIACParam(message, "FILE", fileText, 255, 1) != 0) return kFailed;
  GetIACParam(message, "IDS ", ids, 1, 0);
  GetIACParam(message, "FRWD", forward, 19, 0);
  if (forward[0] != 'N' && forward[0] != 'n') BringMainWindowToFront();
  char path[kPartnerPathSize] = "", name[kPartnerPathSize] = "";
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  if (CheckPartnerFile(fileText, path) != 0 || SplitPartnerPath(path, &volume, &folder, name) != 0) {
    char text[kPartnerPathSize + 40];
    snprintf(text, sizeof text, "File does not exist:\r\n%s", fileText);
    StopAlert(text);
    return kFailed;
  }
  const char* stat = "E";
  char psig[5];
  ReadSenderPSIG(message, psig);
  char passName[kPartnerPathSize] = "";
  MakePassFileName(name, passName, sizeof passName);
  // The pass file replaces its namesake, which must never be the file
  // being imported; a user who may not edit gets no import at all.
  i32 refused = (ids[0] == 'Y' && lstrcmpiA(passName, name) == 0) || !gSettings.EditPermission;
  if (!refused) {
    PartnerImportScope rights(psig);
    i32 status = ImportFile(volume, folder, name, ids[0] == 'Y' ? "" : nullptr);
    // C is the user's Stop; a syntax error whose expected token kind is 1
    // is an error like any other.
    stat = status == 0 ? "Y" : ImportStoppedByUser() ? "C" : "E";
  }
  ForgetPartnerRefusal();
  // The import tells of the objects it skipped itself.
  if (!gSettings.EditPermission) NotePartnerRefusal(kPartnerNoEditPermission, 0, 0);
  IACParam params[] = {{"STAT", kIACTextKind, stat}, {"", 0, nullptr}};
  ReplyToPartner("IMP!", params);
  TellPartnerRefusal();
  return 0;
}
