#include "store/tables/map_folder_mends.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "store/compaction/compact_files.h"
#include "store/tables/load_mends.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"

namespace {

// The names of the folder the scan hands over; the scan's callbacks carry
// no data of their own.
std::vector<std::string>* gListing = nullptr;

i32 KeepName(FolderItem* item) {
  gListing->push_back(item->name);
  return 0;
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

}  // namespace

void MendMapFolder(VolumeIndex volume, DirRef folder, const char* mapName) {
  std::vector<std::string> names;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  MendCompactions(volume, folder, mapName, names);
}
