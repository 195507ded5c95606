// ^0-^3: four texts substituted into the static items of the next dialogs.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/dialogs/dialog_runner.h"

namespace {
// Empty at start; the values stay in force until the next ParamText call replaces all four.
char gParamTexts[4][kParamTextSize];

void CopyParam(i32 n, const char* text) { snprintf(gParamTexts[n], kParamTextSize, "%s", text ? text : ""); }

bool IsStaticItem(HWND window) {
  char cls[16];
  if (!GetClassNameA(window, cls, sizeof cls)) return false;
  return lstrcmpiA(cls, "static") == 0;
}
}  // namespace

void ParamText(const char* p0, const char* p1, const char* p2, const char* p3) {
  CopyParam(0, p0);
  CopyParam(1, p1);
  CopyParam(2, p2);
  CopyParam(3, p3);
}

const char* GetParamText(i32 n) { return (n >= 0 && n < 4) ? gParamTexts[n] : ""; }

// Expands in a single pass and returns the length written. Inserted values are not scanned again,
// so a "^1" inside a value stays as it is. Output that does not fit is cut, leaving space for the
// terminator.
i32 ExpandParamText(const char* source, char* out, i32 outSize) {
  if (outSize <= 0) return 0;
  i32 used = 0;
  i32 room = outSize - 1;
  for (const char* p = source; *p && used < room; p++) {
    if (p[0] == '^' && p[1] >= '0' && p[1] <= '3') {
      const char* value = gParamTexts[p[1] - '0'];
      i32 n = (i32)strlen(value);
      if (n > room - used) n = room - used;
      memcpy(out + used, value, (size_t)n);
      used += n;
      // Skips the digit; the loop's own step skips the "^".
      p++;
    } else {
      out[used++] = *p;
    }
  }
  out[used] = 0;
  return used;
}

void ApplyParamText(HWND dialog) {
  // Only static items with identifiers 0-255 are visited.
  for (int item = 0; item <= 255; item++) {
    HWND window = GetDlgItem(dialog, item);
    if (!window || !IsStaticItem(window)) continue;
    char source[kParamSourceSize];
    GetWindowTextA(window, source, sizeof source);
    if (!strchr(source, '^')) continue;
    char expanded[kParamExpandedSize];
    ExpandParamText(source, expanded, sizeof expanded);
    // Windows whose text did not change are not set again.
    if (strcmp(source, expanded) != 0) SetWindowTextA(window, expanded);
  }
}
