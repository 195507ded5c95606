/*
 * Keeps track of which layer files a partner controls, and starts and ends that control. A layer
 * file's control number ties everything together: a positive one names files in the FRIENDS
 * folder, a negative one a memory slot, and 0 means no control. CTRL first ends the file's earlier
 * control, then writes the new files, and marks the layer file as controlled only once they are
 * complete. The ways of ending control by partner, by map or for all files run one filter over the
 * layer files, which releases files or slot and asks for a redraw.
 */
#include "partners/commands/layer_control.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "partners/commands/partner_numbers.h"
#include "partners/commands/partner_reply.h"
#include "partners/friend_files.h"
#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "render/view.h"
#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

struct LayerControlRec {
  i32 nextControlNumber;
  LayerControlSlot slots[kLayerControlSlotCount];
};

// Numbering starts at 1 because 0 marks a free slot and an uncontrolled layer file.
LayerControlRec gControl = {1, {}};

}  // namespace

const i32& NextControlNumber = gControl.nextControlNumber;
LayerControlSlot const (&LayerControlSlots)[kLayerControlSlotCount] = gControl.slots;

i32 TakeControlNumber() { return gControl.nextControlNumber++; }

void ResetControlNumbers() { gControl.nextControlNumber = 1; }

// Old handles are overwritten, not disposed, so the slot should be empty when this is called.
void FillControlSlot(i32 index, Handle ids, Handle entries) {
  if (index < 0 || index >= kLayerControlSlotCount) return;
  gControl.slots[index].ids = ids;
  gControl.slots[index].entries = entries;
}

void ClaimControlSlot(i32 index, i32 controlNumber) {
  if (index < 0 || index >= kLayerControlSlotCount) return;
  gControl.slots[index].controlNumber = controlNumber;
}

// Clearing the whole slot also sets its number to 0, so it can be used again and a second call
// finds no handles to dispose.
void FreeControlSlot(i32 index) {
  if (index < 0 || index >= kLayerControlSlotCount) return;
  LayerControlSlot& slot = gControl.slots[index];
  if (slot.ids) DisposeHandle(slot.ids);
  if (slot.entries) DisposeHandle(slot.entries);
  slot = {};
}

