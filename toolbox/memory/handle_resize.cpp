#include "toolbox/memory/handle_resize.h"

#include "toolbox/memory/tech_error.h"

i32 ResizeHandleOrReport(Handle h, i32 newSize, const char* caller) {
  if (h) {
    MySetHandleSize(h, newSize);
    if (MemError() == noErr) return noErr;
  }
  ReportTechError(caller, "MySetHandleSize()", memFullErr);
  return memFullErr;
}
