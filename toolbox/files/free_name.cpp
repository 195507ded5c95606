/*
 * Linear search through numbered names; first should exceed 0, since 0 reports failure.
 */
#include "toolbox/files/free_name.h"

i32 FindFreeNumberedName(i32 first, i32 last, NumberedNameProc make, NameTakenProc taken, void* context, char* out) {
  for (i32 n = first; n <= last; ++n) {
    make(n, out, context);
    if (!taken(out, context)) return n;
  }
  return 0;
}