namespace {

const u32 kTextCreator = ('t' << 24) | ('t' << 16) | ('x' << 8) | 't';
const u32 kTextFileType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';
const i32 kIDSBuffer = 10000;

i32 LookupSlot(i32 controlNumber, LayerControlSlotView* view) {
  for (i32 i = 0; i < kLayerControlSlotCount; i++) {
    // Free slots carry number 0, so without the first test a lookup of 0 would return a free slot
    // as a match.
    if (controlNumber != 0 && LayerControlSlots[i].controlNumber == controlNumber) {
      if (view) *view = {LayerControlSlots[i].ids, LayerControlSlots[i].entries};
      return i;
    }
  }
  return -1;
}

// Either file may be missing, so the results of the deletions are ignored.
void DeleteControlFiles(i32 number) {
  char path[MAX_PATH];
  if (ControlFilePath(number, "IDS", path) == 0) DeleteFileA(path);
  if (ControlFilePath(number, "TDO", path) == 0) DeleteFileA(path);
}

// Numbers begin at 1 again in each run, so files left behind could be taken for those of a new
// control. The patterns take every file with these extensions, whatever its name.
void RemoveLeftoverControlFiles() {
  char folder[MAX_PATH];
  VolumeIndex volume;
  DirRef ref;
  if (GetFriendsFolder(folder, &volume, &ref) != 0) return;
  for (const char* pattern : {"*.IDS", "*.TDO"}) {
    WIN32_FIND_DATAA found;
    HANDLE walk = FindFirstFileA((std::string(folder) + pattern).c_str(), &found);
    if (walk == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA((std::string(folder) + found.cFileName).c_str());
    } while (FindNextFileA(walk, &found));
    FindClose(walk);
  }
}

struct ClearFilter {
  i32 partner;  // -2: any
  i32 mapID;    // -1: any
  i32 flaggedOnly;
};

// A partner of 0 or more selects by the partner's index. Any negative partner, including the -1
// the callers pass, selects every layer file that has a control number. Map and mark then narrow
// the choice further.
i32 ClearMatching(LayerFileRecord* file, void* data) {
  const ClearFilter* f = (const ClearFilter*)data;
  if (file->controlNumber == 0 && f->partner == -2) return 0;
  if (f->partner >= 0 && file->controllingPartner != f->partner) return 0;
  if (f->partner < 0 && file->controlNumber == 0) return 0;
  if (f->mapID != -1 && file->mapID != f->mapID) return 0;
  if (f->flaggedOnly) {
    i32 index = MapIDToIndex(file->mapID);
    // A map that is no longer in the table counts as unmarked.
    if (index < 0 || !MapAt(index)->mark) return 0;
  }
  ClearLayerFileControl(file);
  StoreInvalMapAndBoxes(kRedrawEverything);
  return 0;
}

void NoteMapRemoved(i32 mapID) { ClearMapControls(mapID); }

struct IDWrite {
  BufferedFile* file;
  WRect view;
  i32 status;
};

// Writes the ID of each live object whose rectangle meets the view. A failure or a cancel is kept
// in status as well as returned, so that HandleCTRL can test both.
i32 WriteViewID(const SummaryRecord& rec, i32, void* data) {
  IDWrite* w = (IDWrite*)data;
  if (CheckCancelKeys()) return w->status = kFailed;
  if (IsSummaryRecordDeleted(rec) || EqualWRects(rec.rect, ZeroWRect)) return 0;
  WRect common = IntersectWRect(rec.rect, w->view);
  if (EqualWRects(common, EmptyWRect)) return 0;
  char text[17];
  ObjectIDToText(rec.id, text);
  // The IDs follow each other as 16 characters without separator or terminator: three objects make
  // 48 bytes, and the third starts at offset 32.
  i32 count = 16;
  return w->status = FSWriteBuf(w->file, &count, text);
}

// An empty path tells the partner that no control was set up.
i32 ReplyCTL(const char* path) {
  IACParam params[] = {{"PATH", kIACTextKind, path}, {"", 0, nullptr}};
  return ReplyToPartner("CTL!", params);
}

// VIEW: south, west, north, east in degrees.
i32 ParseControlView(const char* text, WRect* out) {
  // Zero-filled, so each copied piece is terminated; pieces of 32 characters or more are refused.
  // "44.5 -93.5 45 -93" gives the low corner from the first two pieces and the high corner from
  // the last two.
  char parts[4][32] = {};
  const char* at = text;
  for (i32 i = 0; i < 4; i++) {
    while (*at == ' ' || *at == '\t') at++;
    size_t n = strcspn(at, " \t");
    if (n == 0 || n >= sizeof parts[i]) return kFailed;
    memcpy(parts[i], at, n);
    at += n;
  }
  while (*at == ' ' || *at == '\t') at++;
  // Anything after the fourth number makes the view invalid.
  if (*at) return kFailed;
  WPoint low, high;
  if (ParsePartnerLatLong(parts[0], parts[1], &low) != 0 || ParsePartnerLatLong(parts[2], parts[3], &high) != 0)
    return kFailed;
  out->xMin = low.x;
  out->yMin = low.y;
  out->xMax = high.x;
  out->yMax = high.y;
  return 0;
}

}  // namespace

void InstallLayerControlHooks() {
  InstallLayerControlSlotLookup(LookupSlot);
  EditStoreHooks().noteMapRemoved = NoteMapRemoved;
}

void StartLayerControl() { RemoveLeftoverControlFiles(); }

i32 ControlFilePath(i32 number, const char* extension, char* path) {
  VolumeIndex volume;
  DirRef ref;
  if (GetFriendsFolder(path, &volume, &ref) != 0) return kFailed;
  // The number is appended to the folder already in path, so the folder text has to end with its
  // separator.
  size_t length = strlen(path);
  snprintf(path + length, MAX_PATH - length, "%ld.%s", (long)number, extension);
  return 0;
}

// The sign of the number decides what is released. The drawing is not invalidated here, so callers
// that need a redraw ask for it themselves.
i32 ClearLayerFileControl(LayerFileRecord* file) {
  i32 n = file->controlNumber;
  if (n > 0) DeleteControlFiles(n);
  if (n < 0) {
    for (i32 i = 0; i < kLayerControlSlotCount; i++) {
      if (LayerControlSlots[i].controlNumber == n) FreeControlSlot(i);
    }
  }
  if (n != 0) file->controllingPartner = -1;
  file->controlNumber = 0;
  file->controlBounds = EmptyWRect;
  return 0;
}

void ClearAllLayerFileControls() {
  ClearFilter all = {-1, -1, 0};
  ForEachLayerFileInPlace(ClearMatching, &all, 2, 0, 0);
}

