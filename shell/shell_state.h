// The run's shell-wide flags and windows: what start-up, the window
// procedure and the quit path share.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

extern HINSTANCE ProgramInstance;
extern HWND MainWindow;          // the main frame; 0 until created
extern i32 BatchMode;            // a command line was given: nothing is drawn
extern i32 MapDrawingEnabled;    // the interactive start was reached
extern i32 SymbolFontInstalled;  // the symbol font face was found (starts 1)
extern i32 UserReady;            // the info bar may draw its fields
extern UINT_PTR MainTimer;       // timer 1 of the main window, 0 when none
extern i32 CommonInitDone;       // CommonInit got past binding the partners (EndIAC is due at every exit)

// The child windows, by their ids 1-7.
enum ChildWindowId : i32 {
  kToolPaletteId = 1,
  kInfoBarId,
  kMessageBarId,
  kRefViewBoxId,
  kTimeStampBoxId,
  kScaleBarBoxId,
  kLegendBoxId,
  kChildWindowCount = 7
};
extern HWND ChildWindows[kChildWindowCount + 1];  // index by id; [0] unused

constexpr UINT kMainTimerId = 1;
constexpr UINT kMainTimerPeriod = 250;

// The settings block's run-state flags, read through these names.
i32 IsQuitting();
void SetQuitting();
i32 IsAppInactive();

// Every flag above back to its start value (tests run start-up more than once).
void ResetShellState();
