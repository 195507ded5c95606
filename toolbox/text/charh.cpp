#include "toolbox/text/charh.h"

#include <cstring>

#include "toolbox/memory/handle_resize.h"

i32 AddToCHARH(CHARH* text, i32* used, const char* addition) {
  i32 length = (i32)std::strlen(addition);
  if (!*text) {
    *text = MyNewHandleClear(length + 1);
    if (!*text) return memFullErr;
    *used = 0;
  }
  i64 need = (i64)*used + length;
  if (GetHandleSize(*text) < need + 1) {
    i64 extra = 100ll * length;
    if (extra < kCHARHMinReserve) extra = kCHARHMinReserve;
    if (extra > kCHARHMaxReserve) extra = kCHARHMaxReserve;
    i64 roomy = need + extra + 1;
    if (roomy <= 0x7FFFFFFFll) MySetHandleSize(*text, (i32)roomy);
    if (roomy > 0x7FFFFFFFll || MemError() != noErr || GetHandleSize(*text) < roomy) {
      if (need + 1 <= 0x7FFFFFFFll) MySetHandleSize(*text, (i32)(need + 1));
      if (need + 1 > 0x7FFFFFFFll || MemError() != noErr || GetHandleSize(*text) < need + 1) {
        // Callers pass a non-zero result up, so the text is never silently cut.
        ReportHandleResizeFailure("AddToCHARH()");
        return memFullErr;
      }
    }
  }
  std::memcpy(**text + *used, addition, (size_t)length + 1);
  *used += length;
  return noErr;
}

i32 AddLineToCHARH(CHARH* text, i32* used, const char* addition) {
  i32 status = AddToCHARH(text, used, addition);
  if (status != noErr) return status;
  return AddToCHARH(text, used, "\r\n");
}

char* AppendLine(char* buffer, const char* line) {
  // The end is kept between calls so a series of appends costs no rescans;
  // it is found again whenever it no longer marks this buffer's end.
  static char* base = nullptr;
  static char* end = nullptr;
  if (buffer[0] == 0) {
    base = buffer;
    end = buffer;
  } else if (base != buffer || !end || *end != 0 || end == buffer) {
    base = buffer;
    end = buffer + std::strlen(buffer);
  }
  size_t length = std::strlen(line);
  std::memcpy(end, line, length);
  end += length;
  std::memcpy(end, "\r\n", 3);
  end += 2;
  return buffer;
}
