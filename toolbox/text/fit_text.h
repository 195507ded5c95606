// Shortening a text with "..." so that it fits a pixel width.
#pragma once
#include "toolbox/memory/status.h"

// Measures the pixel width of one line of text.
typedef i32 (*TextWidthProc)(const char* text);

// Shortens text in place so that it fits width pixels as measured by
// measure: when it is wider, characters are removed from the end until what
// is left is at most (width - width of "..." - 2) pixels, and "..." is
// appended. capacity is the size of the text's buffer in bytes; the text is
// cut further when needed so that the "..." and the terminator fit.
void FitTextToWidthWith(char* text, i16 width, i32 capacity, TextWidthProc measure);

// FitTextToWidthWith in the current port's font (QDTextWidth).
void FitTextToWidth(char* text, i16 width, i32 capacity);
