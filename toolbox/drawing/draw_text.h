// Text drawn at the pen, whose position is on the baseline, and the text
// measures and font metrics that layout code relies on.
#pragma once
#include <cstdint>

#include "toolbox/memory/status.h"

struct FontInfo {
  i16 ascent;
  i16 descent;
  i16 widMax;
  i16 leading;
};

// Draws a NUL-terminated text with its baseline at the pen and moves the
// pen right by its width.
void QDDrawString(const char* text);
// Draws one character the same way; character 18 draws a check mark.
void QDDrawChar(char c);
// 0 for a line feed, else the width of the one character.
i32 QDCharWidth(char c);
// Width in pixels of one line of text, without prefix processing;
// estimated as length x size x 2/3 while a plain metafile is recorded.
i32 QDTextWidth(const char* text);
// QDTextWidth of a length-prefixed string.
i32 QDStringWidth(const unsigned char* str255);
// Metrics from the text size s alone: ascent 2s/3, descent 2s/9, widest
// s + 2, leading s - 2s/3 - 2s/9.
void QDGetFontInfo(FontInfo* info);
