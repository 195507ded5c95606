/*
 * Cleans number fields in place with one shared filter.
 */
#include "toolbox/dialogs/number_fields.h"

#include <cstdio>
#include <cstring>

#include "toolbox/text/decimal_text.h"
#include "toolbox/glue/system_glue.h"

namespace {

// With "." as separator, "1x2.3.4" becomes "12.34" and returns 0. An empty text grows to "0.0", so
// the buffer needs room for four bytes.
i32 CheckNumberField(char* text, size_t maxChars, bool allowSeparator) {
  const char separator = GetDecimalSeparator();
  bool valid = true;
  bool separatorSeen = false;
  size_t len = std::strlen(text);
  // Too long is invalid even if all digits.
  if (len > maxChars) {
    valid = false;
    len = maxChars;
  }
  size_t kept = 0;
  for (size_t i = 0; i < len; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      text[kept++] = c;
    } else if (allowSeparator && c == separator && !separatorSeen) {
      separatorSeen = true;
      text[kept++] = c;
    } else {
      valid = false;
    }
  }
  text[kept] = 0;
  if (kept == 0) {
    valid = false;
    if (allowSeparator)
      std::sprintf(text, "0%c0", separator);
    else
      std::strcpy(text, "0");
  }
  if (!valid) SysBeep(1);
  return valid ? 1 : 0;
}

}  // namespace

// Nine digits reach 999999999 at most, which fits in 32 bits.
i32 CheckIntegerField(char* text) { return CheckNumberField(text, 9, false); }

i32 CheckDecimalField(char* text) { return CheckNumberField(text, 11, true); }
