// Alerts: the three kinds through which short messages reach the user, and
// the one-shot rule that shows only the first alert of a step as a message
// box while later ones go to the message bar.
//
// Every box goes through one sink. The default sink is the system's message
// box owned by the active window (else the main window); tests and batch
// runs install their own to script the answers and read what was shown.
#pragma once
#include "toolbox/memory/status.h"

enum : i32 {
  kStopAlert = 8000,    // error icon
  kNoteAlert = 8001,    // information icon
  kCautionAlert = 8002  // exclamation icon
};

extern const char kAlertCaption[];  // "VELDRAN", the caption of every box

// The alert flag: non-zero means the next alert is shown as a box. It
// belongs to the settings block; until the store installs the block's
// field, the toolbox keeps a flag of its own (initially 1).
void InstallAlertFlag(i32* flag);  // null returns to the toolbox's own flag
i32 GetUseAlertBox();
void SetUseAlertBox(i32 value);  // the idle step sets 1 before each step; so do callers that must show a box

// The box sink: kind, text and the message-box buttons (MB_OK, MB_YESNO, ...);
// returns the answer (IDOK, IDYES, ...).
typedef i32 (*AlertSink)(i32 kind, const char* text, u32 buttons);
AlertSink InstallAlertSink(AlertSink sink);                // null restores the system box; returns the one replaced
u32 AlertIconForKind(i32 kind);                            // MB_ICONERROR, MB_ICONEXCLAMATION or MB_ICONINFORMATION
i32 RunAlertBox(i32 kind, const char* text, u32 buttons);  // shows a box through the sink, whatever the flag

i32 ShowAlertText(const char* text, i32 kind);  // box (clearing the flag) or message bar; the box's or bar's result
i32 StopAlert(const char* text);                // ShowAlertText with kStopAlert
i32 NoteAlert(const char* text);                // ShowAlertText with kNoteAlert
i32 CautionAlert(const char* text);             // ShowAlertText with kCautionAlert
