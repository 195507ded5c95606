// Byte order of the map files' numbers, which are big-endian.
#pragma once
#include <cstdint>

// The value with its two bytes exchanged.
int16_t ByteSwapShort(int16_t value);

// The value with its four bytes in reverse order.
int32_t ByteSwapLong(int32_t value);
