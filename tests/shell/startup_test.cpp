#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export/export_object.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/app_main.h"
#include "shell/batch_runs.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "shell/views/view_files.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "program_run_fixture.h"
#include "support/alert_script.h"
#include "support/sample_folder.h"
#include "support/temp_folder.h"
#include "support/wine_share.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/memory/memory.h"

namespace {

TEST_F(StartUp, InteractiveRunGoesInOrderAndQuitsThroughTheExitQuestion) {
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  EXPECT_EQ(Run(""), 0);
  EXPECT_STREQ(
      GetStartupSteps(),
      "CommonInit,InitIAC,ShowWindow,CommonInit2,InitPartnersAndMaps,HOLA,MessageLoop,CommonShutdown,BYE ,EndIAC");
  EXPECT_EQ(Calls(), "InitIAC VLD1,HOLA,BYE ,EndIAC");
  // The program folder got its folders and its settings; the INI the window's place.
  for (const char* name : {"VIEWS", "FRIENDS", "CDMAPS", "XTRAMAPS", "SETTING2.VDN"}) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_NE(ReadFile("VELDRAN.INI").find("position="), std::string::npos);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].title, "Exit?");
}

TEST_F(StartUp, CancelInTheExitQuestionKeepsTheProgramRunning) {
  partners_.closeAfterHola = true;
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertCancel);  // Cancel: still running
  script.Dialog(kExitAlert).Click(kExitAlertOK);      // then OK
  // A second close arrives after the first was refused.
  struct Closer {
    static void CALLBACK Again(HWND window, UINT, UINT_PTR id, DWORD) {
      KillTimer(window, id);
      PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    }
  };
  SetTimer(nullptr, 0, 300, Closer::Again);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(script.dialogs.size(), 2u);
  EXPECT_EQ(Calls(), "InitIAC VLD1,HOLA,BYE ,EndIAC");
}

TEST_F(StartUp, BindingResultsAndTheirMessages) {
  struct Case {
    i32 result;
    const char* box;
    bool goesOn;
  } cases[] = {
      {0, "", true},
      {554, "Out of memory", false},
      {555, "OSKE_32.DLL is not available.", true},
      {556, "OSKE_32.DLL proc was not available.", true},
      {-1, "InitIAC returned error -1", true},
  };
  for (const Case& c : cases) {
    partners_ = PartnerRecord();
    partners_.initResult = c.result;
    ClearStartupSteps();
    ResetShellState();
    AlertScript script;
    if (c.goesOn) script.Dialog(kExitAlert).Click(kExitAlertOK);
    EXPECT_EQ(Run(""), 0) << c.result;
    std::string boxes = Boxes(script);
    if (*c.box) {
      EXPECT_EQ(boxes.rfind(c.box, 0), 0u) << c.result << ": " << boxes;
    } else {
      EXPECT_EQ(boxes.find("OSKE_32"), std::string::npos) << boxes;
    }
    // Every exit after binding gives the registration back.
    EXPECT_EQ(Calls(), c.goesOn ? "InitIAC VLD1,HOLA,BYE ,EndIAC" : "InitIAC VLD1,EndIAC") << c.result;
    InitWindowsHandles();
    InitDirectoryTable();
  }
}

// VELDRAN installed in a server's folder starts there: its own folder is
// trusted as the user's choice, with the folders and settings it makes.
TEST_F(StartUp, AProgramFolderOnAServerStarts) {
  const std::string share = MakeWineShare("vprog" + std::to_string(GetCurrentProcessId()), "apps");
  if (share.empty()) GTEST_SKIP() << "no Wine prefix to hold a server's share";
  const std::string local = folder_;
  folder_ = share + "VELDRAN\\";
  CreateDirectoryA(folder_.c_str(), nullptr);
  SetProgramFolderOverride(folder_.c_str());
  SetWindowPositionFile((folder_ + "VELDRAN.INI").c_str());
  WriteFile("VARODAVA.TXT", "SKIPSPLASHSCREEN YES\r");
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Boxes(script).find("failed"), std::string::npos) << Boxes(script);
  EXPECT_STREQ(
      GetStartupSteps(),
      "CommonInit,InitIAC,ShowWindow,CommonInit2,InitPartnersAndMaps,HOLA,MessageLoop,CommonShutdown,BYE ,EndIAC");
  for (const char* name : {"VIEWS", "FRIENDS", "CDMAPS", "XTRAMAPS", "SETTING2.VDN"}) EXPECT_TRUE(Exists(name)) << name;
  SetWindowPositionFile((local + "VELDRAN.INI").c_str());
  RemoveTree(share);
  folder_ = local;
}

