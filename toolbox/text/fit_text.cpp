#include "toolbox/text/fit_text.h"

#include <cstring>

#include "toolbox/drawing/draw_text.h"

void FitTextToWidthWith(char* text, i16 width, i32 capacity, TextWidthProc measure) {
  if (!text || capacity <= 0) return;
  size_t len = strnlen(text, static_cast<size_t>(capacity));
  if (len >= static_cast<size_t>(capacity)) {
    // Unterminated within its buffer: treat the last byte as the end.
    len = static_cast<size_t>(capacity - 1);
    text[len] = 0;
  }
  if (measure(text) <= width) return;
  const i32 room = width - measure("...") - 2;
  // The buffer must hold what is kept, "..." and the terminator.
  const size_t maxKept = capacity >= 4 ? static_cast<size_t>(capacity - 4) : 0;
  if (len > maxKept) {
    len = maxKept;
    text[len] = 0;
  }
  while (len > 0 && measure(text) > room) text[--len] = 0;
  if (capacity >= 4) std::memcpy(text + len, "...", 4);
}

void FitTextToWidth(char* text, i16 width, i32 capacity) { FitTextToWidthWith(text, width, capacity, QDTextWidth); }
