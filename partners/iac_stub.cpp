/*
 * Each call ignores its arguments and either does nothing or returns a fixed answer at once.
 */
#include "partners/iac_stub.h"

i32 InitIAC(const char*, HWND) { return 0; }
void EndIAC() {}
i32 IACAppIsRunning(const char*) { return 0; }
i32 AddFriends(i16, i32) { return 0; }
void SendGreeting(const char*) {}
void HandleIACMessage(WPARAM, LPARAM) {}
i32 CommandForKey(i32) { return -1; }
void ClearAllLayerFileControls() {}
