// Resizing a handle where its failure is reported at once.
#pragma once
#include "toolbox/memory/memory.h"

// Resizes h (a null handle fails); on failure reports it once as out of
// memory, naming caller and "MySetHandleSize()", and returns memFullErr, the
// handle keeping its old data and size. 0 on success. Callers whose own
// callers expect another failure code return that code instead.
i32 ResizeHandleOrReport(Handle h, i32 newSize, const char* caller);
// The same report for a resize the caller made or refused itself (a size
// past the block limit, a buffer that stayed too small after retries).
void ReportHandleResizeFailure(const char* caller);
