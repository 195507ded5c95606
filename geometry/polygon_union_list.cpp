#include "geometry/polygon_union_list.h"

#include "geometry/handle_array.h"
#include "geometry/polygon_combine.h"
#include "geometry/segment_list.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Up to this many segments in all, the lists are united in pairs of pairs:
// the results stay small enough that each combination takes all of both
// polygons as pieces in any order, and one by one every step would take
// the whole growing result. Beyond it a small polygon joined to a large
// result costs a quick pass over the result, while two large halves cost
// every segment of both, over and over at each level: one by one is faster.
const i64 kPairsLimit = 8192;

// A new list with the segments of list (none for a null list); null after
// a report.
Handle CopyList(Handle list) {
  Handle copy = MyNewHandle(0);
  if (!copy) {
    ReportTechError("CopyList()", "MyNewHandle()", 0);
    return 0;
  }
  if (list && AppendPolygons(&copy, &list) != 0) {
    DisposeHandle(copy);
    return 0;
  }
  return copy;
}

void FreeUnionPiece(Handle h) {
  if (h) DisposeHandle(h);
}

// One round: out[k] becomes the union of in[2k] and in[2k + 1], an odd last
// entry goes on alone (as a copy when the round does not own its inputs).
// Owned inputs are freed as they are used. out may be in. The number of
// entries made, or -1 after a report, with everything made and owned freed.
i32 UniteInPairs(Handle* in, i32 n, bool owned, Handle* out) {
  i32 made = 0;
  bool failed = false;
  for (i32 i = 0; i < n; i += 2) {
    Handle a = in[i], b = i + 1 < n ? in[i + 1] : 0;
    Handle u = 0;
    if (!failed) {
      if (i + 1 < n) {
        i16 shared = 0;
        u = UnionPolygons(&a, &b, &shared);
      } else {
        u = owned ? a : CopyList(a);
      }
    }
    if (owned) {
      FreeUnionPiece(b);
      if (u != a) FreeUnionPiece(a);
    }
    if (!u) {
      failed = true;
      continue;
    }
    out[made++] = u;
  }
  if (!failed) return made;
  for (i32 k = 0; k < made; k++) FreeUnionPiece(out[k]);
  return -1;
}

// The lists united one by one in their order.
Handle UniteOneByOne(const Handle* lists, i32 count) {
  Handle acc = CopyList(lists[0]);
  for (i32 k = 1; k < count && acc; k++) {
    i16 shared = 0;
    Handle next = lists[k];
    Handle u = UnionPolygons(&acc, &next, &shared);
    DisposeHandle(acc);
    acc = u;
  }
  return acc;
}

}  // namespace

Handle UnionPolygonList(const Handle* lists, i32 count) {
  if (count <= 0) return 0;
  i64 total = 0;
  for (i32 k = 0; k < count; k++) total += SegmentCount(lists[k]);
  if (total > kPairsLimit) return UniteOneByOne(lists, count);
  HandleArray<Handle> level("UnionPolygonList()");
  if (!level.Reserve(count)) return 0;
  // The first round reads the caller's lists; later ones the unions made.
  i32 n = UniteInPairs(const_cast<Handle*>(lists), count, false, level.Items());
  while (n > 1) n = UniteInPairs(level.Items(), n, true, level.Items());
  return n == 1 ? level[0] : 0;
}
