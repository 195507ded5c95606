#include "render/unique_file_name.h"

#include <stdio.h>
#include <string.h>

#include "toolbox/memory/alerts.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"

i32 MakeUniqueFileNameWith(const char* base, const char* extension, i32 limit, NameExistsProc exists, void* context,
                           char* out) {
  out[0] = 0;
  if (limit < 1) limit = 1;
  if (limit > 251) limit = 251;
  if (!extension) extension = "";
  // The text comes from the user or a partner: it becomes a bare name
  // confined to the folder (no separators, drives, device names, leading
  // or trailing dots and blanks) before it is cut.
  char name[kMaxSafeFileName + 1];
  if (MakeSafeFileName(base, name, (i32)sizeof name) != 0) return -1;
  name[limit] = 0;
  // The cut can leave a trailing dot or form a device name again.
  SanitizeFileName(name);
  size_t length = strlen(name);
  size_t digitAt = length < (size_t)limit ? length : length - 1;

  char candidate[2 * kMaxSafeFileName + 2];
  snprintf(candidate, sizeof candidate, "%s%s", name, extension);
  for (char digit = '2'; exists && exists(candidate, context); ++digit) {
    if (digit > '9') {
      char text[kResourceStringSize + 1];
      StopAlert(GetMessageString(532, text));
      return -1;
    }
    name[digitAt] = digit;
    name[digitAt + 1] = 0;
    snprintf(candidate, sizeof candidate, "%s%s", name, extension);
  }
  strcpy(out, candidate);
  return 0;
}

namespace {

struct FolderRef {
  VolumeIndex volume;
  DirRef folder;
};

i32 ExistsInFolder(const char* name, void* context) {
  const FolderRef* f = static_cast<const FolderRef*>(context);
  return ItemExists(f->volume, f->folder, name);
}

}  // namespace

i32 MakeUniqueFileName(VolumeIndex volume, DirRef folder, const char* base, char* out, const char* extension) {
  FolderRef ref = {volume, folder};
  return MakeUniqueFileNameWith(base, extension, HasLongFileNames(volume) ? 251 : 8, &ExistsInFolder, &ref, out);
}
