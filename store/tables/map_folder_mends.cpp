#include "store/tables/map_folder_mends.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "store/compaction/compact_files.h"
#include "store/tables/layer_file_check.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/current_user.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/view_record.h"
#include "store/tables/views_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

// The names of the folder the scan hands over; the scan's callbacks carry
// no data of their own.
std::vector<std::string>* gListing = nullptr;
// The layer a stopped recovery was filling, for this load ("" or null: none).
const char* gStoppedRecoveryLayer = nullptr;

i32 KeepName(FolderItem* item) {
  gListing->push_back(item->name);
  return 0;
}

std::string ToUpperName(std::string name) {
  for (char& c : name) c = (char)toupper((unsigned char)c);
  return name;
}

std::string BaseOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void MendCompactions(VolumeIndex volume, DirRef folder, const char* mapName, const std::vector<std::string>& names) {
  std::set<std::string> bases;
  for (const std::string& name : names)
    if (IsCompactionLeftOver(name.c_str())) bases.insert(BaseOf(name));
  for (const std::string& base : bases) {
    CompactRecovery done = RecoverInterruptedCompaction(volume, folder, base.c_str());
    const char* what = nullptr;
    switch (done) {
      case kCompactUndone:
        what = "A compaction of the layer file was stopped before its new files were in: the layer file is as it "
               "was before.";
        break;
      case kCompactFinished:
        what = "A compaction of the layer file was stopped after its new files were in: it was finished.";
        break;
      case kCompactLeftOversRemoved:
        what = "The temporary files of a compaction that was stopped were removed; the layer file is as it was.";
        break;
      default:
        break;
    }
    if (!what) continue;
    char name[48], path[600];
    snprintf(name, sizeof name, "%s.SUM", base.c_str());
    NoteLoadMend(mapName, MakeFullPath(volume, folder, name, path), what);
  }
}

bool HasExtension(const std::string& name, const char* ext) {
  return name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ext) == 0;
}

// The layer a .SUM and .OBJ without their .LYR belong to: the listed layer
// whose layer files take this base (its first base, or that base with a
// number, as a second file of the name gets), unless the folder already has
// a layer file of it; else the base itself names a layer of its own.
std::string OrphanLayerName(VolumeIndex volume, DirRef folder, const std::string& base,
                            const std::set<std::string>& heldLayers) {
  for (i32 i = 0; i < LayerCount; ++i) {
    const char* name = LayerAt(i)->name;
    if (heldLayers.count(ToUpperName(name))) continue;
    char first[32];
    LayerFileFirstBase(name, volume, first);
    const size_t n = strlen(first);
    bool same = _stricmp(base.c_str(), first) == 0;
    if (!same && base.size() > n + 1 && _strnicmp(base.c_str(), first, n) == 0 && base[n] == '_') {
      same = true;
      for (size_t k = n + 1; k < base.size(); ++k) same = same && isdigit((unsigned char)base[k]);
    }
    if (same) return name;
  }
  // The repair menu's rebuilt layer file names its layer so.
  std::string own = _stricmp(base.c_str(), "Recovred") == 0 ? std::string("recovered") : base.substr(0, 31);
  return heldLayers.count(ToUpperName(own)) ? "" : own;
}

// The layer names the folder's .LYR files give.
std::set<std::string> HeldLayerNames(VolumeIndex volume, DirRef folder, const std::vector<std::string>& names) {
  std::set<std::string> held;
  for (const std::string& name : names) {
    if (!HasExtension(name, ".LYR")) continue;
    char image[32] = {};
    if (ReadFileContents(volume, folder, name.c_str(), image, (i32)sizeof image, nullptr) != 0) continue;
    image[31] = 0;
    held.insert(ToUpperName(image));
  }
  return held;
}

