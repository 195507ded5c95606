/*
 * Turns one object line into an ObjectLine: the three fields are cut out and checked first, then
 * the layer and map texts are looked up in the tables. Bad form makes the parse fail, while an
 * unknown name only leaves its ID at -1, which the caller has to check.
 */
#include "partners/commands/object_lines.h"

#include <cctype>
#include <cstring>

#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"

namespace {

i32 IsLineEnd(char c) { return c == 0 || c == '\r' || c == '\n'; }

// Copies one field of at most limit characters; *at moves past it and its
// TAB. -1 when the field is longer.
i32 CopyField(const char** at, char* out, i32 limit) {
  i32 n = 0;
  const char* p = *at;
  while (!IsLineEnd(*p) && *p != '\t') {
    // The test comes before the copy, so with a limit of 31 the 31st character is stored and a
    // 32nd fails; out needs limit + 1 bytes. On failure *at stays where it was.
    if (n == limit) return kFailed;
    out[n++] = *p++;
  }
  out[n] = 0;
  if (*p == '\t') p++;
  *at = p;
  return 0;
}

i32 IsDigitsOnly(const char* text) {
  // Empty text is not a code, so an empty map field never gets compared with the maps' codes.
  if (!*text) return 0;
  for (; *text; text++) {
    if (!isdigit((unsigned char)*text)) return 0;
  }
  return 1;
}

}  // namespace

i32 ParseObjectLine(const char* line, ObjectLine* out) {
  memset(out, 0, sizeof *out);
  out->layerID = out->mapID = -1;
  const char* at = line;
  // CopyField refuses more than 16 characters and the strlen test refuses fewer.
  if (CopyField(&at, out->idText, 16) != 0 || strlen(out->idText) != 16) return kFailed;
  for (const char* c = out->idText; *c; c++) {
    if (!isxdigit((unsigned char)*c)) return kFailed;
  }
  if (CopyField(&at, out->layerText, kObjectLineLayerLimit) != 0) return kFailed;
  if (CopyField(&at, out->mapText, kObjectLineMapLimit) != 0) return kFailed;
  out->layerID = LayerNameToID(out->layerText);
  out->mapID = MapNameToID(out->mapText);
  // Names win over codes: a map actually named "1234" is taken before one whose code is 1234.
  // Among equal codes the first in the table is used.
  if (out->mapID == -1 && IsDigitsOnly(out->mapText)) {
    for (i32 i = 0; i < MapCount; i++) {
      if (strcmp(MapAt(i)->code, out->mapText) == 0) {
        out->mapID = MapAt(i)->mapID;
        strncpy(out->mapText, MapAt(i)->name, kObjectLineMapLimit);
        // strncpy writes no terminator when the name fills the limit.
        out->mapText[kObjectLineMapLimit] = 0;
        break;
      }
    }
  }
  return 0;
}
