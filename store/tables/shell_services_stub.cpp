#include "store/tables/shell_services_stub.h"

#include <cstdio>

#include "store/tables/current_user.h"
#include "toolbox/files/folder_items.h"

namespace {

i32 AddFolderIfMissing(VolumeIndex volume, DirRef parent, const char* name, DirRef* ref) {
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", name);
  DirRef made = kNoDirRef;
  dircreate(volume, parent, copy, &made);  // -1 also when it exists: the ref says
  if (made == kNoDirRef || made == 0) return -1;
  *ref = made;
  return 0;
}

}  // namespace

void InstallDodoDarMenu() {}
void RemoveDodoDarMenu() {}
i32 BeginAdministration() { return 0; }
i32 PickUser() {
  SetSingleUser();
  return 0;
}
i32 CompactAllLayerFiles(i32) { return 0; }

i32 AddUserFolderIfMissing(const char* name, DirRef* ref) {
  if (*ref != 0 && *ref != kNoDirRef) return 0;
  return AddFolderIfMissing(CurrentUser.volume, CurrentUser.folder, name, ref);
}

i32 AddVELDRANFolderIfMissing(const char* name, DirRef* ref) {
  return AddFolderIfMissing(ProgramVolume(), ProgramFolder(), name, ref);
}
