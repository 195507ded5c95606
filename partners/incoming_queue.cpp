#include "partners/incoming_queue.h"

#include <cstdio>
#include <cstring>

#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/memory/memory.h"

namespace {

char* gQueue[kIncomingQueueSize];
i32 gCount = 0;
PartnerDispatcher gDispatcher = nullptr;
bool gListCreated = false;
bool gProcessing = false;

const char* const kMapChangingCodes[] = {"CDMP", "CTRL", "DELO", "DLOV", "DRW-", "GOTO", "IMP2",
                                         "IMPT", "MAP ", "MKOV", "RMAP", "SHOW", "SLAT", "VIEW"};

char* TakeFirst() {
  if (gCount == 0) return nullptr;
  char* first = gQueue[0];
  memmove(&gQueue[0], &gQueue[1], sizeof(gQueue[0]) * (size_t)(gCount - 1));
  gQueue[--gCount] = nullptr;
  return first;
}

}  // namespace

i32 QueueIncomingMessage(const char* text) {
  if (gCount >= kIncomingQueueSize) return -1;
  size_t n = strlen(text ? text : "");
  char* copy = (char*)MyNewPtr((i32)n + 1);
  if (!copy) return memFullErr;
  memcpy(copy, text ? text : "", n + 1);
  gQueue[gCount++] = copy;
  return 0;
}

i32 CountIncomingMessages() { return gCount; }

i32 GetPartnerKeyValue(const char* message, const char* key, char* value, i32 valueSize) {
  if (valueSize > 0) value[0] = 0;
  const char* p = message;
  while (p && *p) {
    const char* keyEnd = strchr(p, kPartnerFieldSeparator);
    if (!keyEnd) return 0;
    const char* valueStart = keyEnd + 1;
    const char* valueEnd = strchr(valueStart, kPartnerFieldSeparator);
    size_t valueLength = valueEnd ? (size_t)(valueEnd - valueStart) : strlen(valueStart);
    if (keyEnd - p == 4 && memcmp(p, key, 4) == 0) {
      snprintf(value, (size_t)valueSize, "%.*s", (int)valueLength, valueStart);
      return 1;
    }
    if (!valueEnd) return 0;
    p = valueEnd + 1;
  }
  return 0;
}

i32 IsMapChangingMessageQueued() {
  for (i32 i = 0; i < gCount; i++) {
    char code[16];
    if (!GetPartnerKeyValue(gQueue[i], "MSSG", code, sizeof code)) continue;
    for (const char* changing : kMapChangingCodes) {
      if (strcmp(code, changing) == 0) return 1;
    }
  }
  return 0;
}

void InstallPartnerDispatcher(PartnerDispatcher dispatcher) { gDispatcher = dispatcher; }

i32 ProcessIACQueue() {
  if (!gListCreated) return -1;
  if (gProcessing) return 0;
  gProcessing = true;
  i32 result = 0;
  while (char* message = TakeFirst()) {
    if (gDispatcher) result |= gDispatcher(message);
    DisposePtrBlock(message);
  }
  gProcessing = false;
  return result;
}

void SetPartnerListCreated(i32 created) { gListCreated = created != 0; }

void InstallPartnerPolls(void (*invalidateMap)()) {
  PartnerPollHooks hooks = {IsMapChangingMessageQueued, ProcessIACQueue, invalidateMap};
  InstallPartnerPollHooks(&hooks);
}
