/*
 * Makes a free .VEW file name from a view's name in two steps, a cleaned base and then a search
 * for an unused name, which asks either the caller's callback or the folder itself.
 */
#include "shell/views/view_file_name.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "toolbox/files/safe_file_name.h"

namespace {

bool HasUsableCharacter(const char* name) {
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
    // Bytes from 0x80 up count as usable, so a name without ASCII letters is kept.
    if (isalnum(*p) || *p >= 0x80) return true;
  }
  return false;
}

// The view's name as a file base: its dots made '_', "View" when nothing usable is left.
void MakeViewFileBase(const char* viewName, char* safe) {
  char base[kMaxSafeFileName + 1];
  snprintf(base, sizeof base, "%s", viewName ? viewName : "");
  for (char* p = base; *p; ++p) {
    if (*p == '.') *p = '_';
  }
  // "..." has become "___" by now; with no letter or digit left, it gives way to "View".
  if (MakeSafeFileName(base, safe, kMaxSafeFileName + 1) != 0 || !HasUsableCharacter(safe)) strcpy(safe, "View");
}

}  // namespace

i32 MakeViewFileNameWith(const char* viewName, i32 limit, NameExistsProc exists, void* context, char* out) {
  char safe[kMaxSafeFileName + 1];
  MakeViewFileBase(viewName, safe);
  return MakeUniqueFileNameWith(safe, ".VEW", limit, exists, context, out);
}

i32 MakeViewFileName(VolumeIndex volume, DirRef folder, const char* viewName, char* out) {
  char safe[kMaxSafeFileName + 1];
  MakeViewFileBase(viewName, safe);
  return MakeUniqueFileNameCut(volume, folder, safe, out, ".VEW", kLongViewBaseLimit);
}
