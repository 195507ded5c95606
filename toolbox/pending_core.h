// TEMPORARY: stand-ins until the memory/error/string services are merged.
#pragma once
#include <cstdint>
void SysBeep(int16_t duration);
void GetIndString(char* buffer, int16_t list, int16_t index);
