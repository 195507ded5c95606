// The incoming queue of partner messages. The library's wake-up makes the
// main window fetch one message into a queue of 10 places; the queue is
// drained at safe moments (the 250 ms timer, once at start-up, and the
// drawing poll when a waiting message changes the map), each message going
// to the dispatcher in arrival order.
#pragma once
#include <windows.h>

#include "toolbox/memory/memory.h"

enum : i32 {
  kIncomingQueueSize = 10,
  // A drain starts no new message after this long; the rest wait for the
  // next tick of the 250 ms timer.
  kDrainTimeBudgetMs = 200,
  // A longer message is taken from the library and dropped.
  kMaxIACMessageLength = 16 * 1024 * 1024
};

// Empties all places without freeing the messages (InitIAC, EndIAC).
void ClearIACQueue();
// On the wake-up message: fetches the messages waiting for "VLD1" into the
// queue while it has room; with all places taken they stay in the library.
// 0, also when a fetch is already under way or nothing waits; -1 on a
// failure.
i32 HandleIACMessage(WPARAM wParam, LPARAM lParam);
// The same, for the drain and for a reply that waits for room in the
// library's table.
i32 FetchIACMessagesWhileRoom();
// Appends the message (a handle of its text) at the first empty place; 0,
// or -1 with a beep and the message freed when all 10 are full.
i32 EnqueueIACMessage(Handle message);
// Dispatches the queued messages in order and frees them, each freed place
// taking the next message waiting in the library, for at most
// kDrainTimeBudgetMs; then sends the pending menu choices of partners that
// now run. The OR of the dispatch results; -1 without a partner list; 0 at
// once while a drain runs or while drains are held (a modal step or a long
// operation).
i32 ProcessIACQueue();
// 1 at the first queued message whose code changes the map.
i32 IsMapChangingMessageQueued();
// The number of queued messages, and the text of the one at the place.
i32 CountIACMessages();
const char* PeekIACMessage(i32 place);

// 1 while no drain may start: inside a dialog, an alert box or a long
// operation with its progress dialog.
i32 AreIACDrainsHeld();

// The first in-background state a settings load starts from: 0.
i32 InitialBackgroundState();

// Installs the queue as the toolbox's abort-poll hooks, with the map
// window's invalidation that follows a handled queue.
void InstallPartnerPolls(void (*invalidateMap)());
