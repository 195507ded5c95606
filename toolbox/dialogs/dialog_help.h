// Context help of dialogs: the template number of the running dialog (the
// top of DialogIDStack) selects a topic of the program's help file
// VELDRAN.HLP, opened by context number, else by the dialog's title as a
// keyword.
#pragma once
#include <windows.h>

#include "resources/message_numbers.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kNoHelpContext = -1,
};

// The ObjectType of the object whose position dialog is open; the shell
// installs its variable (null: none).
void InstallObjectDialogTypeSource(const i16* objectType);
const i16* InstalledObjectDialogTypeSource();

// The help context of a template (the object type matters for 2200-2301);
// kNoHelpContext when there is none.
i32 HelpContextForDialog(i16 templateNumber, i16 objectType);
// Row of the table of templates that share a context: the context, with
// the row's first and last template; kNoHelpContext past the last row.
i32 HelpContextTableRow(i32 row, i16* first, i16* last);
// The help file: "VELDRAN.HLP" in the folder of the program's own file.
void GetHelpFilePath(char* out, i32 outSize);

// The help viewer: by context (HELP_CONTEXT) or keyword (HELP_KEY); its
// result, 0 when it failed. Tests install their own; null restores the
// program's help window (ShowProgramHelp).
typedef i32 (*HelpViewer)(HWND owner, const char* helpFile, UINT command, ULONG_PTR data);
HelpViewer InstallHelpViewer(HelpViewer viewer);
HelpViewer InstalledHelpViewer();  // the one OpenHelpFile calls, never null
// Opens a help file (the program's or another) through the viewer; its result.
i32 OpenHelpFile(const char* helpFile, UINT command, ULONG_PTR data);
// Tells the viewer the program's help file is no longer wanted (it closes
// the help window); the main window does it as it goes.
void CloseProgramHelp();

// Opens the running dialog's context topic: the viewer's result, or -1
// when there is no dialog or no context.
i32 DialogHelpContext();
// Opens help for the running dialog: its context, else the key text as a
// keyword; a failure shows message 25136 in a box. The flag is not used.
void DialogHelp(const char* key, i32 flag);
