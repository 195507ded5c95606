/*
 * Compares names through CompareCollated and looks up compass prefixes in two blank-separated
 * message lists.
 */
#include "render/name_texts.h"

#include <string.h>

#include "resources/message_numbers.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

const int kNameSize = 256;

void CutAtSuffix(const char* in, char* out) {
  // A null name becomes the empty one. strncpy leaves a text of 255 or more characters unended,
  // hence the zero set next; "Main (north)" ends up as "Main".
  strncpy(out, in ? in : "", kNameSize - 1);
  out[kNameSize - 1] = 0;
  char* paren = strchr(out, '(');
  if (paren) *paren = 0;
  size_t n = strlen(out);
  while (n > 0 && out[n - 1] == ' ') out[--n] = 0;
}

}  // namespace

i16 EqualNamesIgnoringSuffix(const char* a, const char* b) {
  char ca[kNameSize], cb[kNameSize];
  CutAtSuffix(a, ca);
  CutAtSuffix(b, cb);
  return CompareCollated(ca, cb, -1, 0) == 0 ? 1 : 0;
}

i16 CompareNamesNoCase(const char* a, const char* b) { return CompareCollated(a, b, -1, 0); }

i16 GetDirectionPrefix(const char* name, char* prefix) {
  prefix[0] = 0;
  size_t n = name ? strlen(name) : 0;
  if (n < 3) return 0;
  char list[kResourceStringSize + 1];
  char head[4] = {name[0], name[1], 0, 0};
  GetMessageString(kMsgCompassLetters, list);  // "N S W E "
  if (ContainsNoCase(list, head)) {
    strcpy(prefix, head);
    return 1;
  }
  // "NE 5th" fails the first list with "NE" and is found in the second with "NE "; the name must
  // be longer than those three characters.
  if (n < 4) return 0;
  head[2] = name[2];
  GetMessageString(kMsgCompassAbbreviations, list);  // "N. S. W. E. NE NW SE SW "
  if (ContainsNoCase(list, head)) {
    strcpy(prefix, head);
    return 1;
  }
  return 0;
}
