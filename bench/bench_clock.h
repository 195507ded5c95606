// Wall-clock timing for the benchmark programs.
#pragma once

#include <windows.h>

// Seconds since an arbitrary start, from the performance counter.
inline double BenchSeconds() {
  static LARGE_INTEGER frequency = {};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)now.QuadPart / (double)frequency.QuadPart;
}
