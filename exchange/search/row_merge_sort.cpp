#include "exchange/search/row_merge_sort.h"

#include <cstdlib>
#include <cstring>

bool MergeSortRows(void* base, size_t n, size_t size, RowCompareProc compare, void* data) {
  if (n < 2) return true;
  char* scratch = (char*)std::malloc(n * size);
  if (!scratch) return false;
  char* from = (char*)base;
  char* to = scratch;
  // Bottom-up: runs of width w are merged pairwise into the other buffer.
  for (size_t w = 1; w < n; w *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * w) {
      size_t mid = lo + w < n ? lo + w : n;
      size_t hi = lo + 2 * w < n ? lo + 2 * w : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        // Only a right row strictly before the left one moves first: equal rows keep their order.
        if (compare(from + j * size, from + i * size, data) < 0)
          std::memcpy(to + (k++) * size, from + (j++) * size, size);
        else
          std::memcpy(to + (k++) * size, from + (i++) * size, size);
      }
      if (i < mid) std::memcpy(to + k * size, from + i * size, (mid - i) * size), k += mid - i;
      if (j < hi) std::memcpy(to + k * size, from + j * size, (hi - j) * size);
    }
    char* t = from;
    from = to;
    to = t;
  }
  if (from != (char*)base) std::memcpy(base, from, n * size);
  std::free(scratch);
  return true;
}
