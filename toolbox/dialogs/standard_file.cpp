/*
 * Runs the system's Open and Save dialogs for a StandardFileRequest and, separately, the system
 * colour picker. A file request becomes a DialogRun, gets its filter list in RunFileDialog and
 * reaches RunFileDialogWith, which takes an answer from AnswerFileDialog or shows the system's
 * dialog; LocateFileWithOpenDialog brings its own filters and skips the middle step. While the
 * dialog is up, OldFormHook or ExplorerHook handles help, centring and texts and passes messages
 * on to the caller's hook. The chosen type line comes back through gChosenTypeIndex, which the
 * runs share, so NoteChosenType has to read it before another file dialog starts.
 */
#include "toolbox/dialogs/standard_file.h"

#include <cstdio>
#include <cstring>

#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/escape_key.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/files/volumes.h"
#include "toolbox/dialogs/modal_depth.h"

namespace {

// The caller's hook for one dialog run, found again from the dialog through
// a window property (set when the dialog starts from the request's custom data).
struct CallerHook {
  SFHookProc hook;
  SFDataHookProc dataHook;
  void* data;
};
constexpr const char* kCallerHookProperty = "VeldranFileDialogHook";

// Line of the file-type list at the last OK, counted from 0, or -1 for none. The system's
// nFilterIndex counts from 1, so the second filter is 1 here and 2 there.
i32 gChosenTypeIndex = -1;
COLORREF gCustomColors[16];
bool gCustomColorsSet = false;

// Stores the pointer, not a copy: lCustData points at the CallerHook inside the DialogRun, which
// stays alive because the dialog call returns only after the dialog has closed.
void NoteCallerHook(HWND dialog, LPARAM initParam) {
  const OPENFILENAMEA* ofn = (const OPENFILENAMEA*)initParam;
  if (ofn) SetPropA(dialog, kCallerHookProperty, (HANDLE)ofn->lCustData);
}

// Gives null until WM_INITDIALOG has set the property, so users of the result test it first.
const CallerHook* CallerHookOf(HWND dialog) { return (const CallerHook*)GetPropA(dialog, kCallerHookProperty); }

// The data hook wins when both hooks are set. Without a hook the answer is 0, which leaves the
// message to the dialog.
UINT_PTR CallCallerHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const CallerHook* caller = CallerHookOf(dialog);
  UINT_PTR result = 0;
  if (caller && caller->dataHook)
    result = caller->dataHook(dialog, message, wParam, lParam, caller->data);
  else if (caller && caller->hook)
    result = caller->hook(dialog, message, wParam, lParam);
  // WM_NCDESTROY is the last message a window gets, so the caller's hook has seen everything
  // before its property goes.
  if (message == WM_NCDESTROY) RemovePropA(dialog, kCallerHookProperty);
  return result;
}

bool HasCallerHook(HWND dialog) {
  const CallerHook* caller = CallerHookOf(dialog);
  return caller && (caller->hook || caller->dataHook);
}

// The old form: the hook sees the whole dialog's messages.
UINT_PTR CALLBACK OldFormHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // This has to come first: HasCallerHook and CallCallerHook find the hook through the property
    // set here.
    NoteCallerHook(dialog, lParam);
    BeginHelpKeyWatch(dialog, dialog);
    CenterWindowOnScreen(dialog);
    ApplyParamText(dialog);
    // TRUE lets the dialog set its default focus. With a caller's hook, that hook's answer decides
    // instead.
    if (!HasCallerHook(dialog)) return TRUE;
  } else if (message == kHelpKeyMessage) {
    OpenDialogHelp(dialog);
    return TRUE;
  } else if (message == WM_DESTROY) {
    EndHelpKeyWatch(dialog);
  } else if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    if (LOWORD(wParam) == IDOK) {
      // Read now, while the list still exists. The dialog may yet refuse the name and stay open; a
      // later OK then overwrites the index.
      gChosenTypeIndex = (i32)SendDlgItemMessageA(dialog, kFileTypeListItem, CB_GETCURSEL, 0, 0);
    } else if (lParam && IsHelpButton((HWND)lParam)) {
      OpenDialogHelp(dialog);
      return TRUE;
    }
  }
  return CallCallerHook(dialog, message, wParam, lParam);
}

