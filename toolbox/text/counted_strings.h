// Length-prefixed strings at the Toolbox-style boundaries (FSSpec names,
// dialog item texts) and decimal numbers as text. Everywhere else texts are
// NUL-terminated.
#pragma once
#include "toolbox/memory/status.h"

typedef unsigned char Str255[256];  // a length byte (0-255), then that many characters, no terminator
typedef unsigned char* StringPtr;

enum : i32 {
  kNumberTextSize = 12,  // room for any i32 as decimal text with its terminator
  kNumberWorkSize = 100  // StringToNum reads at most 99 characters
};

char* PtoCstr(StringPtr buffer);         // converts a Str255 in place to a NUL-terminated text; the buffer
StringPtr CtoPstr(char* buffer);         // converts a NUL-terminated text in place to a Str255, cut at 255; the buffer
void NumToString(i32 value, char* out);  // signed decimal text, no grouping; out holds kNumberTextSize
i32 StringToNum(const char* text,
                i32* value);  // leading blanks, optional sign, digits; 0 without digits; stored and returned
