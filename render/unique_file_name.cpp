#include "render/unique_file_name.h"

#include <stdio.h>
#include <string.h>

#include "resources/message_numbers.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/free_name.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"

namespace {

// The series of names: the name itself (number 1), then its last place
// replaced by 2 .. 9.
struct DigitSeries {
  char* name;
  size_t digitAt;
  const char* extension;
  NameExistsProc exists;
  void* context;
};

constexpr size_t kCandidateSize = 2 * kMaxSafeFileName + 2;

void MakeDigitCandidate(i32 number, char* out, void* data) {
  DigitSeries* s = static_cast<DigitSeries*>(data);
  if (number > 1) {
    s->name[s->digitAt] = (char)('0' + number);
    s->name[s->digitAt + 1] = 0;
  }
  snprintf(out, kCandidateSize, "%s%s", s->name, s->extension);
}

i32 DigitCandidateTaken(const char* name, void* data) {
  DigitSeries* s = static_cast<DigitSeries*>(data);
  return s->exists && s->exists(name, s->context);
}

}  // namespace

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

  char candidate[kCandidateSize];
  DigitSeries series = {name, digitAt, extension, exists, context};
  if (FindFreeNumberedName(1, 9, MakeDigitCandidate, DigitCandidateTaken, &series, candidate) == 0) {
    char text[kResourceStringSize + 1];
    StopAlert(GetMessageString(kMsgTooManySameNames, text));
    return -1;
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
  return MakeUniqueFileNameCut(volume, folder, base, out, extension, 251);
}

i32 MakeUniqueFileNameCut(VolumeIndex volume, DirRef folder, const char* base, char* out, const char* extension,
                          i32 longLimit) {
  FolderRef ref = {volume, folder};
  return MakeUniqueFileNameWith(base, extension, HasLongFileNames(volume) ? longLimit : 8, &ExistsInFolder, &ref, out);
}