// A .SUM and .OBJ that hold objects but lost their .LYR (a layer deleted or
// renamed by a run that was stopped, or by hand) would be left out of the
// map at every start, their objects unseen. Their .LYR is made again, its
// count and bounds those of the live records, so the layer file loads and
// its layer is listed; a .LYR that cannot be made, or files that cannot be
// paired, are kept and named.
void RemakeLayerFileImage(VolumeIndex volume, DirRef folder, const char* mapName, const std::string& base,
                          std::set<std::string>* heldLayers) {
  char path[600];
  const std::string lyr = base + ".LYR";
  MakeFullPath(volume, folder, lyr.c_str(), path);
  const std::string layer = OrphanLayerName(volume, folder, base, *heldLayers);
  i32 live = -1;
  WRect bounds = EmptyWRect;
  if (!layer.empty() &&
      MendHalfDoneLayerFile("MendMapFolder()", mapName, volume, folder, base.c_str(), &live, &bounds) != 0)
    return;
  if (layer.empty() || live < 0) {
    char sum[600];
    MakeFullPath(volume, folder, (base + ".SUM").c_str(), sum);
    NoteLoadMend(mapName, sum,
                 layer.empty() ? "This .SUM and its .OBJ hold objects but have no .LYR, and every layer they could "
                                 "belong to already has a layer file in the map: they were left as they are."
                               : "This .SUM and its .OBJ have no .LYR and cannot be read whole: they were left as "
                                 "they are.");
    return;
  }
  LayerFileImage image = {};
  snprintf(image.name, sizeof image.name, "%s", layer.c_str());
  image.bounds = bounds;
  image.objectCount = live;
  uint8_t disk[kLayerFileImageSize];
  LayerFileImageToDisk(image, disk);
  Handle bytes = MyNewHandle(kLayerFileImageSize);
  if (!bytes) {
    ReportTechError("RemakeLayerFileImage()", "MyNewHandle()", memFullErr);
    return;
  }
  memcpy(*bytes, disk, sizeof disk);
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = lyr.c_str();
  contents.creator = kVeldranCreator;
  contents.type = kLayerFileType;
  contents.count = kLayerFileImageSize;
  contents.handle = bytes;
  i32 status = WriteFileContents(contents);
  DisposeHandle(bytes);
  if (status != 0) {
    ReportTechErrorForFile("RemakeLayerFileImage()", "WriteFileContents()", status, path);
    return;
  }
  heldLayers->insert(ToUpperName(layer));
  char text[400];
  snprintf(text, sizeof text,
           "The layer file's .SUM and .OBJ hold %ld live object%s but it had no .LYR (a change to it was stopped, "
           "or the .LYR was removed): its .LYR was made again for the layer \"%s\", with their count and bounds, "
           "so its objects are on the map again.",
           (long)live, live == 1 ? "" : "s", layer.c_str());
  NoteLoadMend(mapName, path, text);
}

// A new layer file's .SUM and .OBJ are made empty before the .LYR that
// names them: without it and still empty, they are the remains of a
// creation that was stopped, and go. Ones that hold data get their .LYR
// again.
void MendLayerFileOrphans(VolumeIndex volume, DirRef folder, const char* mapName,
                          const std::vector<std::string>& names) {
  std::set<std::string> withLyr, data;
  for (const std::string& name : names) {
    if (HasExtension(name, ".LYR")) withLyr.insert(ToUpperName(BaseOf(name)));
    if (HasExtension(name, ".SUM") || HasExtension(name, ".OBJ")) data.insert(BaseOf(name));
  }
  std::set<std::string> heldLayers;
  bool heldRead = false;
  std::set<std::string> seen;
  for (const std::string& base : data) {
    if (withLyr.count(ToUpperName(base)) || !seen.insert(ToUpperName(base)).second) continue;
    const std::string sum = base + ".SUM", obj = base + ".OBJ";
    i32 sumSize = 0, objSize = 0;
    const bool hasSum = ItemExists(volume, folder, sum.c_str()) != 0, hasObj = ItemExists(volume, folder, obj.c_str()) != 0;
    const bool sumHolds = hasSum && (MyGetFileSize(volume, folder, sum.c_str(), &sumSize) != 0 || sumSize != 0);
    const bool objHolds = hasObj && (MyGetFileSize(volume, folder, obj.c_str(), &objSize) != 0 || objSize != 0);
    if (sumHolds || objHolds) {
      if (hasSum && hasObj) {
        if (!heldRead) heldLayers = HeldLayerNames(volume, folder, names);
        heldRead = true;
        RemakeLayerFileImage(volume, folder, mapName, base, &heldLayers);
      } else {
        char path[600];
        NoteLoadMend(mapName, MakeFullPath(volume, folder, (hasSum ? sum : obj).c_str(), path),
                     hasSum ? "This .SUM holds object records but has no .LYR and no .OBJ: it was left as it is."
                            : "This .OBJ holds objects but has no .LYR and no .SUM: it was left as it is.");
      }
      continue;
    }
    bool removed = true;
    if (hasSum) removed = hdelete(volume, folder, sum.c_str()) == 0 && removed;
    if (hasObj) removed = hdelete(volume, folder, obj.c_str()) == 0 && removed;
    if (!removed) continue;
    char path[600];
    NoteLoadMend(mapName, MakeFullPath(volume, folder, (hasSum ? sum : obj).c_str(), path),
                 "A layer file was being made when the program stopped, before its .LYR was written: its empty "
                 ".SUM and .OBJ were removed.");
  }
}

