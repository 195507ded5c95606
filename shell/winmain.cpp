#include <windows.h>

// Start-up grows here with the application shell; until then the program
// starts and ends at once.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  return 0;
}
