// The user's legend setting while a partner's legend (picture or rows) is
// up: kept when the first partner legend replaces it, brought back when the
// partner hands the box back, and the one a settings save writes, so a
// partner's legend never outlives the run.
#pragma once
#include "toolbox/memory/status.h"

// Keeps the current shown flag and mode when the mode is the user's (0 or
// 1); while a partner legend is up the kept setting stays as it is.
void KeepUserLegendSetting();
// Puts the kept setting back and forgets it; 0, or -1 (no change) when
// nothing is kept.
i32 RestoreUserLegendSetting();
// The setting a save writes: the current one while it is the user's, else
// the kept one (or the box hidden with the picture when nothing is kept).
void GetUserLegendSetting(i32* shown, i16* mode);
// Forgets the kept setting (a new run).
void ForgetUserLegendSetting();
