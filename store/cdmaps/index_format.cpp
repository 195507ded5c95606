/*
 * Holds the naming rules of the index text: layer codes, which folder and base names are accepted,
 * and the short bases of long layer names. The two name checks both rest on IsSafeFileName, the
 * folder check applying it part by part.
 */
#include "store/cdmaps/index_format.h"

#include <cstdio>
#include <cstring>

#include "store/cdmaps/cdmaps_messages.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

char LayerCodeChar(i32 entry) { return entry < 9 ? (char)('1' + entry) : (char)(0x41 + (entry - 9)); }

namespace {

// One part of a folder text, as a file system name.
bool IsSafeFolderPart(const char* part, size_t n) {
  if (n == 0 || n > (size_t)kMaxSafeFileName) return false;
  char copy[kMaxSafeFileName + 1];
  memcpy(copy, part, n);
  copy[n] = 0;
  if (strcmp(copy, ".") == 0 || strcmp(copy, "..") == 0) return false;
  // Blanks are legal in folder names; the safe-name test refuses them only
  // because outside names become single file names.
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)copy[i];
    if (c < 0x20 || strchr(":*?\"<>|/", c)) return false;
    if (c == ' ') copy[i] = '_';
  }
  return IsSafeFileName(copy) != 0;
}

}  // namespace

i32 IsSafeIndexFolder(const char* text) {
  if (!text || text[0] != '\\') return 0;
  const char* p = text + 1;
  // "\MAPS\CITY\" is checked as MAPS, then CITY; the closing backslash leaves nothing to test. A
  // doubled backslash gives an empty part and is refused.
  while (*p) {
    const char* end = strchr(p, '\\');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (!IsSafeFolderPart(p, n)) return 0;
    if (!end) break;
    p = end + 1;
  }
  return 1;
}

i32 IsSafeIndexBaseName(const char* base) {
  // 31 characters plus the terminator just fill the reader's 32-byte base field.
  return base && strlen(base) <= (size_t)kStandardBaseMax && IsSafeFileName(base) ? 1 : 0;
}

void StandardLayerFileBase(const char* layerName, char* out) {
  static const i16 kLongNames[][2] = {{kMsgMiscellaneousLayer, kMsgMiscellaneousBase},
                                      {kMsgMajorRoadsLayer, kMsgMajorRoadsBase},
                                      {kMsgBlockGroupsLayer, kMsgBlockGroupsBase}};
  for (const auto& pair : kLongNames) {
    char name[256];
    GetMessageString(pair[0], name);
    // An empty message must not match, or a layer without a name would get a standard base.
    if (name[0] && CompareCollated(layerName, name, -1, 0) == 0) {
      GetMessageString(pair[1], name);
      snprintf(out, 32, "%s", name);
      return;
    }
  }
  snprintf(out, 32, "%s", layerName);
}