TEST_F(StartUp, DriveRootIsRefusedAfterBinding) {
  SetProgramFolderOverride("C:\\");
  AlertScript script;
  EXPECT_EQ(Run(""), 0);
  EXPECT_NE(Boxes(script).find("You cannot run VELDRAN from the top-level directory of a disk drive."),
            std::string::npos);
  EXPECT_EQ(Calls(), "InitIAC VLD1,EndIAC");
  SetProgramFolderOverride(folder_.c_str());
}

TEST_F(StartUp, BatchImportReportsTheFailedStepInDoneFile) {
  WriteFile("done.txt", "VELDRAN import and compaction completed.");  // an earlier run's
  AlertScript script;
  EXPECT_EQ(Run((folder_ + "missing.qie").c_str()), 0);
  EXPECT_EQ(ReadFile("done.txt"), "VELDRAN import failed: ImportFile() returned -1.");
  EXPECT_EQ(Calls(), "InitIAC VLD1,HOLA,BYE ,EndIAC");
  EXPECT_EQ(std::string(GetStartupSteps()).find("MessageLoop"), std::string::npos) << "a batch run never loops";
  EXPECT_TRUE(script.dialogs.empty());
}

TEST_F(StartUp, TreeAndRefusedRunsStillUnbind) {
  struct Case {
    std::string commandLine;
    std::string done;
  } cases[] = {
      {"-t " + folder_, "<missing>"},
      {std::string(256, 'x'), "VELDRAN import failed: the command line (a path over 255 characters) returned -1."},
  };
  for (const Case& c : cases) {
    partners_ = PartnerRecord();
    ResetShellState();
    AlertScript script;
    EXPECT_EQ(Run(c.commandLine.c_str()), 0);
    EXPECT_EQ(Calls(), "InitIAC VLD1,HOLA,BYE ,EndIAC") << c.commandLine;
    EXPECT_EQ(ReadFile("done.txt"), c.done);
    // Without the shutdown steps the end step still gives the tables back.
    EXPECT_EQ(MapList, nullptr) << c.commandLine;
    EXPECT_EQ(LayerList, nullptr) << c.commandLine;
    InitWindowsHandles();
    InitDirectoryTable();
  }
}

TEST_F(StartUp, ExportRGBSwitchReachesTheExportWriter) {
  // The switch decides whether a QIE export writes an object's own RGB
  // colour: read at start-up, it must reach the writer, and a later run
  // without it must turn it off again.
  struct Case {
    const char* config;
    i32 useRGB;
  } cases[] = {
      {"SKIPSPLASHSCREEN YES\rEXPORTRGB YES\r", 1},
      {"SKIPSPLASHSCREEN YES\r", 0},
      {"EXPORTRGB ON\r", 1},
      {"EXPORTRGB NO\r", 0},
  };
  for (const Case& c : cases) {
    partners_ = PartnerRecord();
    ClearStartupSteps();
    ResetShellState();
    WriteFile("VARODAVA.TXT", c.config);
    AlertScript script;
    EXPECT_EQ(Run(("-t " + folder_).c_str()), 0) << c.config;
    EXPECT_EQ(ExportUseRGB, c.useRGB) << c.config;
    InitWindowsHandles();
    InitDirectoryTable();
  }
  SetExportUseRGB(0);
}

TEST_F(StartUp, SecondStartBringsTheFirstForwardAndRefusesItsImport) {
  RegisterWindowClasses(GetModuleHandleA(nullptr));
  HWND first = CreateWindowA(kMainClassName, "first", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(first);
  ShowWindow(first, SW_MINIMIZE);
  NoteMainWindow(nullptr);
  EXPECT_EQ(Run("C:\\in\\roads.qie"), 0);
  EXPECT_FALSE(IsIconic(first)) << "the running copy is restored";
  EXPECT_TRUE(partners_.calls.empty()) << "the second copy binds nothing";
  EXPECT_EQ(ReadFile("done.txt"), "VELDRAN import failed: the single-instance check (VELDRAN is running) returned -1.");
  // The stand-in first copy's window quits as a main window does; its quit
  // message is no business of the starts after it.
  DestroyWindow(first);
  MSG quit;
  while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  ResetShellState();
}

}  // namespace

