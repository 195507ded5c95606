// Connect Two Polylines (repair command 909): the two selected polylines
// are replaced by one that joins them at their nearest ends. Segment
// attributes are not carried over, so the first use in a run only warns.
#pragma once
#include <vector>

#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// 1 once the warning was shown in this run; changed only by the two below.
extern const i32& OneTimeWarningGiven;
void NoteOneTimeWarningGiven();
// The next use warns again, as in a new run.
void ForgetOneTimeWarning();

void ConnectTwoPolylines();
// The two vertex lists (x with the part-start bit) joined at their nearest
// ends; both meeting points stay, inner part starts too.
std::vector<WPoint> JoinPolylinePoints(const std::vector<WPoint>& a, const std::vector<WPoint>& b);
