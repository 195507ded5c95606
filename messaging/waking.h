// Waking receivers: posting the wake-up message a program registered,
// or the command of a menu item for menu-command wake-ups. What to post is
// read while the caller holds the tables' lock; the post itself comes
// after the lock is given up, so the woken receiver does not wait for it.
#pragma once

#include <windows.h>

#include "messaging/shared_block.h"

// One wake-up as read from a registration.
struct Wakeup {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wordValue = 0;
  LPARAM longValue = 0;
  char menuTitle[kMenuTitleSize] = "";  // for WM_COMMAND wake-ups
};

// Under the lock: the signature's wake-up. False when the signature has
// no registration, or its window or wake-up message is 0 (not woken, no
// beep). The registered menu title loses its '&' characters here.
bool GetWakeup(const char* signature, Wakeup* out);
// Outside the lock: posts the wake-up. Non-zero when posted; a failed post
// or a menu item that cannot be found beeps, at most once every 8 seconds.
int PostWakeup(Wakeup& wakeup);
// The same without the beep, for a caller that first asks whether the
// receiver's window is gone (a program that ended is not a failure to wake).
int PostWakeupQuietly(Wakeup& wakeup);

// The targets of the waiting messages in slot order, with their wake-ups.
struct WaitingWakeups {
  int count = 0;
  char target[kMessageSlotCount][kSlotTargetSize] = {};
  bool wakeable[kMessageSlotCount] = {};
  Wakeup wakeup[kMessageSlotCount];
};
// Under the lock: reads the wake-ups of every slot in use.
void CollectWaitingWakeups(WaitingWakeups* out);
// Outside the lock: the timer step's waking pass, which wakes the first
// target with a waiting message that can be woken.
void WakeAppsWithMessages(WaitingWakeups& waiting);

// The command id of the menu item chosen by the title, WORD and LONG in
// the window's menu bar, 0 when none.
unsigned short FindMenuCommandID(HWND window, char* title, unsigned short wordValue, long longValue);
// Removes every '&' in place.
void StripAmpersands(char* text);
// Strips both texts in place; 1 when they are then equal.
int EqualMenuTitles(char* a, char* b);
// The system's error sound.
void FailureBeep();
// The error sound at most once every 8 seconds per process.
void ThrottledFailureBeep();
