/*
 * These routines edit or copy caller-owned text in place of any allocation; the copies take no
 * destination size, so the caller provides room for the result and its terminator.
 */
#include "toolbox/text/text_copy.h"

#include <cstring>

char* TrimTrailingBlanks(char* text) {
  size_t len = std::strlen(text);
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\r' || text[len - 1] == '\n')) --len;
  text[len] = 0;
  return text;
}

void CopyTrimmed(char* destination, const char* source) {
  while (*source == ' ') ++source;
  // The blanks skipped may lie in the destination itself, so the move must tolerate overlap; the
  // extra byte carries the terminator.
  std::memmove(destination, source, std::strlen(source) + 1);
  TrimTrailingBlanks(destination);
}

void CopyNChars(char* destination, const char* source, i16 n) {
  if (n < 0) n = 0;
  std::memmove(destination, source, static_cast<size_t>(n));
  destination[n] = 0;
}

void CopyNCharsTrimmed(char* destination, const char* source, i16 n) {
  // With n = 5 and two spaces before "abc", n drops to 3 and "abc" is copied; testing n first
  // stops the scan inside the field.
  while (n > 0 && *source == ' ') {
    ++source;
    --n;
  }
  CopyNChars(destination, source, n);
  TrimTrailingBlanks(destination);
}

void CopyToDelimiter(char* destination, const char* source, char delimiter) {
  while (*source && *source != delimiter) *destination++ = *source++;
  *destination = 0;
}

void CopyNToDelimiter(char* destination, const char* source, char delimiter, i32 n) {
  i32 i = 0;
  while (i < n && source[i] && source[i] != delimiter) {
    destination[i] = source[i];
    ++i;
  }
  if (i < n) destination[i] = 0;
}

void StripChars(const char* source, const char* set, char* destination) {
  for (; *source; ++source) {
    // strchr would match a NUL too, but the loop ends before testing one.
    if (!std::strchr(set, *source)) *destination++ = *source;
  }
  *destination = 0;
}

void ReplaceChar(char* text, char from, char to) {
  for (; *text; ++text) {
    if (*text == from) *text = to;
  }
}

i32 LookupPair(i32 key, const KeyValuePair* table, i16 count) {
  for (i16 i = 0; i < count; ++i) {
    if (table[i].key == key) return table[i].value;
  }
  // A stored value of 0 looks the same as a missing key.
  return 0;
}

void SwapShorts(i16* a, i16* b) {
  i16 t = *a;
  *a = *b;
  *b = t;
}

void SwapLongs(i32* a, i32* b) {
  i32 t = *a;
  *a = *b;
  *b = t;
}
