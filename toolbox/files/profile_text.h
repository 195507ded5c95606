// Settings kept as text in an .INI file (the window's place in VELDRAN.INI),
// written through the file layer's fault seam like every other change.
#pragma once
#include <string>
#include <vector>

#include "toolbox/memory/status.h"

// Sets key = value in the section of the .INI file at the full path (a bare
// name is the Windows folder's file, as the system's profile calls take it); the
// file is replaced whole (a sibling temporary, flushed, then moved over
// it), so a failure leaves it as it was. 0, or -1 with the failure noted
// for the report that names it.
i32 WriteProfileText(const char* section, const char* key, const char* value, const char* fullPath);
// The edit WriteProfileText makes to the file's lines: the key's line in
// the section (its name and the key's in any case) replaced, else added at
// the section's end, else a new section at the end of the file.
void SetProfileText(std::vector<std::string>* lines, const char* section, const char* key, const char* value);
