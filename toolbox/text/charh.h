// Growing texts. A CHARH is a handle of characters with a used length that
// the caller keeps beside it; the text is NUL-terminated at the used length
// and the handle may be larger. A null handle is an empty text whose handle
// is not made yet. Both are passed by address.
#pragma once
#include "toolbox/memory/memory.h"

typedef Handle CHARH;

enum : i32 {
  kCHARHMinReserve = 1000,  // growth reserve: 100 x the appended length, within these bounds
  kCHARHMaxReserve = 10000
};

i32 AddToCHARH(CHARH* text, i32* used, const char* addition);  // appends; 0, or memFullErr when the handle cannot hold it
i32 AddLineToCHARH(CHARH* text, i32* used,
                   const char* addition);  // appends the text and "\r\n"; the first non-zero result
char* AppendLine(char* buffer,
                 const char* line);  // appends the line and "\r\n" to a plain buffer (one buffer at a time); the buffer
