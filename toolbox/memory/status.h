// Integer types and the status codes every operation returns.
#pragma once
#include <cstdint>

typedef int8_t i8;
typedef uint8_t u8;
typedef int16_t i16;
typedef uint16_t u16;
typedef int32_t i32;
typedef uint32_t u32;
typedef int64_t i64;
typedef uint64_t u64;

// 0 is success; callers stop at the first non-zero status and pass it up.
enum : i32 {
  noErr = 0,
  kFailed = -1,               // failure, or the user cancelled a dialog
  kFileSizeUnavailable = -2,  // the file layer could not read a size
  kNegativeCount = -3,        // a byte count below zero was asked for
  eofErr = -39,               // end of file before the count was satisfied
  memFullErr = -108,          // out of memory
  kUserCancelled = 555        // the user cancelled a repair tool or file chooser; never reported
};
