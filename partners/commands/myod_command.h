// MYOD: a partner asks for the selected objects, the search collection or
// the objects of its own object lines, and gets them back in a YROD reply,
// inline or in YRODLST2.TXT.
#pragma once
#include "toolbox/memory/status.h"

i32 HandleMYOD(const char* message);
