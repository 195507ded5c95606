/*
 * Resizes through MySetHandleSize, which returns nothing, so MemError is read straight after; a
 * null handle goes directly to the report.
 */
#include "toolbox/memory/handle_resize.h"

#include "toolbox/memory/tech_error.h"

void ReportHandleResizeFailure(const char* caller) { ReportTechError(caller, "MySetHandleSize()", memFullErr); }

i32 ResizeHandleOrReport(Handle h, i32 newSize, const char* caller) {
  if (h) {
    MySetHandleSize(h, newSize);
    if (MemError() == noErr) return noErr;
  }
  ReportHandleResizeFailure(caller);
  return memFullErr;
}
