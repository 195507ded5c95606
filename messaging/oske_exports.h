// The fifteen functions OSKE_32 exports (undecorated names, see
// OSKE_32.def). Programs bind them by name at run time. Texts are
// NUL-terminated 8-bit texts; signatures have four characters.
#pragma once

#include <windows.h>

extern "C" {

// Registers the signature with a window of the calling process, woken by
// wakeupMessage (WORD, LONG) when a message arrives. 0 registered; -1
// refused (no window, not the caller's window, a signature of other than
// four characters, registry full, or the signature held by another live
// window).
LONG WINAPI OERegister(const char* signature, HWND window, const char* ignoredName, LONG ignoredValue,
                       const char* ignoredText, const char* menuTitle, const char* folder, UINT wakeupMessage,
                       WORD wordValue, LONG longValue);
// OERegister with a menu-command wake-up; always 0.
LONG WINAPI OEExpressRegistration(const char* signature, HWND window, LONG value, const char* folder,
                                  const char* menuTitle, WORD wordValue, LONG longValue);
// Removes the caller's registrations of the signature and their messages. 0.
LONG WINAPI OEBye(const char* signature);
// Sends the text to the target. 0 queued; -5 no target or text; -1
// refused (also a target that is not 4 characters); 1002 file error; 1003
// target not running; else the 16-bit counterpart's answer.
LONG WINAPI OESendMessage(const char* target, const char* text, LONG queueIfUnregistered, const char* startValue1,
                          LONG startValue2);
// 1 when the signature runs here or on the 16-bit side, else 0.
LONG WINAPI OEAppIsRunning(const char* signature);
// The length of the signature's oldest message, 0 when none.
LONG WINAPI OEGetNextMessageLength(const char* signature);
// Takes the signature's oldest message into the buffer (at most length
// characters). 1 taken, 0 none.
LONG WINAPI OEGetNextMessage(const char* signature, char* buffer, LONG length);
// Reads the index-th queued message of the signature (any target when the
// signature is shorter than 4) from the offset without taking it. The
// length now in the buffer, or the full length when length is 0.
LONG WINAPI OEPeekMessage(LONG index, const char* signature, char* buffer, LONG length, LONG offset);

// Message box listing the message slots; its result.
LONG WINAPI OEDisplayOSKEEvents();
// Message box listing the registrations (after pruning); its result.
LONG WINAPI OEDisplayApps();
// Waits the milliseconds, peeking at the thread's messages; the last tick count.
LONG WINAPI OEWaitMilliseconds(LONG milliseconds);
// Sets the wait cursor; the previous cursor, 0 when none can be loaded.
LONG WINAPI OESetWatchCursor();
// Sets the arrow cursor; the previous cursor, 0 when none can be loaded.
LONG WINAPI OEInitCursor();
// Raise and lower the busy counter that holds off the timer steps.
void WINAPI OEIncrement_gInMyRoutines();
void WINAPI OEDecrement_gInMyRoutines();
}
