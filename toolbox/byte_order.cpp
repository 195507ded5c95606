/*
 * Reverses the bytes of 16-bit and 32-bit numbers, shifting unsigned copies so that no sign bits
 * spread into the result.
 */
#include "toolbox/byte_order.h"

int16_t ByteSwapShort(int16_t value) {
  const uint16_t v = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
}

int32_t ByteSwapLong(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}
