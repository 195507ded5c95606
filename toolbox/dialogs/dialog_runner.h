// The modal dialog runner. Every dialog of the program is a template of the
// program's resources run modally through one dialog procedure that turns
// its window messages into calls of the caller's init and item-hit
// callbacks. Dialogs nest: each dialog window carries its own callbacks and
// data; the runner counts the running dialogs and keeps a stack of their
// template numbers, which the context help reads.
// Static texts carry ^0-^3, replaced by the four ParamText texts.
#pragma once
#include <windows.h>

#include "toolbox/glue/event_record.h"
#include "toolbox/memory/status.h"

// Called once while the dialog is set up; non-zero ends it with that value.
typedef i16 (*DialogInitProc)(HWND dialog, void* data);
// item word: item number in the low 16 bits, notification code in the high
// 16 bits, or 0 for the calls that carry no item; extra: a scroll bar's
// wParam, else 0. A result above 0 ends the dialog with it.
typedef i16 (*DialogHitProc)(HWND dialog, i32 itemWord, i32 extra, void* data);
enum : i32 {
  // The item word of the calls without an item: the call after set-up, and
  // the calls before and after each control's hit, in which a dialog brings
  // its items' states up to date.
  kNoItemHit = 0
};

enum : i32 {
  kDialogStackSize = 10,      // DialogIDStack places, and running dialogs counted
  kParamTextSize = 256,       // each of ^0-^3 holds at most 255 characters
  kParamSourceSize = 512,     // a static text is read up to 511 characters
  kParamExpandedSize = 1024,  // and rewritten with at most 1,023
  kCancelTextIndex = 1,       // list 10000: "Cancel"
  kHelpTextIndex = 2,         // "Help..."
  kCloseTextIndex = 13,       // "Close"
};

enum : UINT {
  // Posted by the runner to a dialog at the end of its set-up: brings the
  // call after set-up, hit (dialog, 0, 0). Not WM_USER, which the system's
  // dialogs use for DM_GETDEFID.
  kAfterSetupMessage = WM_APP + 0x7F00
};

// Runs the template to its end; the end code, or -1 when the template
// cannot be loaded. The current port is saved and made current again.
i16 RunModalDialog(i16 templateNumber, HWND parent, void* data, DialogInitProc init, DialogHitProc hit);
// The data the running dialog was given, for the code that is handed only
// its window (a list's row drawing); null for any other window.
void* GetDialogData(HWND dialog);
// A confirmation dialog of the template; a given, non-empty text becomes ^0
// and empties ^1-^3. 1 when it ended with item 1 (OK), else 0.
i32 ShowAlert(i16 templateNumber, const char* text);

// Copies four texts (null: empty) into ^0-^3.
void ParamText(const char* p0, const char* p1, const char* p2, const char* p3);
// The present text of ^n (n 0-3).
const char* GetParamText(i32 n);
// Writes source with ^0-^3 replaced into out (outSize bytes, terminated,
// cut at the end); any other "^" stays. The length written.
i32 ExpandParamText(const char* source, char* out, i32 outSize);
// Substitutes ^0-^3 in every static item 0-255 of the dialog.
void ApplyParamText(HWND dialog);

// The stack of running templates, top first; 0 in empty places.
void PushDialogID(i16 templateNumber);
void PopDialogID();
i16 CurrentDialogID();  // the top

// The message that the running dialog handles now, as an event.
void SetCurrentEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
const EventRecord* GetCurrentEvent();
// Puts back the event of a message whose handling an inner message interrupted.
void RestoreCurrentEvent(const EventRecord& event);

// How many dialogs run counted (at most 10; a deeper one beeps).
i32 CallbackStackDepth();

// Does nothing: dialog code calls it with 0 before and 1 after a nested dialog.
void BracketNestedDialog(i32 flag);
// Item drawing procedures that draw nothing (frames, separators, Cancel).
void EmptyUserItemProc(HWND dialog, i16 item);
void EmptyCancelItemProc(HWND dialog, i16 item);

// 1 when the button text names the Help button ("Help..." or "Help", one
// leading "&" dropped; case counts).
i32 IsHelpButtonText(const char* text);
// 1 when the control is a button whose text names the Help button.
i32 IsHelpButton(HWND control);
// Opens help for the dialog with its title as the key text (DialogHelp).
void OpenDialogHelp(HWND dialog);

// For the dialog procedures of the toolbox, which all set up and draw alike.
// The end of a dialog's set-up: the focus stays where set-up put it inside
// the dialog, else goes to item 3; the arrow cursor shows.
void SettleDialogFocus(HWND dialog);
// 1 for the control notifications that reach a hit callback: codes 0 and 1
// (clicks, selections, double clicks), an edit's focus changes, and an
// edit's change while it has the focus (the user typing, not set-up code).
i32 IsHitNotification(WORD code, HWND control);
// Hands WM_DRAWITEM and WM_MEASUREITEM of owner-drawn items to the main
// window with its result; FALSE (not handled) when there is none.
INT_PTR ForwardItemDrawing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

