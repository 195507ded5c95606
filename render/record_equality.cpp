/*
 * Compares stored records field by field and returns 1 for equal, 0 for different. Numbers must
 * match exactly, with no tolerance, and names are compared with case, up to their terminator or
 * the end of the field.
 */
#include "render/record_equality.h"

#include <string.h>

#include "geometry/world_coords.h"

i16 EqualObjectGraphics(const ObjectGraphics& a, const ObjectGraphics& b) {
  for (int i = 0; i < 8; ++i) {
    if (a.v[i] != b.v[i]) return 0;
  }
  return 1;
}

i16 EqualAttributeRecords(const AttributeRecord& a, const AttributeRecord& b) {
  if (a.partStart != b.partStart || a.x != b.x || a.y != b.y || a.mask != b.mask) return 0;
  for (int i = 0; i < kAttributeCount; ++i) {
    if (a.values[i] != b.values[i]) return 0;
  }
  return 1;
}

// Stored names end within their fields; a damaged one is compared only
// as far as the field goes.
static bool SameNameField(const char* a, const char* b, size_t field) { return strncmp(a, b, field) == 0; }

// The rect, the bitmap marker and the folder flag must match in both modes. After that byName
// compares the view and map names and ignores where the file is; otherwise volume, folder and file
// name decide and the view's name is ignored.
i16 EqualViews(const ViewRecord& a, const ViewRecord& b, i16 byName) {
  if (!EqualWRects(a.rect, b.rect) || a.bitmapMarker != b.bitmapMarker || a.inUserFolder != b.inUserFolder) {
    return 0;
  }
  if (byName) {
    return SameNameField(a.viewName, b.viewName, sizeof a.viewName) && SameNameField(a.mapName, b.mapName, sizeof a.mapName) ? 1
                                                                                                                   : 0;
  }
  return a.volume == b.volume && a.dirRef == b.dirRef && SameNameField(a.fileName, b.fileName, sizeof a.fileName) ? 1 : 0;
}
