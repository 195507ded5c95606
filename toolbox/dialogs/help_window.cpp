/*
 * Shows the program's help in one window, with a list on the left and the chosen topic on the
 * right, and hands a file of another format to the system's viewer. ShowProgramHelp loads the
 * file, looks up the topic or key, replaces the shared state in gHelp and only then opens the
 * window, because filling its list reads that state. List clicks, typing in the find field and
 * Back lead to ShowTopic, which keeps the history. fillingList marks changes made by the code
 * itself, so that the handlers pass over them.
 */
#include "toolbox/dialogs/help_window.h"

#include <string>
#include <vector>

#include "resources/resource.h"
#include "toolbox/dialogs/help_topics.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

const char kHelpWindowClass[] = "VeldranHelp";
const char kHowToUseHelpKey[] = "How to Use Help";
const char kSearchHelpKey[] = "Search for Help On...";  // the topic beside an index opened empty

// The single window's state. help and index outlive the window; WM_DESTROY resets only the window,
// the font, the history and the topic.
struct HelpWindowState {
  HWND window = nullptr;
  HFONT titleFont = nullptr;
  HelpFile help;
  // Its entries hold positions in help.topics, so it is rebuilt whenever help is replaced.
  std::vector<HelpIndexEntry> index;
  // Tells what a list row stands for: an entry of index when set, else the topic of the same
  // number.
  bool showingIndex = false;
  bool fillingList = false;  // the list is being filled: its selection changes are the program's
  i32 topic = kHelpNotFound;
  std::vector<i32> history;  // topics shown before this one, for Back
};

HelpWindowState gHelp;

std::string DialogText(i16 number) {
  char text[kResourceStringSize];
  GetIndString(text, kDialogTextList, (i16)(number - kDialogTextList));
  return text;
}

HWND Item(i16 id) { return GetDlgItem(gHelp.window, id); }

void ShowTopic(i32 topic, bool remember) {
  // Also catches a number left in the history from a file with more topics.
  if (topic < 0 || topic >= (i32)gHelp.help.topics.size()) return;
  if (remember && gHelp.topic != kHelpNotFound && gHelp.topic != topic) gHelp.history.push_back(gHelp.topic);
  gHelp.topic = topic;
  const HelpTopic& t = gHelp.help.topics[(size_t)topic];
  SetWindowTextA(Item(kHelpWindowTopicTitle), t.title.c_str());
  SetWindowTextA(Item(kHelpWindowTopicText), t.text.c_str());
  std::string title = DialogText(kHelpWindowTitleText) + " - " + t.title;
  SetWindowTextA(gHelp.window, title.c_str());
  EnableWindow(Item(kHelpWindowBack), !gHelp.history.empty());
  // Only in the contents does the row number equal the topic number; in the index a topic can have
  // several rows, so the selection there is left alone.
  if (!gHelp.showingIndex) {
    gHelp.fillingList = true;
    SendMessageA(Item(kHelpWindowList), LB_SETCURSEL, (WPARAM)topic, 0);
    gHelp.fillingList = false;
  }
}

void FillContents() {
  HWND list = Item(kHelpWindowList);
  gHelp.showingIndex = false;
  gHelp.fillingList = true;
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const HelpTopic& t : gHelp.help.topics) {
    // Four blanks for each level: level 2 is indented by eight, level 0 or below by none.
    std::string row(t.level > 0 ? (size_t)(t.level * 4) : 0, ' ');
    row += t.title;
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)row.c_str());
  }
  if (gHelp.topic != kHelpNotFound) SendMessageA(list, LB_SETCURSEL, (WPARAM)gHelp.topic, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  gHelp.fillingList = false;
}

