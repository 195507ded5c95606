// The run's shell-wide flags and windows: what start-up, the window
// procedure and the quit path share.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The run's shell state is one record owned by shell_state.cpp. Each name
// below reads one of its fields and cannot write it: the setter named
// beside it is the one way to change it.
extern const HINSTANCE& ProgramInstance;  // SetProgramInstance
extern const HWND& MainWindow;            // NoteMainWindow: the main frame; 0 until created
extern const i32& BatchMode;              // SetBatchMode: a command line was given, nothing is drawn
extern const i32& MapDrawingEnabled;      // SetMapDrawingEnabled: the interactive start was reached
extern const i32& SymbolFontInstalled;    // SetSymbolFontInstalled: the symbol font face was found (starts 1)
extern const i32& UserReady;              // SetUserReady: the info bar may draw its fields
extern const UINT_PTR& MainTimer;         // SetMainTimer: timer 1 of the main window, 0 when none
// NoteCommonInitDone: CommonInit got past binding the partners (EndIAC is due at every exit).
extern const i32& CommonInitDone;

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
// Index by id; [0] unused. SetChildWindow fills it.
extern HWND const (&ChildWindows)[kChildWindowCount + 1];

constexpr UINT kMainTimerId = 1;
constexpr UINT kMainTimerPeriod = 250;

void SetProgramInstance(HINSTANCE instance);
void NoteMainWindow(HWND window);
void SetBatchMode(i32 on);
void SetMapDrawingEnabled(i32 on);
void SetSymbolFontInstalled(i32 installed);
void SetUserReady(i32 ready);
void SetMainTimer(UINT_PTR timer);
void NoteCommonInitDone();
void SetChildWindow(i32 id, HWND window);

// The settings block's run-state flags, read through these names.
i32 IsQuitting();
void SetQuitting();
i32 IsAppInactive();

// Every flag above back to its start value (tests run start-up more than once).
void ResetShellState();