// The Explorer form: the hook is the child dialog T + 50 inside the system's.
UINT_PTR CALLBACK ExplorerHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND system = GetParent(child);
  // Notifications are dealt with entirely here and do not reach the caller's hook.
  if (message == WM_NOTIFY) {
    const OFNOTIFYA* notice = (const OFNOTIFYA*)lParam;
    switch (notice->hdr.code) {
      case CDN_FILEOK:
        // CDN_FILEOK arrives before the dialog closes, so the list can still be read. It belongs
        // to the system's dialog, the parent, and not to the child.
        gChosenTypeIndex = (i32)SendDlgItemMessageA(system, kFileTypeListItem, CB_GETCURSEL, 0, 0);
        // A zero result accepts the file; a non-zero one would keep the dialog open.
        SetWindowLongPtrA(child, DWLP_MSGRESULT, 0);
        return 0;
      case CDN_HELP: OpenDialogHelp(child); return TRUE;
      case CDN_INITDONE: CenterWindowOnScreen(system); return TRUE;
      default: return 0;
    }
  }
  if (message == kHelpKeyMessage) {
    // F1 anywhere in the system's dialog: what its Help button does.
    OpenDialogHelp(child);
    return TRUE;
  }
  // Ends the watch on the window it was begun on, the system's dialog and not the child.
  if (message == WM_DESTROY) EndHelpKeyWatch(system);
  if (message == WM_INITDIALOG) {
    NoteCallerHook(child, lParam);
    BeginHelpKeyWatch(system, child);
    ApplyParamText(child);
    char title[256];
    GetWindowTextA(child, title, sizeof title);
    // The template's own caption, when it has one, replaces the title the system gave its dialog.
    if (title[0]) SetWindowTextA(system, title);
    // The system dialog has put the focus in File name; an answer of TRUE
    // here would move it to the child's first control, a check box.
    CallCallerHook(child, message, wParam, lParam);
    return FALSE;
  }
  return CallCallerHook(child, message, wParam, lParam) ? TRUE : FALSE;
}

// One run of the system's file dialog.
struct DialogRun {
  bool save = false;
  const char* filters = nullptr;  // pairs of description and pattern, ended by a second NUL
  i32 filterIndex = 0;            // the filter shown first, from 1
  // Reaches the system's dialog only for a save, and then only when it is not empty.
  const char* defaultExtension = nullptr;
  const char* initialName = nullptr;
  CallerHook caller = {nullptr, nullptr, nullptr};
  // The number of the old form; RunFileDialogWith adds kExplorerTemplateOffset itself.
  i16 templateNumber = 0;
};

// Runs one file dialog; the reply and the chosen type line are filled.
void RunFileDialogWith(const DialogRun& run, SFReply* reply) {
  const bool save = run.save;
  const char* filters = run.filters;
  const i32 filterIndex = run.filterIndex;
  const char* defaultExtension = run.defaultExtension;
  const char* initialName = run.initialName;
  const i16 templateNumber = run.templateNumber;
  bool explorer = UsesExplorerForm(templateNumber) != 0;

  char path[256] = "";
  char title[256] = "";
  // The buffer goes in with the suggested name and comes out with the chosen path, so after a
  // cancel the reply can still carry the suggested name.
  if (initialName && initialName[0]) snprintf(path, sizeof path, "%s", initialName);
  gChosenTypeIndex = -1;

  // The request carries the template that would really run: in the Explorer form 128 becomes 178.
  FileDialogRequest request = {(i16)(explorer ? templateNumber + kExplorerTemplateOffset : templateNumber),
                               save ? 1 : 0,
                               explorer ? 1 : 0,
                               filters,
                               filterIndex,
                               defaultExtension ? defaultExtension : "",
                               path};
  char answered[256] = "";
  i32 endFilter = filterIndex;
  i32 typeIndex = -1;
  // A negative result means there is no answer and the system's dialog has to run. 0 stands for a
  // cancel, a positive value for a choice whose path is in answered.
  i32 good = AnswerFileDialog(&request, answered, &endFilter, &typeIndex);
  if (good >= 0) {
    if (good) {
      snprintf(path, sizeof path, "%s", answered);
      gChosenTypeIndex = typeIndex;
    }
  } else {
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filters;
    ofn.nFilterIndex = (DWORD)filterIndex;
    ofn.lpstrFile = path;
    ofn.nMaxFile = 255;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = 255;
    if (save && defaultExtension && defaultExtension[0]) ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE |
                OFN_PATHMUSTEXIST | OFN_NONETWORKBUTTON | (explorer ? OFN_EXPLORER : 0);
    ofn.lpTemplateName = MAKEINTRESOURCEA((u16)request.templateNumber);
    ofn.lpfnHook = explorer ? ExplorerHook : OldFormHook;
    ofn.lCustData = (LPARAM)&run.caller;
    // Enter and leave enclose just the modal call, and the result is looked at afterwards, so the
    // step is left after a cancel too.
    EnterModalStep();
    good = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    LeaveModalStep();
    endFilter = (i32)ofn.nFilterIndex;
  }
  reply->good = good ? 1 : 0;
  // Stored under the plain template number, the same key RunFileDialog gives ChooseFilterIndex,
  // and after a cancel as well.
  RememberFilter(templateNumber, endFilter);
  snprintf((char*)reply->fName, sizeof reply->fName, "%s", path);
  // The volume comes from the path itself: a drive letter or the server of
  // a network path. A server the user chose here may be reached later.
  reply->vRefNum = kNoVolume;
  if (reply->good) {
    if (path[0] == '\\' && path[1] == '\\') TrustNetworkPath(path);
    reply->vRefNum = GetPathVolume(path);
  }
  // Turns the C string into a length-prefixed one in place, so it must follow the copy of the
  // path. Readers who want a C string call PtoCstr first, as LocateFileWithOpenDialog does.
  CtoPstr((char*)reply->fName);
  // An OK that the dialog refused may have left an index behind before the user cancelled.
  if (!reply->good) gChosenTypeIndex = -1;
}

