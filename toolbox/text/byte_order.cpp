/*
 * Reverses the bytes of 16-bit and 32-bit numbers, working unsigned so that right shifts bring in
 * zeros.
 */
#include "toolbox/text/byte_order.h"

i16 ByteSwapShort(i16 value) {
  const u16 v = static_cast<u16>(value);
  return static_cast<i16>(static_cast<u16>((v >> 8) | (v << 8)));
}

i32 ByteSwapLong(i32 value) {
  const u32 v = static_cast<u32>(value);
  return static_cast<i32>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}
