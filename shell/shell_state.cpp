#include "shell/shell_state.h"

#include "store/tables/settings_block.h"

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;
i32 BatchMode = 0;
i32 MapDrawingEnabled = 0;
i32 SymbolFontInstalled = 1;
i32 UserReady = 0;
UINT_PTR MainTimer = 0;
i32 CommonInitDone = 0;
HWND ChildWindows[kChildWindowCount + 1] = {};

i32 IsQuitting() { return gSettings.Quitting; }
void SetQuitting() { EditSettings().Quitting = 1; }
i32 IsAppInactive() { return gSettings.InBackground; }

void ResetShellState() {
  MainWindow = nullptr;
  BatchMode = 0;
  MapDrawingEnabled = 0;
  SymbolFontInstalled = 1;
  UserReady = 0;
  MainTimer = 0;
  CommonInitDone = 0;
  for (HWND& w : ChildWindows) w = nullptr;
  EditSettings().Quitting = 0;
}
