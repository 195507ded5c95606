#include "shell/app_main.h"

#include <cstdio>

#include "render/map_images.h"
#include "render/object_draw.h"
#include "render/shell_drawing_calls.h"
#include "render/view.h"
#include "partners/incoming_queue.h"
#include "resources/message_numbers.h"
#include "shell/batch_runs.h"
#include "shell/command_line.h"
#include "shell/config_file.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "shell/splash.h"
#include "shell/commands/idle_step.h"
#include "shell/menus/color_names.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/views_dialog.h"
#include "shell/program_hooks.h"
#include "shell/startup.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/dialogs/help_window.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kStartCaller = "WinMain()";

int CALLBACK StopAtFirstFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *(bool*)found = true;
  return 0;
}

void CheckSymbolFont() {
  HDC dc = GetDC(GetDesktopWindow());
  bool found = false;
  EnumFontFamiliesA(dc, "ZAVIDAVU", StopAtFirstFont, (LPARAM)&found);
  ReleaseDC(GetDesktopWindow(), dc);
  if (found) return;
  SetSymbolFontInstalled(0);
  // A stand-in face has no backing square at 220: its glyph there would
  // blot the map behind every backed symbol.
  SetSymbolBacking(0);
  char text[256];
  CautionAlert(GetMessageString(kMsgFontMissing, text));
}

