// The Map List's rename of one map, made as one step: the map's folder, the
// extra maps' records of a map kept outside the program's and the user's
// folders, its NAME.MAP and every view that names it.
#pragma once
#include "toolbox/memory/status.h"

// The map at mapIndex, whose record already holds its new name, was called
// oldName. When any step fails (each reported where it happens, a view file
// by its name) the steps already made are taken back and the record gets
// oldName again, so that the map keeps the name its views give it. 0, or the
// failure.
i32 RenameMapEverywhere(i32 mapIndex, const char* oldName, i32 (*renameInViews)(const char*, const char*));
