// Partner edits of existing objects: renaming one (NAME) and deleting the
// objects of object lines or of a layer's ID list (DELO). Both keep to the
// sender's rights (partner_rights.h): a refused change changes nothing and
// is not answered.
#pragma once
#include "toolbox/memory/status.h"

// "OBJ " (its first line an object line), PFIX, NAME and "ID  " (16
// hexadecimal digits that no other live object holds). An object not found
// gives alert 25575; the renamed object is shown.
i32 HandleNAME(const char* message);
// LST2 (object lines, or "FILE", TAB and a path), or LAYR, "MAP " and
// "IDS ". Partner deletions cannot be undone.
i32 HandleDELO(const char* message);
