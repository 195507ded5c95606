// Texts of the diagnostic boxes, built apart from showing them so that the
// tables' lock is never held while a box is open.
#pragma once

#include <stddef.h>

// The signed decimal text of a 32-bit value.
void NumToDecimalText(long value, char* out);
// The text of the "Archived events" box; shownCounter is the busy counter
// less the display's own raise. out holds at least kDisplayTextSize.
void BuildEventsText(long shownCounter, char* out, size_t size);
// The text of the "Registered 32 Bit Apps" box (after pruning).
void BuildAppsText(long shownCounter, char* out, size_t size);

constexpr size_t kDisplayTextSize = 8192;