// The message loop; the last message's wParam.
int RunMessageLoop(HACCEL accelerators) {
  MSG message = {};
  SetLoopMessageRecord(&message);
  while (!IsQuitting() && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (GetFocus() == MainWindow && message.message != WM_MOUSEMOVE && message.message != WM_NCMOUSEMOVE)
      RunIdleTasks();
    if (HandleHelpWindowMessage(&message)) continue;
    if (!accelerators || !TranslateAcceleratorA(message.hwnd, accelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  SetLoopMessageRecord(nullptr);
  return (int)message.wParam;
}

// The end of a start-up that failed after the partners were bound. The
// tables go too: the handles they hold end with the handle table.
void EndFailedStart() {
  DisposeGlobalTables();
  EndPartnersEarly();
  if (MainWindow) DestroyWindow(MainWindow);
}

// The copy that holds it is the one that runs. Two copies started together
// both look for a window before either has made one; the first to take
// this lets the other end as the single-instance check ends it, before it
// binds the messaging library under a signature that copy holds.
constexpr const char* kSingleInstanceName = "Local\\VELDRAN.SingleInstance";
constexpr DWORD kOtherCopyWindowWaitMs = 15000;

// Held from the start to the end of a run; null when none could be made.
HANDLE TakeSingleInstance(bool* another) {
  *another = false;
  HANDLE held = CreateMutexA(nullptr, FALSE, kSingleInstanceName);
  if (!held) return nullptr;
  DWORD got = WaitForSingleObject(held, 0);
  if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) return held;
  *another = got == WAIT_TIMEOUT;
  CloseHandle(held);
  return nullptr;
}

void GiveUpSingleInstance(HANDLE held) {
  if (!held) return;
  ReleaseMutex(held);
  CloseHandle(held);
}

// The other copy is starting: its window comes soon after.
i32 BringStartingCopyForward() {
  DWORD start = GetTickCount();
  while (!BringRunningCopyForward()) {
    if (GetTickCount() - start > kOtherCopyWindowWaitMs) return 0;
    Sleep(100);
  }
  return 1;
}

}  // namespace

i32 BringRunningCopyForward() {
  HWND running = FindWindowA(kMainClassName, nullptr);
  if (!running) return 0;
  HWND popup = GetLastActivePopup(running);
  BringWindowToTop(running);
  if (IsIconic(popup)) {
    ShowWindow(popup, SW_RESTORE);
  } else {
    SetForegroundWindow(popup);
  }
  return 1;
}

int VeldranMain(HINSTANCE instance, const char* commandLine, int showCommand) {
  SetProgramInstance(instance);
  GrafPtr savedPort;
  QDGetPort(&savedPort);
  CommandLineRequest run;
  ParseCommandLine(commandLine, &run);
  bool another = false;
  HANDLE single = TakeSingleInstance(&another);
  if (another) BringStartingCopyForward();
  if (another || BringRunningCopyForward()) {
    GiveUpSingleInstance(single);
    if (run.kind == kBatchImportRun || run.kind == kRefusedCommandLine) {
      char folder[MAX_PATH + 2];
      if (GetProgramFolderPath(folder, sizeof folder) == 0)
        WriteDoneFileAt(folder, "the single-instance check (VELDRAN is running)", -1);
    }
    return 0;
  }
  SetBatchMode(run.kind != kInteractiveStart);
  // A batch run shows nothing, so the map image is never copied to a window.
  SetCommandLineRun(BatchMode);
  if (BatchMode) InstallBatchAnswers();
  RegisterWindowClasses(instance);
  if (!CreateMainWindows(instance, showCommand)) {
    GiveUpSingleInstance(single);
    return 0;
  }
  HACCEL accelerators = LoadAcceleratorsA(instance, kMainClassName);
  InstallProgramHooks();
  i32 status = InitWindowsHandles();
  if (status != 0) {
    ReportTechError(kStartCaller, "InitWindowsHandles()", status);
    GiveUpSingleInstance(single);
    return 0;
  }
  status = InitDirectoryTable();
  if (status != 0) {
    ReportTechError(kStartCaller, "InitDirectoryTable()", status);
    GiveUpSingleInstance(single);
    return 0;
  }
  int exitCode = 0;
  if (CommonInit() != 0) {
    EndFailedStart();
  } else {
    NoteStartupStep("ShowWindow");
    LoadSaveWindowPosition(1, showCommand);
    if (CommonInit2() != 0 || InitPartnersAndMaps() != 0) {
      EndFailedStart();
    } else if (BatchMode) {
      NoteStartupStep("CommandLine");
      RunCommandLine(run);
      // The tree and index runs skip the shutdown steps but still unbind.
      if (!IsQuitting()) EndFailedStart();
    } else {
      // No view is chosen yet: the greeting stands over the extent of all
      // maps, and the entry view (or the user) chooses one after it.
      const bool viewChosen = !EqualWRects(CurrentView, EmptyWRect);
      if (!viewChosen) ShowAllMapsExtent();
      if (!gConfig.skipSplashScreen) GreetDialog();
      SetMapDrawingEnabled(1);
      CheckSymbolFont();
      if (!viewChosen && GoToViewDialog(1) == 3) {
        EndFailedStart();
      } else {
        ReadColorsFile();
        MakeMenusOwnerDrawn();
        ProcessIACQueue();
        SetMainTimer(SetTimer(MainWindow, kMainTimerId, kMainTimerPeriod, nullptr));
        if (!MainTimer) {
          char text[256];
          NoteAlert(GetMessageString(kMsgTooManyTimers, text));
        }
        if (ChildWindows[kInfoBarId]) InvalidateRect(ChildWindows[kInfoBarId], nullptr, TRUE);
        UpdateBoxMenus();
        NoteStartupStep("MessageLoop");
        exitCode = RunMessageLoop(accelerators);
      }
    }
  }
  // A window destroyed without the loop leaves its quit message queued.
  MSG left;
  while (PeekMessageA(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) exitCode = (int)left.wParam;
  QDSetPort(savedPort);
  // The runs that skip the shutdown steps (failed starts, tree and index
  // runs) still hold the map and layer tables; their handles must not
  // outlive the handle table, or the next start in this process grows a
  // freed block.
  DisposeGlobalTables();
  DisposeDirectoryTable();
  DisposeMapImages();
  DisposeWindowsHandles();
  GiveUpSingleInstance(single);
  return exitCode;
}