void ClearPartnerControls(i32 partnerIndex) {
  // A negative index would match every controlled file in ClearMatching, so an unknown partner
  // must stop here.
  if (partnerIndex < 0) return;
  ClearFilter byPartner = {partnerIndex, -1, 0};
  ForEachLayerFileInPlace(ClearMatching, &byPartner, 2, 0, 0);
}

void ClearMapControls(i32 mapID) {
  // In the filter -1 means any map, so a map that wasn't found would otherwise end control on all
  // of them.
  if (mapID == -1) return;
  ClearFilter byMap = {-1, mapID, 0};
  ForEachLayerFileInPlace(ClearMatching, &byMap, 2, 0, 0);
}

i32 ClearControlOfFlaggedMap(LayerFileRecord* file, void* data) {
  ClearFilter flagged = {-1, -1, 1};
  (void)data;
  return ClearMatching(file, &flagged);
}

i32 HandleCTRL(const char* message) {
  char mapName[42] = "", layerName[32] = "", mode[6] = "";
  if (GetIACParam(message, "MAPN", mapName, 41, 1) != 0) return kFailed;
  if (GetIACParam(message, "LAYR", layerName, 31, 1) != 0) return kFailed;
  if (GetIACParam(message, "MODE", mode, 5, 1) != 0) return kFailed;
  i32 mapID = MapNameToID(mapName), layerID = LayerNameToID(layerName);
  i32 mapIndex = 0, fileIndex = 0;
  if (mapID == -1 || layerID == -1) return ReplyCTL("");
  i32 n = TakeControlNumber();
  if (AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mapIndex, &fileIndex) != 0) return ReplyCTL("");
  LayerFileRecord* layerFile = EditLayerFileAt(mapIndex, fileIndex);
  // The earlier control ends before the mode is looked at, so it is gone even if setting up the
  // new one fails.
  ClearLayerFileControl(layerFile);
  if (CompareCollated(mode, "OFF", -1, 0) == 0) {
    StoreInvalMapAndBoxes(kRedrawEverything);
    return 0;
  }
  char path[MAX_PATH], name[32];
  VolumeIndex volume;
  DirRef friends;
  if (GetFriendsFolder(path, &volume, &friends) != 0) return ReplyCTL("");
  snprintf(name, sizeof name, "%ld.IDS", (long)n);
  // Also removes a .TDO with this number, so that old drawing codes are not read for the new
  // control.
  DeleteControlFiles(n);
  i32 status = hcreate(volume, friends, name, kTextCreator, kTextFileType);
  if (status != 0) {
    ReportTechError("HandleCTRL()", "hcreate()", status);
    return ReplyCTL("");
  }
  BufferedFile file = {};
  if ((status = FSOpenBuf(volume, friends, name, &file, kIDSBuffer, 0)) != 0) {
    ReportTechError("HandleCTRL()", "FSOpenBuf()", status);
    return ReplyCTL("");
  }
  WRect rect = CurrentView;
  // ON2 leaves the IDS file empty and only sets the bounds. Any mode besides OFF and ON2 is
  // treated as ON.
  if (CompareCollated(mode, "ON2", -1, 0) == 0) {
    char view[100] = "";
    status = GetIACParam(message, "VIEW", view, 99, 1);
    if (status == 0) status = ParseControlView(view, &rect);
  } else {
    IDWrite write = {&file, rect, 0};
    status = ForEachSummaryRecordAll(mapID, layerID, WriteViewID, &write, nullptr, nullptr);
    if (status == 0) status = write.status;
  }
  // The close stands first in the condition so that it runs after a failed walk too, and the file
  // is closed before it is deleted below. An earlier failure keeps its own status.
  if (FSCloseBuf(&file) != 0 && status == 0) status = kFailed;
  if (status != 0) {
    DeleteControlFiles(n);
    return ReplyCTL("");
  }
  // The table may have moved while the walk read the summary file.
  layerFile = EditLayerFileAt(MapIDToIndex(mapID), LayerIDToFileIndex(MapIDToIndex(mapID), layerID));
  layerFile->controlNumber = n;
  layerFile->controllingPartner = FindFriendBySign(ReplySignature);
  layerFile->controlBounds = rect;
  LayerRecord* layer = EditLayerAt(LayerIDToIndex(layerID));
  // Mode 3 already shows the layer, with names; lower modes are raised to 2 so that the controlled
  // layer is visible.
  if (layer->showMode != 3) layer->showMode = 2;
  strcat(path, name);
  return ReplyCTL(path);
}
