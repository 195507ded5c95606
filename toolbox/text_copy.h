// Trims, bounded copies and character replacement on NUL-terminated texts.
#pragma once
#include <cstdint>

// Removes trailing spaces, CR and LF in place; returns the text.
char* TrimTrailingBlanks(char* text);

// Copies source without its leading spaces, then trims trailing blanks.
void CopyTrimmed(char* destination, const char* source);

// Copies exactly n bytes of source and writes a NUL after them.
void CopyNChars(char* destination, const char* source, int16_t n);

// Skips leading spaces (each counts against n), copies the rest of the n
// bytes, terminates and trims trailing blanks.
void CopyNCharsTrimmed(char* destination, const char* source, int16_t n);

// Copies source up to the first delimiter or its end, then terminates.
void CopyToDelimiter(char* destination, const char* source, char delimiter);

// Copies at most n bytes, stopping at the delimiter or the end; terminates
// only when fewer than n bytes were copied, so a fixed-width field of
// exactly n bytes stays unterminated.
void CopyNToDelimiter(char* destination, const char* source, char delimiter, int32_t n);

// Copies source leaving out every byte that occurs in set.
void StripChars(const char* source, const char* set, char* destination);

// Replaces every occurrence of from by to, in place.
void ReplaceChar(char* text, char from, char to);

// One row of a lookup table of pairs.
struct KeyValuePair {
  int32_t key;
  int32_t value;
};

// The value of the first pair with that key, or 0.
int32_t LookupPair(int32_t key, const KeyValuePair* table, int16_t count);

// Exchange two 16-bit or two 32-bit values.
void SwapShorts(int16_t* a, int16_t* b);
void SwapLongs(int32_t* a, int32_t* b);