// The index at the first keyword that starts with the text; the text is
// put in the find field unless it is already there.
void FillIndex(const char* key, bool setField) {
  HWND list = Item(kHelpWindowList);
  gHelp.showingIndex = true;
  gHelp.fillingList = true;
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const HelpIndexEntry& e : gHelp.index) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)e.keyword.c_str());
  i32 at = FindHelpIndexPrefix(gHelp.index, key ? key : "");
  if (at != kHelpNotFound) {
    SendMessageA(list, LB_SETCURSEL, (WPARAM)at, 0);
    SendMessageA(list, LB_SETTOPINDEX, (WPARAM)at, 0);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  // Setting the text makes the field send EN_CHANGE at once; fillingList is still set here, so
  // OnFindChanged ignores it.
  if (setField) SetWindowTextA(Item(kHelpWindowFind), key ? key : "");
  gHelp.fillingList = false;
}

void Layout(int width, int height) {
  const int m = 6, buttonW = 80, buttonH = 24, leftW = 230, findH = 22, titleH = 28;
  const int top = m + buttonH + m;
  MoveWindow(Item(kHelpWindowContents), m, m, buttonW, buttonH, TRUE);
  MoveWindow(Item(kHelpWindowIndex), m + buttonW + m, m, buttonW, buttonH, TRUE);
  MoveWindow(Item(kHelpWindowBack), m + 2 * (buttonW + m), m, buttonW, buttonH, TRUE);
  MoveWindow(Item(kHelpWindowFind), m, top, leftW, findH, TRUE);
  // In a client area 500 high, top is 36 and the list starts at 64 with a height of 430, so it
  // ends at 494, one margin above the edge.
  MoveWindow(Item(kHelpWindowList), m, top + findH + m, leftW, height - top - findH - 2 * m, TRUE);
  int right = m + leftW + m;
  MoveWindow(Item(kHelpWindowTopicTitle), right, top, width - right - m, titleH, TRUE);
  MoveWindow(Item(kHelpWindowTopicText), right, top + titleH + m, width - right - m, height - top - titleH - 2 * m,
             TRUE);
}

HWND AddControl(const char* cls, const char* text, DWORD style, DWORD exStyle, i16 id, HFONT font) {
  HWND control = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, gHelp.window,
                                 (HMENU)(INT_PTR)id, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(control, WM_SETFONT, (WPARAM)font, FALSE);
  return control;
}