// A saved view's picture (.BTS) is written before its .VEW: a picture
// whose .VEW is missing is the remains of a Save Current View that was
// stopped.
void MendViewsFolder(VolumeIndex volume, DirRef folder) {
  if (folder == 0 || folder == kNoDirRef) return;
  // A view file's replacement that was stopped leaves its temporary here.
  RemoveLeftoverTemporaries(volume, folder);
  std::vector<std::string> names;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  std::set<std::string> views;
  for (const std::string& name : names)
    if (HasExtension(name, ".VEW")) {
      char bitmap[40];
      if (MakeViewBitmapName(name.c_str(), bitmap)) views.insert(ToUpperName(bitmap));
    }
  for (const std::string& name : names) {
    if (!HasExtension(name, ".BTS") || views.count(ToUpperName(name))) continue;
    char path[600];
    MakeFullPath(volume, folder, name.c_str(), path);
    if (hdelete(volume, folder, name.c_str()) == 0)
      NoteLoadMend(nullptr, path,
                   "A view was being saved when the program stopped, before its .VEW was written: its picture was "
                   "removed.");
  }
}

// The layer files of the layer a stopped recovery was filling go, as a
// recovery that fails takes them.
void MendStoppedRecovery(VolumeIndex volume, DirRef folder, const char* mapName,
                         const std::vector<std::string>& names) {
  const char* layer = gStoppedRecoveryLayer;
  if (!layer || !layer[0]) return;
  for (const std::string& name : names) {
    if (!HasExtension(name, ".LYR")) continue;
    char image[32] = {};
    if (ReadFileContents(volume, folder, name.c_str(), image, (i32)sizeof image, nullptr) != 0) continue;
    image[31] = 0;
    if (strcmp(image, layer) != 0) continue;
    char path[600];
    MakeFullPath(volume, folder, name.c_str(), path);
    const std::string base = BaseOf(name);
    for (const char* ext : {".LYR", ".SUM", ".OBJ", ".SM2"}) {
      std::string file = base + ext;
      if (ItemExists(volume, folder, file.c_str())) hdelete(volume, folder, file.c_str());
    }
    NoteLoadMend(mapName, path, "The copies a recovery of deleted objects that was stopped had made here were removed.");
  }
}

}  // namespace

void SetStoppedRecoveryLayer(const char* layerName) { gStoppedRecoveryLayer = layerName; }

void MendViewsFolders() {
  DirRef shared = ProgramViewsFolder(), own = UserViewsFolder();
  MendViewsFolder(ProgramVolume(), shared);
  if (own != shared) MendViewsFolder(CurrentUser.volume, own);
}

void MendHalfMadeMapFolders(VolumeIndex volume, DirRef parent) {
  if (parent == 0 || parent == kNoDirRef) return;
  std::vector<std::string> subs;
  gListing = &subs;
  ForEachItemInFolder(volume, parent, nullptr, KeepName, nullptr);
  gListing = nullptr;
  for (const std::string& sub : subs) {
    if (sub.empty() || sub.back() != '\\') continue;
    DirRef folder = kNoDirRef;
    if (GetIDFromDirectory(&folder, sub.c_str(), 1) != 1 || ItemExists(volume, folder, kNameDotMapFile)) continue;
    std::vector<std::string> inside;
    gListing = &inside;
    ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
    gListing = nullptr;
    // An empty folder may be the user's own; only the program's own
    // temporaries say that a new map was being written into it.
    bool onlyTemporaries = !inside.empty();
    for (const std::string& name : inside) onlyTemporaries = onlyTemporaries && IsOwnTemporaryName(name.c_str());
    if (!onlyTemporaries) continue;
    for (const std::string& name : inside) hdelete(volume, folder, name.c_str());
    const std::string path = sub.substr(0, sub.size() - 1);
    const std::string leaf = path.substr(path.rfind('\\') + 1);
    if (hdelete(volume, parent, leaf.c_str()) == 0)
      NoteLoadMend(nullptr, path.c_str(),
                   "A map was being made when the program stopped, before its NAME.MAP was written: the folder "
                   "was removed.");
  }
}

void MendMapFolder(VolumeIndex volume, DirRef folder, const char* mapName) {
  std::vector<std::string> names;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  MendCompactions(volume, folder, mapName, names);
  MendStoppedRecovery(volume, folder, mapName, names);
  MendLayerFileOrphans(volume, folder, mapName, names);
}
