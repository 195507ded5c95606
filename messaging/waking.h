// Waking receivers: posting the wake-up message a program registered,
// or the command of a menu item for menu-command wake-ups.
#pragma once

#include <windows.h>

// Posts the signature's wake-up. Non-zero when posted, 0 otherwise.
int WakeApp(const char* signature);
// The timer step's waking pass: wakes the first target with a waiting
// message that can be woken.
void WakeAppsWithMessages();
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
