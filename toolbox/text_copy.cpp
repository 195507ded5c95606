/*
 * The trimming copies share two steps: a move that tolerates overlap, then a trim of the
 * destination, so a separate source stays unchanged. No routine checks the destination's size;
 * callers must supply the room.
 */
#include "toolbox/text_copy.h"

#include <cstring>

char* TrimTrailingBlanks(char* text) {
  size_t len = std::strlen(text);
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\r' || text[len - 1] == '\n')) --len;
  text[len] = 0;
  return text;
}

void CopyTrimmed(char* destination, const char* source) {
  while (*source == ' ') ++source;
  std::memmove(destination, source, std::strlen(source) + 1);
  TrimTrailingBlanks(destination);
}

void CopyNChars(char* destination, const char* source, int16_t n) {
  // A negative count becomes 0 and yields an empty text; cast to size_t it would ask for a huge
  // move.
  if (n < 0) n = 0;
  std::memmove(destination, source, static_cast<size_t>(n));
  destination[n] = 0;
}

void CopyNCharsTrimmed(char* destination, const char* source, int16_t n) {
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

void CopyNToDelimiter(char* destination, const char* source, char delimiter, int32_t n) {
  int32_t i = 0;
  while (i < n && source[i] && source[i] != delimiter) {
    destination[i] = source[i];
    ++i;
  }
  // At i == n there is no room left in an n-byte field, so a terminator would land one byte past
  // it.
  if (i < n) destination[i] = 0;
}

// Writing does not overtake reading, so source and destination may be the same buffer.
void StripChars(const char* source, const char* set, char* destination) {
  for (; *source; ++source) {
    if (!std::strchr(set, *source)) *destination++ = *source;
  }
  *destination = 0;
}

void ReplaceChar(char* text, char from, char to) {
  for (; *text; ++text) {
    if (*text == from) *text = to;
  }
}

int32_t LookupPair(int32_t key, const KeyValuePair* table, int16_t count) {
  // The scan goes in table order, so an earlier duplicate hides later ones.
  for (int16_t i = 0; i < count; ++i) {
    if (table[i].key == key) return table[i].value;
  }
  return 0;
}

void SwapShorts(int16_t* a, int16_t* b) {
  int16_t t = *a;
  *a = *b;
  *b = t;
}

void SwapLongs(int32_t* a, int32_t* b) {
  int32_t t = *a;
  *a = *b;
  *b = t;
}