void OnCreate(HWND window) {
  // Set first, since AddControl makes the controls as children of gHelp.window; this runs inside
  // CreateWindowExA, before OpenHelpWindow has the handle.
  gHelp.window = window;
  HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
  LOGFONTA lf = {};
  GetObjectA(font, sizeof lf, &lf);
  // A negative height is a character height and grows by half, -11 to -16; any other value gets a
  // fixed -16.
  lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight * 3 / 2 : -16;
  lf.lfWeight = FW_BOLD;
  gHelp.titleFont = CreateFontIndirectA(&lf);
  AddControl("Button", DialogText(kHelpWindowContentsText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0,
             kHelpWindowContents, font);
  AddControl("Button", DialogText(kHelpWindowIndexText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, kHelpWindowIndex,
             font);
  AddControl("Button", DialogText(kHelpWindowBackText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, kHelpWindowBack, font);
  AddControl("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kHelpWindowFind, font);
  // No LBS_SORT: the rows must stay in the order added, since OnListSelection uses the row number
  // as a position in topics or index.
  AddControl("ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
             kHelpWindowList, font);
  AddControl("Static", "", SS_LEFT | SS_NOPREFIX, 0, kHelpWindowTopicTitle, gHelp.titleFont);
  AddControl("Edit", "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
             kHelpWindowTopicText, font);
}

void OnListSelection() {
  if (gHelp.fillingList) return;
  LRESULT row = SendMessageA(Item(kHelpWindowList), LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return;
  if (!gHelp.showingIndex) {
    ShowTopic((i32)row, true);
  } else if ((size_t)row < gHelp.index.size()) {
    ShowTopic(gHelp.index[(size_t)row].topic, true);
  }
}

void OnFindChanged() {
  if (gHelp.fillingList) return;
  char key[256];
  GetWindowTextA(Item(kHelpWindowFind), key, sizeof key);
  // The first typing in the contents switches to the index. The field is left alone, as setting
  // its text would move the caret.
  if (!gHelp.showingIndex) FillIndex(key, false);
  i32 at = FindHelpIndexPrefix(gHelp.index, key);
  if (at == kHelpNotFound) return;
  HWND list = Item(kHelpWindowList);
  gHelp.fillingList = true;
  SendMessageA(list, LB_SETCURSEL, (WPARAM)at, 0);
  SendMessageA(list, LB_SETTOPINDEX, (WPARAM)at, 0);
  gHelp.fillingList = false;
  // Emptying the field moves the list to its first row but keeps the page.
  if (key[0]) ShowTopic(gHelp.index[(size_t)at].topic, true);
}

void OnCommand(WORD id, WORD code) {
  switch (id) {
    case kHelpWindowContents: FillContents(); break;
    case kHelpWindowIndex: FillIndex("", true); break;
    case kHelpWindowBack:
      if (!gHelp.history.empty()) {
        i32 previous = gHelp.history.back();
        gHelp.history.pop_back();
        // Not remembered, or the topic just left would go into the history and Back would swap
        // between two pages.
        ShowTopic(previous, false);
      }
      break;
    case kHelpWindowList:
      if (code == LBN_SELCHANGE) OnListSelection();
      break;
    case kHelpWindowFind:
      if (code == EN_CHANGE) OnFindChanged();
      break;
    case IDCANCEL: DestroyWindow(gHelp.window); break;  // Esc
    default: break;
  }
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_SIZE: Layout(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    // A read-only edit asks for its colours with this message, not WM_CTLCOLOREDIT.
    case WM_CTLCOLORSTATIC:
      // The topic text is read-only but is the page being read: white, not grey.
      if ((HWND)lParam == Item(kHelpWindowTopicText)) {
        // The colour behind the characters must match the brush that fills the rest.
        SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
        return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
      }
      break;
    case WM_DESTROY:
      gHelp.window = nullptr;
      if (gHelp.titleFont) DeleteObject(gHelp.titleFont);
      gHelp.titleFont = nullptr;
      gHelp.history.clear();
      gHelp.topic = kHelpNotFound;
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool OpenHelpWindow() {
  if (gHelp.window) {
    if (IsIconic(gHelp.window)) ShowWindow(gHelp.window, SW_RESTORE);
    // Under Wine the window manager gives the keyboard only to a window it
    // is handed to show, or one the user clicks; a window already shown
    // that the program brings forward is raised with the keys left behind
    // it (Alt+F4 would close the window behind). Shown again, it is handed
    // anew, at the place where it was, and the window manager activates it.
    if (GetForegroundWindow() != gHelp.window && IsRunningUnderWine()) {
      ShowWindow(gHelp.window, SW_HIDE);
      ShowWindow(gHelp.window, SW_SHOWNORMAL);
    }
    // Being made the foreground window does not raise it everywhere: under
    // a window manager the topic would change behind the window the user
    // is in. It goes on top first.
    SetWindowPos(gHelp.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(gHelp.window);
    return true;
  }
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The class outlives the window, so it is registered once; after a failure the next call tries
  // again.
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HelpWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_QUESTION);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kHelpWindowClass;
    registered = RegisterClassA(&wc) != 0;
    if (!registered) {
      ReportTechError("OpenHelpWindow()", "RegisterClassA()", (i32)GetLastError());
      return false;
    }
  }
  // A window of its own, as the system's help viewer opens one: it stays
  // usable while a dialog of the program waits for its answer.
  std::string title = DialogText(kHelpWindowTitleText);
  HWND window = CreateWindowExA(0, kHelpWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                760, 540, nullptr, nullptr, instance, nullptr);
  if (!window) {
    ReportTechError("OpenHelpWindow()", "CreateWindowExA()", (i32)GetLastError());
    return false;
  }
  FillContents();
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  return true;
}

// The system's viewer for a help file that is not the program's.
i32 SystemHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data) {
  return WinHelpA(owner, helpFile, command, data) ? 1 : 0;
}

}  // namespace

HWND GetHelpWindow() { return gHelp.window; }

i32 HandleHelpWindowMessage(MSG* message) {
  HWND help = gHelp.window;
  if (!help || !message->hwnd || (message->hwnd != help && !IsChild(help, message->hwnd))) return 0;
  // IsDialogMessageA dispatches what it takes, so only the rest is dispatched here. The caller
  // gets 1 either way and must not dispatch the message again.
  if (!IsDialogMessageA(help, message)) {
    TranslateMessage(message);
    DispatchMessageA(message);
  }
  return 1;
}

i32 ShowProgramHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data) {
  if (command == HELP_QUIT) {
    if (gHelp.window) DestroyWindow(gHelp.window);
    return 1;
  }
  // Read into a local first: a missing file or an unknown context number leaves an open window and
  // its topics untouched.
  HelpFile help;
  i32 err = helpFile ? LoadHelpFile(helpFile, &help) : kHelpFileMissing;
  if (err == kHelpNotHelpText) return SystemHelp(owner, helpFile, command, data);
  if (err != noErr) return 0;

  i32 topic = kHelpNotFound;
  const char* key = nullptr;
  switch (command) {
    case HELP_CONTEXT:
      topic = FindHelpTopicByContext(help, (i32)data);
      if (topic == kHelpNotFound) return 0;
      break;
    case HELP_KEY:
      key = data ? (const char*)data : "";
      // When no topic has the keyword, key stays set and leads to the index below instead of a
      // failure.
      topic = FindHelpTopicByKeyword(help, key);
      break;
    case HELP_PARTIALKEY: key = data ? (const char*)data : ""; break;
    case HELP_HELPONHELP: topic = FindHelpTopicByKeyword(help, kHowToUseHelpKey); break;
    default: break;
  }
  // A command without a key that named no topic opens the first one, the contents page.
  if (topic == kHelpNotFound && !key) topic = help.topics.empty() ? kHelpNotFound : 0;

  gHelp.help = std::move(help);
  gHelp.index = BuildHelpIndex(gHelp.help);
  // The topic shown before is kept by number only, so it is forgotten when the new file has too
  // few topics.
  if (gHelp.topic >= (i32)gHelp.help.topics.size()) gHelp.topic = kHelpNotFound;
  bool wasOpen = gHelp.window != nullptr;
  if (!OpenHelpWindow()) return 0;
  // A window made just now was filled by OpenHelpWindow; one already open still lists the rows of
  // the earlier load.
  if (wasOpen && !gHelp.showingIndex) FillContents();
  if (topic != kHelpNotFound) {
    if (gHelp.showingIndex) FillContents();
    ShowTopic(topic, true);
  } else {
    // A keyword no topic has, or the search: the index at the text typed.
    FillIndex(key, true);
    HWND find = GetDlgItem(gHelp.window, kHelpWindowFind);
    SetFocus(find);
    // Selects the whole text, so that the first character typed replaces it.
    SendMessageA(find, EM_SETSEL, 0, -1);
    i32 at = FindHelpIndexPrefix(gHelp.index, key);
    // For a given text the page beside the index is the topic of the matching entry, for an empty
    // one the kSearchHelpKey topic.
    i32 beside = key[0] ? (at != kHelpNotFound ? gHelp.index[(size_t)at].topic : kHelpNotFound)
                        : FindHelpTopicByKeyword(gHelp.help, kSearchHelpKey);
    if (beside != kHelpNotFound) {
      ShowTopic(beside, true);
    } else if (gHelp.topic == kHelpNotFound && !gHelp.help.topics.empty()) {
      // Without a match an open topic stays; only a window showing none gets the contents page,
      // which adds no Back step.
      ShowTopic(0, false);
    }
  }
  return 1;
}
