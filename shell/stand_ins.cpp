/*
 * Gives each message the default handling of Windows, keeping no state.
 */
#include "shell/stand_ins.h"


LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

