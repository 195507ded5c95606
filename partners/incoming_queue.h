// The queue of incoming partner messages, as far as the toolbox's polls
// need it: up to 10 message texts in arrival order, the test for a waiting
// message that changes the map, and the drain that hands each message on.
// Messages are four-character keys and their values, each followed by the
// byte 0x0B; the command code is the value of the header key MSSG.
#pragma once
#include "toolbox/memory/status.h"

enum : i32 { kIncomingQueueSize = 10, kPartnerFieldSeparator = 0x0B };

// Appends a copy of the message text; -1 when the queue is full, -108
// without memory.
i32 QueueIncomingMessage(const char* text);
i32 CountIncomingMessages();

// Reads the value of a four-character key into value (valueSize bytes);
// 1 when the key is there.
i32 GetPartnerKeyValue(const char* message, const char* key, char* value, i32 valueSize);

// 1 at the first queued message whose command is one of those that change
// the map (CDMP, CTRL, DELO, DLOV, DRW-, GOTO, IMP2, IMPT, "MAP ", MKOV,
// RMAP, SHOW, SLAT, VIEW); 0 when none is or the queue is empty.
i32 IsMapChangingMessageQueued();

// One handler for every queued message, in arrival order; null: none yet.
typedef i32 (*PartnerDispatcher)(const char* message);
void InstallPartnerDispatcher(PartnerDispatcher dispatcher);

// Hands each queued message to the dispatcher and frees it until the queue
// is empty; the bitwise OR of the results. 0 at once when it is already
// running; -1 before the partner list exists.
i32 ProcessIACQueue();
// The partner list exists (set up at start-up after the partners are read).
void SetPartnerListCreated(i32 created);

// Installs the two above as the toolbox's abort-poll hooks, with the
// map window's invalidation that follows a handled queue.
void InstallPartnerPolls(void (*invalidateMap)());
