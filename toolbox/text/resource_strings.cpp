#include "toolbox/text/resource_strings.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <unordered_map>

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
  // Searches and drawings load their status texts every time they run;
  // Wine finds each in the program's resources under the loader's lock
  // and converts it from UTF-16. The program's string table cannot change
  // while it runs, so each text is loaded once, from whichever thread
  // first asks.
  static SRWLOCK lock = SRWLOCK_INIT;
  static std::unordered_map<u16, std::string> loaded;
  AcquireSRWLockShared(&lock);
  auto it = loaded.find(id);
  const i32 known = it != loaded.end() ? (i32)it->second.size() : -1;
  if (known >= 0) std::memcpy(buffer, it->second.c_str(), (size_t)known + 1);
  ReleaseSRWLockShared(&lock);
  if (known >= 0) return known;
  buffer[0] = 0;
  int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, kResourceStringSize);
  if (n <= 0) {
    n = 0;
    buffer[0] = 0;
  }
  AcquireSRWLockExclusive(&lock);
  loaded.emplace(id, std::string(buffer, (size_t)n));
  ReleaseSRWLockExclusive(&lock);
  return n;
}

void GetIndString(char* buffer, i16 list, i16 index) {
  if (GetIndStringQuiet(buffer, list, index) == 0) SysBeep(1);
}

char* GetMessageString(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer1); }

char* GetMessageStringSecondBuffer(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer2); }

char* GetMessageStringThirdBuffer(i16 n, char* buffer) { return LoadMessage(n, buffer, gMessageBuffer3); }
