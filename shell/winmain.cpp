/*
 * Passes the process entry straight to VeldranMain and returns its result.
 */
#include <windows.h>

#include "shell/app_main.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  return VeldranMain(instance, commandLine, showCommand);
}
