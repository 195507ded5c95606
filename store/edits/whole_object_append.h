// A new object written whole: its record composed in memory and appended to
// the layer file's .OBJ in one write, its summary record appended once with
// its bounds and name key, and the layer file counting it and holding its
// bounds, as a creation followed by a write of every attribute leaves them.
// For a writer that has every value of the object at once and takes a
// failure back itself (an import, in its batch).
#pragma once
#include "store/records/whole_object_record.h"
#include "toolbox/memory/status.h"

// Appends the object to the map's existing layer file of the layer. A TEXT's
// rect is its text's box centred on the given rect (the view's rule, when
// installed); a CIRCLE's is made round on the ground; an ALIAS's summary
// record keeps ZeroWRect. Key 2 is written as given. Nothing is redrawn:
// the writer redraws what it changed once it is done (an import, the whole
// map window). 0 with the position in
// *outPosition, or the first failure (reported); after a failure the files
// may hold bytes past what the layer file counts, which the caller's
// take-back cuts off.
i32 AppendWholeObject(i32 mapID, i32 layerID, WholeObjectFields fields, i32* outPosition);
