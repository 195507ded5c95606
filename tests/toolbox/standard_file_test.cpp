/*
 * Checks the file, colour and help dialogs, mostly without showing them: a script queues the
 * answers, the code under test runs, and the script's records show what each dialog was given. The
 * file dialog tests follow a request through its filters, default extension and reply, with the
 * caller's point carrying a result back as well. One test takes the scripted answers away and
 * drives a real Open dialog from its own hook. The remembered filter, the answer seam and the help
 * hooks outlast a single call, so tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <colordlg.h>

#include <string>
#include <vector>

#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/volumes.h"
#include "dialog_test_templates.h"

namespace {

// The list is a run of terminated strings, description and pattern in turn, closed by an empty
// string. The loop steps over each string and its terminator and stops at the empty one.
std::vector<std::string> Filters(OSType type, i32 withEnhanced) {
  char list[kFilterListSize];
  BuildFileFilters(type, withEnhanced, list, sizeof list);
  std::vector<std::string> parts;
  for (const char* p = list; *p; p += strlen(p) + 1) parts.push_back(p);
  return parts;
}

TEST(FileFilters, ListsAndDefaultsByFileType) {
  const std::vector<std::string> all = {"All Files (*.*)", "*.*", "Text Files (*.TXT)", "*.TXT"};
  // The type's own pair goes after the two general pairs, which makes it filter 3, as filter
  // indexes count from 1.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> list = all;
    list.insert(list.end(), more.begin(), more.end());
    return list;
  };
  struct Case {
    OSType type;
    std::vector<std::string> filters;
    i32 defaultIndex;
  };
  // A type of 0, or the text type, adds no pair and starts on "All Files". The metafile type
  // replaces the general pairs altogether, so its default is 1 as well.
  const Case cases[] = {
      {kBMPType, with({"Bitmap Files (*.bmp)", "*.bmp"}), 3},
      {kQIEType, with({"QIE Files (*.qie)", "*.qie"}), 3},
      {kMAPType, with({"Map Files (*.map)", "*.map"}), 3},
      {kQSCType, with({"Searches (*.qsc)", "*.qsc"}), 3},
      {0, all, 1},
      {MakeFileType('.', 'T', 'X', 'T'), all, 1},
      {kWMFType,
       {"Bitmap Files (*.bmp)", "*.bmp", "Metafiles (*.wmf)", "*.wmf", "Enhanced Metafiles (*.emf)", "*.emf"},
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filters(c.type, 1), c.filters) << c.type;
    EXPECT_EQ(DefaultFilterIndex(c.type), c.defaultIndex) << c.type;
  }
  EXPECT_EQ(Filters(kWMFType, 0),
            (std::vector<std::string>{"Bitmap Files (*.bmp)", "*.bmp", "Metafiles (*.wmf)", "*.wmf"}))
      << "no enhanced metafiles on Win32s";
}

// The type is written back to front with its dot last: "CSQ." stands for ".QSC". Without the dot
// the text is one character short and gives type 0.
TEST(FileFilters, SaveTypeTextsAreReversedCodes) {
  EXPECT_EQ(FileTypeFromText("CSQ."), kQSCType);
  EXPECT_EQ(FileTypeFromText("CSQ"), 0);
  struct Case {
    const char* text;
    const char* extension;
  };
  // The extension is not always the reversed text: "FMW." saves as BMP. A text too short to be a
  // type gives an empty extension.
  const Case cases[] = {{"CSQ.", "QSC"}, {"FMW.", "BMP"}, {"PMB.", "BMP"}, {"EIQ.", "QIE"}, {"PM", ""}, {"", ""}};
  for (const Case& c : cases) {
    char extension[4];
    DefaultSaveExtension(c.text, extension);
    EXPECT_STREQ(extension, c.extension) << c.text;
  }
}

// An Open dialog of the template for map files, as the Find New Map command asks.
StandardFileRequest MapFileOpen(Point* where, i16 templateNumber) {
  // Static, because the request keeps a pointer to this array after the function returns. The map
  // type sits in the last entry, and the tests that expect filter 3 depend on it being found
  // there.
  static const OSType types[4] = {0, 0, 0, kMAPType};
  StandardFileRequest request;
  request.where = where;
  request.fileFilter = DefaultFileDialogFilter;
  request.numTypes = 1;
  request.typeList = types;
  request.templateNumber = templateNumber;
  return request;
}

// A Save dialog of the old-form template for the type text.
StandardFileRequest OldFormSave(Point* where, const char* typeText, const char* initialName) {
  // The texts and the point are held by pointer, so they have to live until the dialog call is
  // over.
  StandardFileRequest request;
  request.where = where;
  request.typeText = typeText;
  request.initialName = initialName;
  request.templateNumber = kOldOnly;
  return request;
}

TEST(StandardFile, FilterIsRememberedPerTemplate) {
  AlertScript script;
  // The remembered filter outlives a test, so it is cleared before the first dialog and again at
  // the end.
  ForgetRememberedFilter();
  Point where = {0, 0};
  SFReply reply;
  // The script is addressed by the number of the template really shown, which for the Explorer
  // form is the requested number plus 50. The filter picked here is remembered even though the
  // dialog is cancelled.
  script.CancelFile(kWithExplorer + 50, 1);  // the user picked "All Files", then cancelled
  SFPGetFile(MapFileOpen(&where, kWithExplorer), &reply);
  script.CancelFile(kWithExplorer + 50);
  SFPGetFile(MapFileOpen(&where, kWithExplorer), &reply);
  script.CancelFile(kOldOnly);
  SFPGetFile(MapFileOpen(&where, kOldOnly), &reply);
  ASSERT_EQ(script.files.size(), 3u);
  EXPECT_EQ(script.files[0].filterIndex, 3) << "Map Files at first";
  EXPECT_EQ(script.files[1].filterIndex, 1) << "the same template: the filter last used";
  EXPECT_EQ(script.files[2].filterIndex, 3) << "another template: its own default";
  EXPECT_TRUE(script.files[0].explorerForm);
  EXPECT_FALSE(script.files[2].explorerForm) << "no partner template: the old form";
  EXPECT_FALSE(script.files[0].isSave);
  ForgetRememberedFilter();
}

TEST(StandardFile, ChosenFileFillsTheReplyWithItsVolumeFromThePath) {
  AlertScript script;
  Point where = {0, 0};
  SFReply reply;
  script.ChooseFile(kOldOnly, "D:\\maps\\roads.qsc", 2, 1);
  SFPPutFile(OldFormSave(&where, "CSQ.", "roads.qsc"), &reply);
  EXPECT_EQ(reply.good, 1);
  EXPECT_EQ(reply.vRefNum, 3);
  // The name is a length-prefixed string: byte 0 holds the length and the text starts at byte 1.
  EXPECT_EQ(std::string((const char*)reply.fName + 1, reply.fName[0]), "D:\\maps\\roads.qsc");
  // The caller's point doubles as an output: its h returns the file-type line, or -1 after a
  // cancel.
  EXPECT_EQ(where.h, 1) << "the file-type line";
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_TRUE(script.files[0].isSave);
  EXPECT_EQ(script.files[0].defaultExtension, "QSC");
  EXPECT_EQ(script.files[0].initialName, "roads.qsc");

  // A network path: its server's volume, not the volume of the letter "\".
  script.ChooseFile(kOldOnly, "\\\\mapserver\\shared\\city.qsc");
  SFPPutFile(OldFormSave(&where, "CSQ.", ""), &reply);
  EXPECT_GE(reply.vRefNum, kFirstNetworkVolume);
  // The volume belongs to the server, so a path to another share on it gives the same number.
  EXPECT_EQ(GetPathVolume("\\\\mapserver\\x"), reply.vRefNum);
  EXPECT_EQ(IsReachablePath("\\\\mapserver\\shared\\city.qsc"), 1) << "the user chose it";

  script.CancelFile(kOldOnly);
  SFPPutFile(OldFormSave(&where, "CSQ.", "keep.qsc"), &reply);
  EXPECT_EQ(reply.good, 0);
  EXPECT_EQ(where.h, -1);
  // Cancelling leaves the suggested name in the reply, so callers have to test good and not the
  // name.
  EXPECT_EQ(std::string((const char*)reply.fName + 1, reply.fName[0]), "keep.qsc");
  ForgetRememberedFilter();
}

TEST(StandardFile, BatchRunsCancelEveryFileDialog) {
  AlertScript script;
  // The script's answers are lifted out so that the batch answers decide, and are put back while
  // the script still exists.
  AnswerSeam saved = InstallAnswerSeam(nullptr);
  InstallBatchAnswers();
  Point where = {0, 0};
  SFReply reply;
  SFPPutFile(OldFormSave(&where, "PMB.", ""), &reply);
  InstallAnswerSeam(&saved);
  EXPECT_EQ(reply.good, 0);
  EXPECT_EQ(where.h, -1);
  ForgetRememberedFilter();
}

TEST(ColorPicker, ChosenColorIsStoredAndCancelLeavesTheValue) {
  AlertScript script;
  script.Dialog(kColorPickerDialog).Type(COLOR_RED, "10").Type(COLOR_GREEN, "20").Type(COLOR_BLUE, "30").Click(IDOK);
  // An arbitrary value that neither dialog produces: OK has to overwrite it, and Cancel has to
  // leave it alone.
  COLORREF out = 12345;
  EXPECT_NE(PickColor(RGB(1, 2, 3), nullptr, &out), 0);
  EXPECT_EQ(out, RGB(10, 20, 30));
  script.Dialog(kColorPickerDialog).End(IDCANCEL);
  out = 12345;
  EXPECT_EQ(PickColor(RGB(1, 2, 3), nullptr, &out), 0);
  EXPECT_EQ(out, 12345u);
  ASSERT_EQ(script.dialogs.size(), 2u);
  EXPECT_EQ(script.dialogs[0].shownTexts[706], "1") << "the initial colour's red";
  EXPECT_EQ(script.dialogs[1].endCode, IDCANCEL);
  COLORREF* custom = GetCustomColors();
  // The custom colours start at the table's second entry, so slot 0 holds ColorTable[1] and slot
  // 15 holds ColorTable[16].
  for (int i = 0; i < 16; i++) EXPECT_EQ(custom[i], ColorTable[i + 1]);
}

TEST(HelpContexts, ByTemplateNumber) {
  struct Case {
    i16 templateNumber;
    i16 objectType;
    i32 context;
  };
  // Several templates can share one topic: 700 and 701 both give 700. Some depend on the object
  // type too, so 2200 with type 5 gives 2115, while 2202 with type 8 has no topic and gives -1.
  // Numbers without a special rule, such as 1500, are their own topic.
  const Case cases[] = {
      {0, 0, -1},      {-5, 0, -1},     {700, 0, 700},   {701, 0, 700},   {1201, 0, 1200}, {1301, 0, 1200},
      {1400, 0, 1200}, {1601, 0, 1200}, {2101, 0, 2100}, {2200, 5, 2115}, {2203, 1, 2125}, {2300, 7, 2135},
      {2301, 3, 2100}, {2202, 8, -1},   {2201, 0, -1},   {5002, 0, 5000}, {5804, 0, 5801}, {6400, 0, 6300},
      {7700, 0, 7600}, {5500, 0, 5500}, {1500, 0, 1500}, {2204, 0, 2204},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpContextForDialog(c.templateNumber, c.objectType), c.context) << c.templateNumber;
  }
}

struct ViewerCall {
  UINT command;
  std::string data;
};
// The viewer is a plain function with no data argument, so its record and its scripted results
// have to be globals.
std::vector<ViewerCall> gViewerCalls;
i32 gContextResult = 1;
i32 gKeyResult = 1;

i32 Viewer(HWND, const char* file, UINT command, ULONG_PTR data) {
  EXPECT_NE(std::string(file).find("VELDRAN.HLP"), std::string::npos);
  // With HELP_KEY the data is a pointer to the keyword, otherwise it is a topic number. Both are
  // stored as text, which also copies the keyword in case it does not outlive the call.
  gViewerCalls.push_back({command, command == HELP_KEY ? (const char*)data : std::to_string(data)});
  return command == HELP_KEY ? gKeyResult : gContextResult;
}

TEST(DialogHelp, ContextThenKeywordThenTheFailureMessage) {
  AlertScript script;
  HelpViewer previous = InstallHelpViewer(Viewer);
  i16 objectType = 5;
  InstallObjectDialogTypeSource(&objectType);
  // Template 2200 with object type 5 leads to topic 2115, the number expected below.
  PushDialogID(2200);

  gViewerCalls.clear();
  gContextResult = 1;
  DialogHelp("Polygon Position", 1);
  ASSERT_EQ(gViewerCalls.size(), 1u);
  EXPECT_EQ(gViewerCalls[0].data, "2115") << "the polygon's topic";

  gViewerCalls.clear();
  // A topic that fails to open makes DialogHelp try again with the dialog's title as keyword, and
  // no message appears if that works.
  gContextResult = 0;
  DialogHelp("Polygon Position", 1);
  ASSERT_EQ(gViewerCalls.size(), 2u);
  EXPECT_EQ(gViewerCalls[1].command, (UINT)HELP_KEY);
  EXPECT_EQ(gViewerCalls[1].data, "Polygon Position");
  EXPECT_TRUE(script.boxes.empty());

  // The topic result is still 0, so now both attempts fail and the user gets the stop alert.
  gKeyResult = 0;
  DialogHelp("Polygon Position", 1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to activate help.");
  EXPECT_EQ(script.boxes[0].kind, kStopAlert);

  PopDialogID();
  EXPECT_EQ(DialogHelpContext(), -1) << "no dialog runs";
  // The source points to a local variable of this test, so it has to be removed before the test
  // returns.
  InstallObjectDialogTypeSource(nullptr);
  InstallHelpViewer(previous);
  gContextResult = gKeyResult = 1;
}

}  // namespace

namespace {

TEST(StandardFile, MissingFileIsAskedForWithItsNameAndPattern) {
  AlertScript script;
  script.ChooseFile(kOldOnly, "E:\\partners\\router.exe");
  char chosen[MAX_PATH] = "";
  ASSERT_EQ(LocateFileWithOpenDialog("router.exe", "Route Planner", "*.exe", kOldOnly, 1, chosen), 0);
  EXPECT_STREQ(chosen, "E:\\partners\\router.exe");
  EXPECT_STREQ(GetParamText(0), "router.exe");
  EXPECT_STREQ(GetParamText(1), "Route Planner");
  ASSERT_EQ(script.files.size(), 1u);
  // The program search is labelled "Programs", while the help search further down takes its label
  // from the description passed in.
  EXPECT_EQ(script.files[0].filters, (std::vector<std::string>{"Programs (*.EXE)", "*.EXE"}));
  EXPECT_EQ(script.files[0].initialName, "router.exe");

  script.CancelFile(kOldOnly);
  // A cancel returns -1, where a chosen file returned 0.
  EXPECT_EQ(LocateFileWithOpenDialog("city.hlp", "Help", "*.hlp", kOldOnly, 0, chosen), -1);
  EXPECT_EQ(script.files[1].filters, (std::vector<std::string>{"Help (*.hlp)", "*.hlp"}));
  ForgetRememberedFilter();
}

}  // namespace

namespace {

// What a real Open dialog's hook saw: the data of every message it got, and
// whether it got a later message as well as the first.
struct HookSighting {
  i32 initialized = 0;
  i32 later = 0;
  void* data = nullptr;
  i32 otherData = 0;
};
// Taken from the range Windows leaves to applications, so it cannot be mistaken for a system
// message.
constexpr UINT kLaterMessage = WM_APP + 7;
// A plain hook receives no data pointer, so PlainHook finds its record here.
HookSighting* gPlainSighting = nullptr;

void SeeAndCancel(HWND dialog, UINT message, HookSighting* seen, void* data) {
  if (message == WM_INITDIALOG) {
    ++seen->initialized;
    seen->data = data;
    // Posted, not sent, so that it arrives through the message queue after this first message has
    // been handled. That proves the hook stays attached.
    PostMessageA(dialog, kLaterMessage, 0, 0);
  } else if (message == kLaterMessage) {
    ++seen->later;
    if (data != seen->data) ++seen->otherData;
    // An Explorer-style hook is given a child window of the dialog, so the cancel has to go to the
    // parent. Without it the real dialog would wait for a user and the test would hang.
    PostMessageA(GetParent(dialog), WM_COMMAND, IDCANCEL, 0);
  }
}

UINT_PTR CALLBACK DataHook(HWND dialog, UINT message, WPARAM, LPARAM, void* data) {
  SeeAndCancel(dialog, message, (HookSighting*)data, data);
  // Zero leaves the message to the dialog's normal handling.
  return 0;
}

UINT_PTR CALLBACK PlainHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  SeeAndCancel(dialog, message, gPlainSighting, nullptr);
  return 0;
}

}  // namespace

TEST(StandardFile, TheCallersHookGetsItsDataInTheRealOpenDialog) {
  // With no answers installed, the request reaches the system's own dialog.
  AnswerSeam saved = InstallAnswerSeam(nullptr);
  ForgetRememberedFilter();
  struct Case {
    const char* name;
    bool withData;
  } cases[] = {{"with data", true}, {"plain hook", false}};
  for (const Case& c : cases) {
    HookSighting seen;
    gPlainSighting = &seen;
    Point where = {0, 0};
    SFReply reply = {};
    StandardFileRequest request = MapFileOpen(&where, kWithExplorer);
    if (c.withData) {
      // The data travels with the request, and only SFPGetFileWithData is used with this kind of
      // hook here.
      request.dataHook = &DataHook;
      request.data = &seen;
      SFPGetFileWithData(request, &reply);
    } else {
      request.hook = &PlainHook;
      SFPGetFile(request, &reply);
    }
    EXPECT_EQ(seen.initialized, 1) << c.name;
    EXPECT_EQ(seen.later, 1) << c.name << ": the hook sees messages after the first";
    // PlainHook passes null on, so null is the right record for that case.
    EXPECT_EQ(seen.data, c.withData ? (void*)&seen : nullptr) << c.name;
    EXPECT_EQ(seen.otherData, 0) << c.name << ": the same data with every message";
    EXPECT_EQ(reply.good, 0) << c.name << ": cancelled";
    EXPECT_EQ(where.h, -1) << c.name;
  }
  // The last record was local to the loop and is gone, so the pointer must not be kept.
  gPlainSighting = nullptr;
  InstallAnswerSeam(&saved);
  ForgetRememberedFilter();
}
