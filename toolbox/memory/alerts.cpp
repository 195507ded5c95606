/*
 * Routes short messages either to a box or to the message bar, depending on a flag reached through
 * gAlertFlag. The three alert calls lead to ShowAlertText, which clears the flag and runs the box
 * through gAlertSink. RunAlertBox can also be called directly and neither reads nor clears the
 * flag.
 */
#include "toolbox/memory/alerts.h"

#include <windows.h>

#include "toolbox/dialogs/modal_depth.h"
#include "toolbox/glue/shell_hooks.h"

const char kAlertCaption[] = "VELDRAN";

namespace {

i32 gOwnAlertFlag = 1;
// Never null, as InstallAlertFlag swaps null for the own flag; an installed flag must outlive its
// use here.
i32* gAlertFlag = &gOwnAlertFlag;

i32 SystemAlertBox(i32 kind, const char* text, u32 buttons) {
  HWND owner = GetActiveWindow();
  if (!owner) owner = GetMainWindow();
  return MessageBoxA(owner, text, kAlertCaption, buttons | AlertIconForKind(kind));
}

AlertSink gAlertSink = SystemAlertBox;

}  // namespace

void InstallAlertFlag(i32* flag) { gAlertFlag = flag ? flag : &gOwnAlertFlag; }

i32 GetUseAlertBox() { return *gAlertFlag; }

void SetUseAlertBox(i32 value) { *gAlertFlag = value; }

AlertSink InstallAlertSink(AlertSink sink) {
  AlertSink previous = gAlertSink;
  // Null becomes the system box, so RunAlertBox can call the sink untested.
  gAlertSink = sink ? sink : SystemAlertBox;
  return previous;
}

u32 AlertIconForKind(i32 kind) {
  if (kind == kStopAlert) return MB_ICONERROR;
  if (kind == kCautionAlert) return MB_ICONEXCLAMATION;
  return MB_ICONINFORMATION;
}

i32 RunAlertBox(i32 kind, const char* text, u32 buttons) {
  // Enter and leave must stay paired around the sink, which may block until the user answers.
  EnterModalStep();
  i32 answer = gAlertSink(kind, text, buttons);
  LeaveModalStep();
  return answer;
}

i32 ShowAlertText(const char* text, i32 kind) {
  if (GetUseAlertBox() == 0) return ShowInMessageBar(text);
  // Cleared before the box is up: anything raised while it shows, or later
  // in the same step, goes to the message bar.
  SetUseAlertBox(0);
  return RunAlertBox(kind, text, MB_OK);
}

i32 StopAlert(const char* text) { return ShowAlertText(text, kStopAlert); }

i32 NoteAlert(const char* text) { return ShowAlertText(text, kNoteAlert); }

i32 CautionAlert(const char* text) { return ShowAlertText(text, kCautionAlert); }
