#include "toolbox/text/text_lines.h"

#include <cstring>

#include "toolbox/text/collation.h"

namespace {

// Length of the line starting at p, and the start of the next line (or the
// terminator when this is the last one).
const char* LineEnd(const char* p) {
  while (*p && *p != '\r' && *p != '\n') ++p;
  return p;
}

const char* NextLineStart(const char* end) {
  if (*end == '\r') return end[1] == '\n' ? end + 2 : end + 1;
  if (*end == '\n') return end + 1;
  return end;
}

void CopyLine(const char* start, const char* end, char* buffer, i32 bufferSize) {
  if (bufferSize <= 0) return;
  size_t len = static_cast<size_t>(end - start);
  if (len > static_cast<size_t>(bufferSize - 1)) len = static_cast<size_t>(bufferSize - 1);
  std::memcpy(buffer, start, len);
  buffer[len] = 0;
}

// Start of line n, or null when the text has fewer lines.
const char* FindLineStart(const char* p, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const char* end = LineEnd(p);
    if (!*end) return nullptr;
    p = NextLineStart(end);
    if (!*p) return nullptr;  // the final line break starts no line
  }
  return p;
}

const char* gSequencePos = nullptr;
i32 gSequenceLines = 0;

}  // namespace

i32 CountLines(const char* text) {
  i32 lines = 1;
  for (const char* p = text; *p; ++p) {
    if (p[1] == 0) break;
    if (*p == '\n')
      ++lines;
    else if (*p == '\r' && p[1] != '\n')
      ++lines;
  }
  return lines;
}

char* GetLine(const char* text, i32 n, char* buffer, i32 bufferSize) {
  const char* start = n >= 0 ? FindLineStart(text, n) : nullptr;
  if (!start) {
    if (bufferSize > 0) buffer[0] = 0;
    return buffer;
  }
  CopyLine(start, LineEnd(start), buffer, bufferSize);
  return buffer;
}

char* GetLineInSequence(const char* text, i32 n, char* buffer, i32 bufferSize) {
  if (n == 0 || !gSequencePos) {
    gSequencePos = text;
    gSequenceLines = 0;
  }
  // A caller that skips ahead still gets the line it asked for.
  while (gSequenceLines < n && *gSequencePos) {
    gSequencePos = NextLineStart(LineEnd(gSequencePos));
    ++gSequenceLines;
  }
  const char* end = LineEnd(gSequencePos);
  CopyLine(gSequencePos, end, buffer, bufferSize);
  gSequencePos = NextLineStart(end);
  ++gSequenceLines;
  return buffer;
}

namespace {

// Byte equality of two texts where CR or NUL ends either side.
bool EqualToLineEnd(const char* a, const char* b) {
  for (;; ++a, ++b) {
    bool endA = *a == 0 || *a == '\r';
    bool endB = *b == 0 || *b == '\r';
    if (endA || endB) return endA && endB;
    if (*a != *b) return false;
  }
}

template <typename Equal>
const char* FindLineWith(const char* text, const char* sought, Equal equal) {
  const size_t soughtLen = std::strlen(sought);
  size_t rest = std::strlen(text);
  const char* p = text;
  while (rest >= soughtLen) {
    if (equal(p, sought)) return p;
    const char* end = p;
    while (*end && *end != '\r') ++end;
    if (!*end) break;
    const char* next = end + 1;
    if (*next == '\n') ++next;
    rest -= static_cast<size_t>(next - p);
    p = next;
  }
  return nullptr;
}

}  // namespace

const char* FindLine(const char* text, const char* sought) {
  return FindLineWith(text, sought,
                      [](const char* line, const char* s) { return CompareCollated(line, s, -1, 1) == 0; });
}

const char* FindExactLine(const char* text, const char* sought) { return FindLineWith(text, sought, EqualToLineEnd); }
