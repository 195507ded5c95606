/*
 * Sounds the standard beep and loads program strings by the id list plus index.
 */
#include "toolbox/pending_core.h"
#include <windows.h>
void SysBeep(int16_t) { MessageBeep(MB_OK); }
void GetIndString(char* buffer, int16_t list, int16_t index) {
  buffer[0] = 0;
  LoadStringA(GetModuleHandleA(nullptr), static_cast<uint16_t>(static_cast<int16_t>(list + index)), buffer, 255);
}
