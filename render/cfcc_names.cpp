/*
 * Finds feature class items by code in numbered string lists. The lookups all go through
 * FindCFCCEntry, whose cleared entry on a miss becomes an empty description.
 */
#include "render/cfcc_names.h"

#include <string.h>

#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

i16 FindCFCCEntry(i16 list, const char* code, char* entry) {
  char item[kResourceStringSize + 1];
  // Cleared before the null test, so a null code also leaves a valid empty string.
  entry[0] = 0;
  if (!code) return 0;
  for (i16 i = 1; i < 1000; ++i) {
    if (GetIndStringQuiet(item, list, i) <= 0 || item[0] == 0) break;
    if (CompareCollated(item, code, 3, 0) == 0) {
      strcpy(entry, item);
      return i;
    }
  }
  return 0;
}

static void DescriptionOf(const char* entry, char* description) {
  // Skips the three-character code and its blank; the length test keeps the offset inside the
  // string.
  strcpy(description, strlen(entry) > 4 ? entry + 4 : "");
}

void GetCFCCDescriptionIndex(const char* code, char* description, i16* index) {
  char entry[kResourceStringSize + 1];
  *index = FindCFCCEntry(kCFCCList, code, entry);
  DescriptionOf(entry, description);
}

void GetCFCCDescription(const char* code, char* description) {
  char entry[kResourceStringSize + 1];
  if (!FindCFCCEntry(kCFCCList, code, entry)) FindCFCCEntry(kCFCCExtraList, code, entry);
  DescriptionOf(entry, description);
}

void GetCFCCEntry(const char* code, char* entry) {
  if (FindCFCCEntry(kCFCCList, code, entry) || FindCFCCEntry(kCFCCExtraList, code, entry)) return;
  strncpy(entry, code ? code : "", 3);
  // strncpy writes no terminator when the code has three or more characters.
  entry[3] = 0;
}
