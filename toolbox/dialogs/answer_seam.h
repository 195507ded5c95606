// The scripted-answer seam: one hook through which tests and command-line
// batch runs answer every alert box and every dialog of the program without
// a person. Real users never see it: it is off until a test or a batch run
// installs it.
//
// Alert boxes are answered by the seam's AlertSink (the same sink that
// InstallAlertSink sets). Dialogs still run for real from their templates:
// once a dialog is set up, its dialog procedure asks the seam for steps one
// at a time (a click, a text typed, a key, a line chosen, an end code) and
// carries each out by the messages a user's action would send, so the
// callbacks run in their real order. The seam is told when each dialog ends.
#pragma once
#include <windows.h>

#include "toolbox/memory/alerts.h"

enum : UINT {
  // Posted by a dialog procedure to itself: the next scripted step is due.
  kDialogStepMessage = WM_APP + 0x7F01
};

enum DialogStepKind : i32 {
  kStepClick = 1,  // item: a click on the item (nothing when it is hidden or disabled)
  kStepType,       // item, text: focuses the edit item and replaces its text, as typing does
  kStepKey,        // value: a virtual key pressed and released in the focused window
  kStepChar,       // value: a character typed into the focused window
  kStepSelect,     // item, value: line or row value (0-based) chosen in a combo box, list box or list
  kStepEnd,        // value: ends the dialog with that code
  kStepCall        // call(dialog, context): the script's own code runs inside the dialog
};

struct DialogStep {
  i32 kind;
  i16 item;
  i32 value;
  const char* text;  // kStepType; must live until the step has run
  void (*call)(HWND dialog, void* context);
  void* context;
};

// Gives the next step for the dialog (1), or 0 when the script has none;
// the dialog then ends with its Cancel or Close item, else with -1.
typedef i32 (*DialogStepSource)(HWND dialog, i16 templateNumber, DialogStep* step);
// The dialog is ending with the code; its items can still be read.
typedef void (*DialogEndNotice)(HWND dialog, i16 templateNumber, i32 endCode);

// The system's Open and Save dialogs cannot be driven like the program's
// own: a script answers them from what the program asked for.
struct FileDialogRequest {
  i16 templateNumber;  // the template the dialog runs with (T, or T + 50 in the Explorer form)
  i32 isSave;
  i32 explorerForm;
  const char* filters;           // description and pattern pairs, each NUL-terminated, then a NUL
  i32 filterIndex;               // the pair preselected, 1-based
  const char* defaultExtension;  // "" none
  const char* initialName;       // "" none
};
// 1 when a file was chosen: its full path (at most 255 characters) into
// path, the filter it ended with and the file-type line (0-based); 0 cancelled.
typedef i32 (*FileDialogAnswer)(const FileDialogRequest* request, char* path, i32* filterIndex, i32* typeIndex);

struct AnswerSeam {
  AlertSink alert;              // answers alert boxes; null: the system's message box
  DialogStepSource nextStep;    // null: dialogs wait for a person
  DialogEndNotice ended;        // may be null
  FileDialogAnswer fileDialog;  // null while dialogs are scripted: every file dialog is cancelled
};

// Installs the seam (null turns it off); returns the one it replaces.
AnswerSeam InstallAnswerSeam(const AnswerSeam* seam);
// 1 while dialogs are answered by the seam.
i32 IsDialogScripted();
// The seam's answer to a file dialog; -1 when dialogs are not scripted.
i32 AnswerFileDialog(const FileDialogRequest* request, char* path, i32* filterIndex, i32* typeIndex);

// For the dialog procedures of the toolbox. A dialog that has finished its
// set-up calls BeginDialogSteps; on kDialogStepMessage it calls
// RunNextDialogStep, which gives 1 and the end code when the dialog is to
// end; every end of a dialog is told through NoteDialogEnded.
void BeginDialogSteps(HWND dialog);
i32 RunNextDialogStep(HWND dialog, i16 templateNumber, i32* endCode);
void NoteDialogEnded(HWND dialog, i16 templateNumber, i32 endCode);

// The answers of a command-line batch run: every alert text goes to the
// message bar and is answered OK; every dialog ends as Esc would end it
// (its Cancel or Close item, else -1).
void InstallBatchAnswers();

// The first of items 1-4 whose text is exactly "Cancel" or "Close" (the
// program's own texts), or 0: the item that Esc presses.
i16 FindCancelItem(HWND dialog);
