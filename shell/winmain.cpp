#include <windows.h>

#include "shell/message_bar.h"
#include "toolbox/memory/memory.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/dialogs/vlist.h"

// Start-up grows here with the application shell; until then the program
// sets up the service layer and ends at once.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  InstallMessageBarSink(SetMessageText);
  RegisterToolboxClasses();
  i32 status = InitWindowsHandles();
  if (status != noErr) {
    ReportTechError("WinMain()", "InitWindowsHandles()", status);
    return 1;
  }
  DisposeWindowsHandles();
  return 0;
}
