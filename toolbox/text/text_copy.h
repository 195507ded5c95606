// Trims, bounded copies and character replacement on NUL-terminated texts.
#pragma once
#include "toolbox/memory/status.h"

// Removes trailing spaces, CR and LF in place; returns the text.
char* TrimTrailingBlanks(char* text);

// Copies source without its leading spaces, then trims trailing blanks.
void CopyTrimmed(char* destination, const char* source);

// Copies exactly n bytes of source and writes a NUL after them.
void CopyNChars(char* destination, const char* source, i16 n);

// Skips leading spaces (each counts against n), copies the rest of the n
// bytes, terminates and trims trailing blanks.
void CopyNCharsTrimmed(char* destination, const char* source, i16 n);

// Copies source up to the first delimiter or its end, then terminates.
void CopyToDelimiter(char* destination, const char* source, char delimiter);

// Copies at most n bytes, stopping at the delimiter or the end; terminates
// only when fewer than n bytes were copied, so a fixed-width field of
// exactly n bytes stays unterminated.
void CopyNToDelimiter(char* destination, const char* source, char delimiter, i32 n);

// Copies source leaving out every byte that occurs in set.
void StripChars(const char* source, const char* set, char* destination);

// Replaces every occurrence of from by to, in place.
void ReplaceChar(char* text, char from, char to);

// One row of a lookup table of pairs.
struct KeyValuePair {
  i32 key;
  i32 value;
};

// The value of the first pair with that key, or 0.
i32 LookupPair(i32 key, const KeyValuePair* table, i16 count);

// Exchange two 16-bit or two 32-bit values.
void SwapShorts(i16* a, i16* b);
void SwapLongs(i32* a, i32* b);
