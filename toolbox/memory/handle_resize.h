// Resizing a handle where its failure is reported at once.
#pragma once
#include "toolbox/memory/memory.h"

// Resizes h (a null handle fails); on failure reports it once as out of
// memory, naming caller and "MySetHandleSize()", and returns -108, the
// handle keeping its old data and size. 0 on success.
i32 ResizeHandleOrReport(Handle h, i32 newSize, const char* caller);
