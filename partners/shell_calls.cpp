#include "partners/shell_calls.h"

#include "partners/greetings.h"
#include "toolbox/glue/shell_hooks.h"

i32 InitIACForWindow(const char*, HWND window) {
  // The library registers the toolbox's main window under the program's
  // own signature.
  if (window) SetMainWindow(window);
  return InitIAC();
}

void SendGreetingToAll(const char* code) { SendGreeting(code, nullptr); }
