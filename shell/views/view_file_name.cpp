#include "shell/views/view_file_name.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "toolbox/files/folder_items.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"

namespace {

bool HasUsableCharacter(const char* name) {
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
    if (isalnum(*p) || *p >= 0x80) return true;
  }
  return false;
}

struct Folder {
  VolumeIndex volume;
  DirRef folder;
};

i32 ExistsInViewsFolder(const char* name, void* context) {
  const Folder* f = static_cast<const Folder*>(context);
  return ItemExists(f->volume, f->folder, name);
}

}  // namespace

i32 MakeViewFileNameWith(const char* viewName, i32 limit, NameExistsProc exists, void* context, char* out) {
  char base[kMaxSafeFileName + 1];
  snprintf(base, sizeof base, "%s", viewName ? viewName : "");
  for (char* p = base; *p; ++p) {
    if (*p == '.') *p = '_';
  }
  char safe[kMaxSafeFileName + 1];
  if (MakeSafeFileName(base, safe, (i32)sizeof safe) != 0 || !HasUsableCharacter(safe)) strcpy(safe, "View");
  return MakeUniqueFileNameWith(safe, ".VEW", limit, exists, context, out);
}

i32 MakeViewFileName(VolumeIndex volume, DirRef folder, const char* viewName, char* out) {
  Folder f = {volume, folder};
  i32 limit = HasLongFileNames(volume) ? kLongViewBaseLimit : kShortViewBaseLimit;
  return MakeViewFileNameWith(viewName, limit, ExistsInViewsFolder, &f, out);
}
