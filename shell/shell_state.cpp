/*
 * Keeps the run's shell flags and windows in one private record. Other code reads the fields
 * through const references bound to them and changes them through the setters. The quitting and
 * background flags live in the settings block instead and are reached through functions.
 */
#include "shell/shell_state.h"

#include "store/tables/settings_block.h"

namespace {

struct ShellStateRec {
  HINSTANCE programInstance;
  HWND mainWindow;
  i32 batchMode;
  i32 mapDrawingEnabled;
  i32 symbolFontInstalled;
  i32 userReady;
  UINT_PTR mainTimer;
  i32 commonInitDone;
  HWND childWindows[kChildWindowCount + 1];
};

// The values go by position: the lone 1 is symbolFontInstalled. A field added to the struct needs
// its place here and in ResetShellState.
ShellStateRec gShell = {nullptr, nullptr, 0, 0, 1, 0, 0, 0, {}};

}  // namespace

const HINSTANCE& ProgramInstance = gShell.programInstance;
const HWND& MainWindow = gShell.mainWindow;
const i32& BatchMode = gShell.batchMode;
const i32& MapDrawingEnabled = gShell.mapDrawingEnabled;
const i32& SymbolFontInstalled = gShell.symbolFontInstalled;
const i32& UserReady = gShell.userReady;
const UINT_PTR& MainTimer = gShell.mainTimer;
const i32& CommonInitDone = gShell.commonInitDone;
HWND const (&ChildWindows)[kChildWindowCount + 1] = gShell.childWindows;

void SetProgramInstance(HINSTANCE instance) { gShell.programInstance = instance; }
void NoteMainWindow(HWND window) { gShell.mainWindow = window; }
void SetBatchMode(i32 on) { gShell.batchMode = on; }
void SetMapDrawingEnabled(i32 on) { gShell.mapDrawingEnabled = on; }
void SetSymbolFontInstalled(i32 installed) { gShell.symbolFontInstalled = installed; }
void SetUserReady(i32 ready) { gShell.userReady = ready; }
void SetMainTimer(UINT_PTR timer) { gShell.mainTimer = timer; }
void NoteCommonInitDone() { gShell.commonInitDone = 1; }

// An id outside 1 to 7 is dropped, so slot 0 stays null.
void SetChildWindow(i32 id, HWND window) {
  if (id > 0 && id <= kChildWindowCount) gShell.childWindows[id] = window;
}

i32 IsQuitting() { return gSettings.Quitting; }
void SetQuitting() { EditSettings().Quitting = 1; }
i32 IsAppInactive() { return gSettings.InBackground; }

void ResetShellState() {
  // The instance is the module's for the whole run.
  HINSTANCE instance = gShell.programInstance;
  // Assigned into the same record, so the references bound to its fields show the start values at
  // once.
  gShell = ShellStateRec{instance, nullptr, 0, 0, 1, 0, 0, 0, {}};
  EditSettings().Quitting = 0;
}
