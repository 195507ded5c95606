/*
 * Picks values out of message texts in two ways: by searching the whole text for a key between
 * separators, or by stepping from field to field from the first byte. Neither way keeps state
 * between calls, and a value too long for the caller's buffer is cut, not refused.
 */
#include "messaging/message_values.h"

#include <string.h>

int GetMessageParam(const char* key, const char* text, char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  if (!key || !text || strlen(key) != 4 || size <= 1) return 0;
  // The key must have a separator in front of it, so the text's very first field does not match.
  char pattern[7] = {kFieldSeparator, key[0], key[1], key[2], key[3], kFieldSeparator, '\0'};
  const char* at = strstr(text, pattern);
  if (!at) return 0;
  at += 6;
  size_t n = 0;
  while (at[n] && at[n] != kFieldSeparator && n < size - 1) {
    out[n] = at[n];
    ++n;
  }
  out[n] = '\0';
  return 1;
}

int GetSenderSignature(const char* text, char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  if (!text || size == 0) return 0;
  const char* field = text;
  while (*field) {
    // A key of 4 characters and its separator.
    size_t keyLength = strnlen(field, 5);
    if (keyLength < 5) return 0;
    bool isSign = strncmp(field, "SIGN", 4) == 0;
    const char* value = field + 5;
    size_t n = 0;
    while (value[n] && value[n] != kFieldSeparator) ++n;
    if (isSign) {
      size_t copy = n < size - 1 ? n : size - 1;
      memcpy(out, value, copy);
      out[copy] = '\0';
      return 1;
    }
    // With a 4-character value in the first field, value is at offset 5, so field lands on offset
    // 9 and steps over the separator to 10.
    field = value + n;
    if (*field == kFieldSeparator) ++field;
  }
  return 0;
}

int IsGreetingMessage(const char* text) {
  if (!text || strnlen(text, 9) < 9) return 0;
  const char* code = text + 5;
  return strncmp(code, "HOLA", 4) == 0 || strncmp(code, "OKHI", 4) == 0 || strncmp(code, "MENU", 4) == 0;
}
