// Least forms of partner messaging for the shell until the partner core is
// built: binding succeeds with no partner to meet, nothing is sent,
// no partner files are read, no key is a partner command.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

i32 InitIAC(const char* signature, HWND window);  // 0 bound; 554 memory; 555 no library; 556 an export missing
void EndIAC();
i32 IACAppIsRunning(const char* signature);
i32 AddFriends(i16 volume, i32 folder);  // the FRIENDS folder's partner files
void SendGreeting(const char* code);     // "HOLA" or "BYE " to every partner
void HandleIACMessage(WPARAM wParam, LPARAM lParam);
i32 CommandForKey(i32 key);  // the command bound to Ctrl+key, -1 none
void ClearAllLayerFileControls();
