#include "render/hit_test/distance_selection.h"

#include "toolbox/memory/tech_error.h"

i32 SearchStopped = 0;

// Until the hit-test engine's collect mode is in, a distance search finds
// nothing rather than everything.
Handle SelectInsideOutside(i32, i32, i32, double, i32, i32* stopped, i32* sortedByIDs) {
  if (stopped) *stopped = 0;
  if (sortedByIDs) *sortedByIDs = 0;
  Handle rows = MyNewHandle(0);
  if (!rows) ReportTechError("SelectInsideOutside()", "MyNewHandle()", 0);
  return rows;
}
