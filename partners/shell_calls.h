// What the shell calls of partner messaging, in the form start-up and the
// main window use: binding with the program's signature and window, and
// greetings to every partner.
#pragma once
#include <windows.h>

#include "partners/friend_files.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "partners/sharing_menu.h"
#include "toolbox/memory/status.h"

// Binds the library for the main window (registered as "VLD1"): InitIAC's result.
i32 InitIACForWindow(const char* signature, HWND window);
// "HOLA" or "BYE " to every running partner.
void SendGreetingToAll(const char* code);