namespace {

struct SampleSeen {
  std::string mapName;
  i32 maps = 0, layers = 0;
  WRect view = EmptyWRect;
  std::vector<std::string> savedViews;
} gSampleSeen;

i32 NoteSavedView(const ViewRecord* view, void*) {
  gSampleSeen.savedViews.push_back(view->viewName);
  return 0;
}

void CALLBACK LookAndClose(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  char name[64] = "";
  i32 mapID = 0;
  gSampleSeen.maps = CountMapsInRect(name, &mapID, WorldWRect, 0);
  gSampleSeen.mapName = name;
  gSampleSeen.layers = LayerCount;
  gSampleSeen.view = CurrentView;
  ForEachView(NoteSavedView, nullptr, 1, 0);
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

// Runs after the other starts in this process: each start must leave
// nothing behind (no queued quit, no table of freed handles).
TEST_F(StartUp, SampleMapOpensOnTheContiguousStatesThroughTheStore) {
  std::string sample = BuiltSampleFolder();
  if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map at " << sample;
  CopyTree(sample, folder_);
  partners_.closeAfterHola = false;
  gSampleSeen = SampleSeen();
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  SetTimer(nullptr, 0, 300, LookAndClose);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(gSampleSeen.maps, 1);
  EXPECT_EQ(gSampleSeen.mapName, "United States");
  EXPECT_GE(gSampleSeen.layers, 3) << "Nation, States, Counties";
  // The map folder's partner files are read through the partner calls the
  // program was started with, not around them.
  EXPECT_GE(partners_.friendsFolders, 1);
  // The entry view: the contiguous states, not the world. Kansas is inside,
  // Alaska's Aleutians and Hawaii are not.
  const WRect& view = gSampleSeen.view;
  i32 kansasX = 82000000, kansasY = 128500000;  // 98 W, 38.5 N
  EXPECT_TRUE(view.xMin < kansasX && kansasX < view.xMax && view.yMin < kansasY && kansasY < view.yMax)
      << view.xMin << " " << view.yMin << " " << view.xMax << " " << view.yMax;
  EXPECT_GT(view.xMin, 20000000) << "160 W, Hawaii, is left out";
  EXPECT_LT(view.xMax - view.xMin, 90000000) << "at most a quarter of the world's width";
  // Go to View and Entry View offer the entry view by name.
  EXPECT_EQ(gSampleSeen.savedViews, std::vector<std::string>{"Contiguous States"});
  EXPECT_TRUE(script.boxes.empty()) << Boxes(script);
}

// Before any view is chosen the greeting stands over the extent of all
// maps, its focus point inside it; the entry view follows the greeting.
TEST_F(StartUp, TheGreetingStandsOverTheExtentOfAllMaps) {
  std::string sample = BuiltSampleFolder();
  if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map at " << sample;
  CopyTree(sample, folder_);
  WriteFile("VARODAVA.TXT", "");  // the greeting is shown
  partners_.closeAfterHola = false;
  gSampleSeen = SampleSeen();
  WRect behind = EmptyWRect;
  WPoint focus = {0, 0};
  AlertScript script;
  script.Dialog(kGreetScriptNumber)
      .Call([&](HWND) {
        behind = CurrentView;
        focus = FocusPoint;
        // The look after the greeting: its OK is the next step, before any timer.
        SetTimer(nullptr, 0, 300, LookAndClose);
      })
      .Click(kGreetOK);
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  EXPECT_EQ(Run(""), 0);
  ASSERT_GE(script.dialogs.size(), 1u);
  // The sample is the United States: Kansas, Maine, Hawaii and the north
  // of Alaska are all within the extent of its map.
  struct Place {
    const char* name;
    double longitude, latitude;
  };
  for (const Place& p : {Place{"Kansas", -98, 38.5}, Place{"Maine", -68.5, 45.5}, Place{"Hawaii", -157.8, 21.3},
                         Place{"Alaska's north", -156.8, 71.2}}) {
    i32 x = (i32)((p.longitude + 180) * 1000000), y = (i32)((p.latitude + 90) * 1000000);
    EXPECT_TRUE(behind.xMin <= x && x <= behind.xMax && behind.yMin <= y && y <= behind.yMax)
        << p.name << " is not behind the greeting: " << behind.xMin << " " << behind.yMin << " " << behind.xMax
        << " " << behind.yMax;
  }
  EXPECT_TRUE(focus.x > behind.xMin && focus.x < behind.xMax && focus.y > behind.yMin && focus.y < behind.yMax)
      << "the focus point " << focus.x << " " << focus.y << " is outside the view";
  // Then the entry view, the contiguous states only.
  EXPECT_GT(gSampleSeen.view.xMin, 20000000) << "160 W, Hawaii, is left out";
  EXPECT_LT(gSampleSeen.view.xMax - gSampleSeen.view.xMin, 90000000);
  EXPECT_TRUE(script.boxes.empty()) << Boxes(script);
}

}  // namespace
