#include "toolbox/text/resource_strings.h"

#include <windows.h>

#include "toolbox/glue/system_glue.h"

namespace {

char gMessageBuffer1[256];
char gMessageBuffer2[256];
char gMessageBuffer3[256];

char* LoadMessage(i16 n, char* buffer, char* staticBuffer) {
  char* out = buffer ? buffer : staticBuffer;
  GetIndString(out, (i16)kMessageList, n);
  return out;
}

}  // namespace

i32 GetIndStringQuiet(char* buffer, i16 list, i16 index) {
  u16 id = (u16)(i16)(list + index);
  buffer[0] = 0;
  int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, kResourceStringSize);
  if (n <= 0) {
    buffer[0] = 0;
    return 0;
  }
  return n;
}

void GetIndString(char* buffer, i16 list, i16 index) {
  if (GetIndStringQuiet(buffer, list, index) == 0) SysBeep(1);
}

char* GetMessageString(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer1); }

char* GetMessageStringSecondBuffer(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer2); }

char* GetMessageStringThirdBuffer(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer3); }
