// A stable merge sort of fixed-size records with a comparator that may read
// files and fail: it never steps outside the array whatever the comparator
// answers, so a comparator that gives up cannot corrupt memory.
#pragma once
#include <cstddef>

typedef int (*RowCompareProc)(const void* a, const void* b, void* data);

// Sorts n records of size bytes; false when the scratch memory was not had
// (the records are then unchanged).
bool MergeSortRows(void* base, size_t n, size_t size, RowCompareProc compare, void* data);