// Runs the dialog with the filters of the file type, the one last used
// with the template shown first.
void RunFileDialog(const DialogRun& run, OSType type, SFReply* reply) {
  // The list may live on this frame because RunFileDialogWith returns only when the dialog is done
  // with it.
  char filters[kFilterListSize];
  BuildFileFilters(type, IsNotWin32s(), filters, sizeof filters);
  DialogRun typed = run;
  typed.filters = filters;
  typed.filterIndex = ChooseFilterIndex(run.templateNumber, type);
  RunFileDialogWith(typed, reply);
}

// An Open dialog's run of the request, with the caller's hook.
DialogRun OpenRun(const StandardFileRequest& request, CallerHook caller) {
  DialogRun run;
  run.initialName = request.initialName;
  run.caller = caller;
  run.templateNumber = request.templateNumber;
  return run;
}

// The type an Open dialog is for: the list's fourth, none without a list.
OSType OpenType(const StandardFileRequest& request) {
  // The fourth entry is read whatever numTypes says, so a list that is passed has to hold at least
  // four.
  return (request.numTypes == -1 || !request.typeList) ? 0 : request.typeList[3];
}

// Only h is written; v keeps its value.
void NoteChosenType(const StandardFileRequest& request, const SFReply* reply) {
  if (request.where) request.where->h = (i16)(reply->good ? gChosenTypeIndex : -1);
}

// Writes a description and a pattern as one filter pair, then the final NUL.
void OneFilter(const char* description, const char* pattern, char* out, size_t outSize) {
  // "Programs" with "*.EXE" gives "Programs (*.EXE)", 16 characters with the NUL at 16. The
  // pattern then starts at 17, its NUL is at 22, and the NUL that ends the whole list is at 23.
  int n = snprintf(out, outSize - 2, "%s (%s)", description, pattern);
  if (n < 0 || (size_t)n >= outSize - 2) n = (int)outSize - 3;
  int m = snprintf(out + n + 1, outSize - (size_t)n - 2, "%s", pattern);
  if (m < 0) m = 0;
  out[n + 1 + m + 1] = 0;
}

}  // namespace

i32 UsesExplorerForm(i16 templateNumber) {
  if (!IsNotWin32s() || IsOldWindowsShell()) return 0;
  HRSRC found = FindResourceA(GetModuleHandleA(nullptr),
                              MAKEINTRESOURCEA((u16)(templateNumber + kExplorerTemplateOffset)), (LPCSTR)RT_DIALOG);
  return found ? 1 : 0;
}

void SFGetFile(const StandardFileRequest& request, SFReply* reply) {
  RunFileDialog(OpenRun(request, CallerHook{request.hook, nullptr, nullptr}), OpenType(request), reply);
  NoteChosenType(request, reply);
}

