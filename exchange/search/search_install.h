// What the search installs at start-up in the layers below it and in its
// own seams: the collection dialog that Copy to Search Collection opens,
// the show list's share of the object-list renumbering and removal, the
// hit test's "areas count as filled" of a partner's search and the aliases
// a distance search adds.
#pragma once
#include "toolbox/memory/status.h"

// flag: the configuration's USEVISIBLESCSUBSET, read whenever the
// collection dialog opens.
void InstallSearchHooks(const i32* useVisibleSubset);
