// Reading values from partner message texts (fields of a 4-character key,
// the byte 0x0B and a value, separated by 0x0B).
#pragma once

#include <stddef.h>

constexpr char kFieldSeparator = 0x0B;

// The value after the first occurrence of 0x0B, the key and 0x0B, cut to
// size - 1 characters. out starts empty; the key must have 4 characters
// and size must exceed 1. Returns 1 when found, else 0.
int GetMessageParam(const char* key, const char* text, char* out, size_t size);
// The value of the field whose key is SIGN, walking the fields from the
// start as a receiver reads them. Returns 1 when the text has one, else 0.
int GetSenderSignature(const char* text, char* out, size_t size);
// 1 when the text is a greeting (HOLA, OKHI or MENU after "MSSG" and the
// separator), whose SIGN and PATH tell the sender's folder.
int IsGreetingMessage(const char* text);