void SFPutFile(const StandardFileRequest& request, SFReply* reply) {
  // The run only points at this buffer, which lasts until RunFileDialog has returned.
  char extension[4];
  DefaultSaveExtension(request.typeText, extension);
  DialogRun run;
  run.save = true;
  run.defaultExtension = extension;
  run.initialName = request.initialName;
  run.caller = CallerHook{request.hook, nullptr, nullptr};
  run.templateNumber = request.templateNumber;
  RunFileDialog(run, FileTypeFromText(request.typeText), reply);
  NoteChosenType(request, reply);
}

void SFPGetFile(const StandardFileRequest& request, SFReply* reply) {
  // Push and pop have to stay paired around the run, or the stack would keep the number of a
  // closed dialog.
  PushDialogID(request.templateNumber);
  SFGetFile(request, reply);
  PopDialogID();
}

void SFPGetFileWithData(const StandardFileRequest& request, SFReply* reply) {
  PushDialogID(request.templateNumber);
  // Repeats the steps of SFGetFile instead of calling it, because SFGetFile passes on request.hook
  // alone and the data hook would be lost.
  RunFileDialog(OpenRun(request, CallerHook{nullptr, request.dataHook, request.data}), OpenType(request), reply);
  NoteChosenType(request, reply);
  PopDialogID();
}

void SFPPutFile(const StandardFileRequest& request, SFReply* reply) {
  PushDialogID(request.templateNumber);
  SFPutFile(request, reply);
  PopDialogID();
}

i32 LocateFileWithOpenDialog(const char* name, const char* description, const char* pattern, i16 dialogTemplate,
                             i32 programsOnly, char* chosenPath) {
  // Set before the run, since the hooks put these texts into the dialog at WM_INITDIALOG.
  ParamText(name, description, "", "");
  char filters[600];
  if (programsOnly) {
    OneFilter("Programs", "*.EXE", filters, sizeof filters);
  } else {
    OneFilter(description && description[0] ? description : "Files", pattern ? pattern : "*.*", filters,
              sizeof filters);
  }
  SFReply reply;
  PushDialogID(dialogTemplate);
  DialogRun run;
  run.filters = filters;
  run.filterIndex = 1;
  run.initialName = name;
  run.templateNumber = dialogTemplate;
  // RunFileDialog would replace the filters built above with those of a file type, so it is passed
  // over.
  RunFileDialogWith(run, &reply);
  PopDialogID();
  // After a cancel chosenPath is left as it was.
  if (!reply.good) return -1;
  PtoCstr(reply.fName);
  snprintf(chosenPath, MAX_PATH, "%s", (const char*)reply.fName);
  return 0;
}

Point GetDialogWhere(i16 templateNumber) { return Point{0, 0}; }

i32 DefaultFileDialogFilter(void* fileInfo) { return 0; }

// Copies ColorTable entries 1 to 16 on the first call, leaving out entry 0, and hands out the same
// array from then on. ChooseColorA writes the user's custom colours back into it, so they last
// until the program ends.
COLORREF* GetCustomColors() {
  if (!gCustomColorsSet) {
    for (int i = 0; i < 16; i++) gCustomColors[i] = ColorTable[i + 1];
    gCustomColorsSet = true;
  }
  return gCustomColors;
}

namespace {

// Scripted runs drive the picker itself through its hook.
UINT_PTR CALLBACK ColorHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: BeginDialogSteps(dialog); return TRUE;
    case kDialogStepMessage: {
      i32 code = 0;
      // When a step ends the dialog, its code is posted as a button command, so the picker closes
      // through its own OK or Cancel handling. Any code but IDOK becomes a cancel.
      if (RunNextDialogStep(dialog, kColorPickerDialog, &code)) {
        PostMessageA(dialog, WM_COMMAND, code == IDOK ? IDOK : IDCANCEL, 0);
      }
      return TRUE;
    }
    case WM_COMMAND:
      // Posted and hand-made presses both pass here; FALSE then lets the picker act on them
      // itself.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        NoteDialogEnded(dialog, kColorPickerDialog, LOWORD(wParam));
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

i32 PickColor(COLORREF initial, HWND owner, COLORREF* out) {
  CHOOSECOLORA choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = owner;
  choice.rgbResult = initial;
  choice.lpCustColors = GetCustomColors();
  choice.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (IsDialogScripted()) {
    choice.Flags |= CC_ENABLEHOOK;
    choice.lpfnHook = ColorHook;
  }
  // Zero covers a failure to open the picker as well as a cancel.
  if (!ChooseColorA(&choice)) return 0;
  if (out) *out = choice.rgbResult;
  return 1;
}
