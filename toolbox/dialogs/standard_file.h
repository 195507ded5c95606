// The Open and Save dialogs in the manner of the Toolbox Standard File
// package, and the colour picker. The system's dialogs run with one of the
// program's templates (the Explorer form T + 50 when the resources have it),
// the filters of the file type, the filter last used with the template, the
// program's Help button and ^0-^3 in their static texts.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "toolbox/text/counted_strings.h"
#include "toolbox/dialogs/file_filters.h"
#include "toolbox/files/file_types.h"
#include "toolbox/drawing/qd_geometry.h"

struct SFReply {
  i32 good;             // non-zero when a file was chosen
  VolumeIndex vRefNum;  // the volume of the chosen path (drive or network server)
  Str255 fName;         // the full path, as the dialog returned it
};

enum : i32 {
  kExplorerTemplateOffset = 50,
  kFileTypeListItem = 1136,  // the system dialogs' file-type list (cmb1)
  kColorPickerDialog = -2    // the number scripts know the colour picker by (it has no template)
};

// The caller's hook: sees the dialog's messages after the program's own handling.
typedef UINT_PTR(CALLBACK* SFHookProc)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
typedef i32 (*SFFileFilterProc)(void* fileInfo);
// The same with the data pointer its caller gave the dialog, so a dialog's
// state lives with its caller and not in a file global.
typedef UINT_PTR(CALLBACK* SFDataHookProc)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, void* data);

// What an Open or Save dialog is asked for. The filters are never called
// (the system's dialogs filter by pattern); callers pass them as they always have.
struct StandardFileRequest {
  Point* where = nullptr;  // out: where->h gets the chosen file-type line, or -1
  const char* initialName = "";
  const char* typeText = nullptr;  // Save: the type as a four-byte text read as an i32 ("CSQ." is .QSC)
  SFFileFilterProc fileFilter = nullptr;
  i16 numTypes = -1;  // Open: the dialog is for typeList[3]; -1, none
  const OSType* typeList = nullptr;
  SFHookProc hook = nullptr;
  SFDataHookProc dataHook = nullptr;  // SFPGetFileWithData's hook, given data with every message
  void* data = nullptr;
  i16 templateNumber = 0;
  SFFileFilterProc filterProc = nullptr;
};

// Open: the dialog for the request's type. Pushes the template on
// DialogIDStack while it runs.
void SFPGetFile(const StandardFileRequest& request, SFReply* reply);
// As SFPGetFile, with the data hook.
void SFPGetFileWithData(const StandardFileRequest& request, SFReply* reply);
// Save: the dialog for the request's type text.
void SFPPutFile(const StandardFileRequest& request, SFReply* reply);
// The same without the DialogIDStack push.
void SFGetFile(const StandardFileRequest& request, SFReply* reply);
void SFPutFile(const StandardFileRequest& request, SFReply* reply);
// The Open dialog that finds a missing file (LocateFile's chooser; the
// shell installs it with InstallLocateFileChooser): ^0 the name, ^1 the
// description, files of the pattern or only programs. 0 with the chosen
// path (MAX_PATH bytes), -1 cancelled.
i32 LocateFileWithOpenDialog(const char* name, const char* description, const char* pattern, i16 dialogTemplate,
                             i32 programsOnly, char* chosenPath);
// Always (0, 0): the dialogs centre themselves.
Point GetDialogWhere(i16 templateNumber);
// Accepts every file (0); callers pass it and the dialogs never call it.
i32 DefaultFileDialogFilter(void* fileInfo);
// 1 when the Explorer form T + 50 runs for the template on this system.
i32 UsesExplorerForm(i16 templateNumber);

// The system colour picker, fully open with the initial colour and the
// custom colours of this run; non-zero when a colour was chosen (stored
// through out, which is otherwise unchanged).
i32 PickColor(COLORREF initial, HWND owner, COLORREF* out);
// The 16 custom colours (the program's colours at start); not saved.
COLORREF* GetCustomColors();
