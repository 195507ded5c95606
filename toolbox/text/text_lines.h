// Line access in multi-line texts. A line ends at LF, at CR, or at a CR LF
// pair; a final line break starts no new line.
#pragma once
#include "toolbox/memory/status.h"

// Number of lines of the text; an empty text has 1 line.
i32 CountLines(const char* text);

// Copies line n (from 0) without its line break into buffer (bufferSize
// bytes with the terminator; a longer line is cut). A line past the end gives
// the empty text. Returns the buffer.
char* GetLine(const char* text, i32 n, char* buffer, i32 bufferSize);

// Same result as GetLine, read in sequence: n = 0 starts at the given text,
// later calls ignore the text and continue after the line returned last.
// Lines must be asked for as 0, 1, 2 ... of one text.
char* GetLineInSequence(const char* text, i32 n, char* buffer, i32 bufferSize);

// Start of the first line equal to sought under CompareCollated in line mode
// (case ignored, accents must agree); null when none. Lines end at CR here.
const char* FindLine(const char* text, const char* sought);

// Same with byte-for-byte equality.
const char* FindExactLine(const char* text, const char* sought);
