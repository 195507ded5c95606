// Byte order of the map files' numbers, which are big-endian.
#pragma once
#include "toolbox/memory/status.h"

// The value with its two bytes exchanged.
i16 ByteSwapShort(i16 value);

// The value with its four bytes in reverse order.
i32 ByteSwapLong(i32 value);
