#include "toolbox/text/counted_strings.h"

#include <cstdio>
#include <cstring>

char* PtoCstr(StringPtr buffer) {
  size_t length = buffer[0];
  std::memmove(buffer, buffer + 1, length);
  buffer[length] = 0;
  return (char*)buffer;
}

StringPtr CtoPstr(char* buffer) {
  size_t length = std::strlen(buffer);
  if (length > 255) length = 255;
  std::memmove(buffer + 1, buffer, length);
  buffer[0] = (char)(unsigned char)length;
  return (StringPtr)buffer;
}

void NumToString(i32 value, char* out) { std::snprintf(out, kNumberTextSize, "%ld", (long)value); }

i32 StringToNum(const char* text, i32* value) {
  // Only the first 99 characters count, as if the text had been copied into
  // the 100-byte work buffer; a longer text is never read past that.
  const i32 limit = kNumberWorkSize - 1;
  i32 at = 0;
  while (at < limit && text[at] != 0 &&
         (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n' || text[at] == '\v' ||
          text[at] == '\f'))
    at++;
  bool negative = false;
  if (at < limit && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    at++;
  }
  // Beyond the range of an i32 the value stays at the nearest end.
  i64 magnitude = 0;
  while (at < limit && text[at] >= '0' && text[at] <= '9') {
    if (magnitude <= 0x80000000ll) magnitude = magnitude * 10 + (text[at] - '0');
    at++;
  }
  i64 signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 0x7FFFFFFFll) signedValue = 0x7FFFFFFFll;
  if (signedValue < -0x80000000ll) signedValue = -0x80000000ll;
  i32 result = (i32)signedValue;
  if (value) *value = result;
  return result;
}
