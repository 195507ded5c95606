#include <windows.h>

#include "shell/message_bar.h"
#include "toolbox/memory.h"
#include "toolbox/shell_hooks.h"
#include "toolbox/tech_error.h"
#include "toolbox/vlist.h"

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
