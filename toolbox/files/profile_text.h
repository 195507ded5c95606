// Settings kept as text in an .INI file (the window's place in VELDRAN.INI),
// written through the file layer's fault seam like every other change.
#pragma once
#include "toolbox/memory/status.h"

// Sets key = value in the section of the .INI file at the full path. 0, or
// -1 with the failure noted for the report that names it.
i32 WriteProfileText(const char* section, const char* key, const char* value, const char* fullPath);
