// The help file that ships: every dialog the program can show, every row of
// the help table and every help command of the menus opens a topic of it,
// collected from the program's own resources and dispatch, not from a list.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/help_topics.h"
#include "toolbox/dialogs/help_window.h"
#include "toolbox/dialogs/dialog_runner.h"

namespace {

const HelpFile& ShippedHelp() {
  static HelpFile help;
  static bool loaded = false;
  if (!loaded) {
    EXPECT_EQ(LoadHelpFile(VELDRAN_HELP_FILE, &help), noErr) << VELDRAN_HELP_FILE;
    loaded = true;
  }
  return help;
}

struct DialogTemplate {
  i16 number;
  std::string caption;
};

// Skips a menu or class field of a dialog template (none, an ordinal, or a string).
const WORD* SkipNameOrOrdinal(const WORD* p) {
  if (*p == 0) return p + 1;
  if (*p == 0xFFFF) return p + 2;
  while (*p) ++p;
  return p + 1;
}

std::string TemplateCaption(const void* resource) {
  const WORD* p = (const WORD*)resource;
  if (p[0] == 1 && p[1] == 0xFFFF) {
    p += 2 + 2 * 3 + 1 + 4;  // DLGTEMPLATEEX: help ID, ex-style, style, item count, x, y, cx, cy
  } else {
    p += 2 * 2 + 1 + 4;  // DLGTEMPLATE: style, ex-style, item count, x, y, cx, cy
  }
  p = SkipNameOrOrdinal(SkipNameOrOrdinal(p));
  char text[256];
  WideCharToMultiByte(1252, 0, (const wchar_t*)p, -1, text, sizeof text, nullptr, nullptr);
  return text;
}

BOOL CALLBACK AddTemplate(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  // Named templates (the greeting, the printing box) run outside the dialog stack.
  if (!IS_INTRESOURCE(name)) return TRUE;
  HRSRC found = FindResourceA(module, name, type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data) ((std::vector<DialogTemplate>*)param)->push_back({(i16)(UINT_PTR)name, TemplateCaption(data)});
  return TRUE;
}

std::vector<DialogTemplate> ProgramDialogs() {
  std::vector<DialogTemplate> out;
  EnumResourceNamesA(GetModuleHandleA(nullptr), RT_DIALOG, AddTemplate, (LONG_PTR)&out);
  return out;
}

// The help contexts a template can ask for: the position dialogs ask by the
// object's type.
std::set<i32> ContextsOf(i16 templateNumber) {
  std::set<i32> out;
  for (i16 type = 0; type <= 8; ++type) {
    i32 context = HelpContextForDialog(templateNumber, type);
    if (context != kNoHelpContext) out.insert(context);
  }
  return out;
}

TEST(ShippedHelp, EveryDialogOpensATopicByItsContextAndByItsTitle) {
  const HelpFile& help = ShippedHelp();
  ASSERT_GT(help.topics.size(), 50u);
  std::vector<DialogTemplate> dialogs = ProgramDialogs();
  ASSERT_GT(dialogs.size(), 80u);
  for (const DialogTemplate& d : dialogs) {
    // An Explorer-form file dialog's child template (T + 50) runs with T on
    // the dialog stack.
    bool explorerChild = d.number % 100 >= 50;
    i16 onStack = explorerChild ? (i16)(d.number - 50) : d.number;
    std::set<i32> contexts = ContextsOf(onStack);
    EXPECT_FALSE(contexts.empty()) << d.number;
    for (i32 context : contexts)
      EXPECT_NE(FindHelpTopicByContext(help, context), kHelpNotFound)
          << "template " << d.number << " \"" << d.caption << "\" asks for context " << context;
    // A dialog that asks by the object's type also takes its title from it.
    if (contexts.size() == 1 && !d.caption.empty())
      EXPECT_NE(FindHelpTopicByKeyword(help, d.caption.c_str()), kHelpNotFound)
          << "template " << d.number << " is titled \"" << d.caption << "\"";
  }
}

TEST(ShippedHelp, EveryRowOfTheHelpTableOpensATopic) {
  const HelpFile& help = ShippedHelp();
  i16 first = 0, last = 0;
  i32 rows = 0;
  for (i32 context; (context = HelpContextTableRow(rows, &first, &last)) != kNoHelpContext; ++rows) {
    EXPECT_NE(FindHelpTopicByContext(help, context), kHelpNotFound) << "templates " << first << "-" << last;
    for (i16 t = first; t <= last; ++t) EXPECT_EQ(HelpContextForDialog(t, 0), context) << t;
  }
  EXPECT_GT(rows, 5);
  for (i16 type = 1; type <= 7; ++type) {
    i32 topic = FindHelpTopicByContext(help, HelpContextForDialog(kShapePositionDialog, type));
    ASSERT_NE(topic, kHelpNotFound) << "object type " << type;
    EXPECT_NE(help.topics[(size_t)topic].title.find("Position"), std::string::npos);
  }
}

struct HelpRequest {
  UINT command;
  std::string key;
};
std::vector<HelpRequest> gRequests;
i32 RecordRequest(HWND, const char*, UINT command, ULONG_PTR data) {
  gRequests.push_back({command, data && command != HELP_HELPONHELP ? (const char*)data : ""});
  return 1;
}

// Every item of the main menu's pull-downs, submenus included.
void CollectCommands(HMENU menu, std::vector<UINT>* out) {
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      CollectCommands(sub, out);
    } else {
      UINT id = GetMenuItemID(menu, i);
      if (id != 0 && id != (UINT)-1) out->push_back(id);
    }
  }
}

TEST(ShippedHelp, EveryHelpCommandOfTheMenusShowsATopicInTheHelpWindow) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "VELDRAN");
  ASSERT_TRUE(bar);
  // The pull-downs whose commands open help: the Sharing and Help menus.
  std::vector<UINT> commands;
  for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
    char title[64] = "";
    GetMenuStringA(bar, (UINT)i, title, sizeof title, MF_BYPOSITION);
    if (!strcmp(title, "&Sharing") || !strcmp(title, "&Help")) CollectCommands(GetSubMenu(bar, i), &commands);
  }
  DestroyMenu(bar);
  ASSERT_GE(commands.size(), 4u);

  HelpViewer previous = InstallHelpViewer(RecordRequest);
  gRequests.clear();
  std::vector<UINT> asked;
  for (UINT command : commands) {
    if (command == kCmdAboutVeldran) continue;  // the greeting, not help
    AlertScript script;
    size_t before = gRequests.size();
    HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)command, 0);
    EXPECT_EQ(gRequests.size(), before + 1) << "command " << command << " opened no help";
    EXPECT_TRUE(script.boxes.empty()) << command;
  }
  InstallHelpViewer(previous);

  const HelpFile& help = ShippedHelp();
  for (const HelpRequest& r : gRequests) {
    if (r.command == HELP_KEY)
      EXPECT_NE(FindHelpTopicByKeyword(help, r.key.c_str()), kHelpNotFound) << "key \"" << r.key << "\"";
    // The program's viewer shows a topic for each, by the same request.
    EXPECT_EQ(ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, r.command, (ULONG_PTR)r.key.c_str()), 1) << r.key;
    HWND window = GetHelpWindow();
    ASSERT_TRUE(window);
    char title[256];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title).rfind("VELDRAN Help - ", 0), 0u) << title;
    ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, HELP_QUIT, 0);
    EXPECT_FALSE(GetHelpWindow());
  }
}

TEST(ShippedHelp, TheHelpWindowShowsTheTopicOfAContextAndFailsWithoutOne) {
  const struct {
    UINT command;
    ULONG_PTR data;
    i32 result;
    const char* title;  // the window's title, or null when none opens
  } cases[] = {
      {HELP_CONTEXT, 2115, 1, "VELDRAN Help - Polygon Position"},
      {HELP_CONTEXT, kObjectSettingsDialog, 1, "VELDRAN Help - Object Settings"},
      {HELP_KEY, (ULONG_PTR) "layer list", 1, "VELDRAN Help - Layer List"},
      {HELP_HELPONHELP, 0, 1, "VELDRAN Help - How to Use Help"},
      {HELP_CONTEXT, 31999, 0, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, c.command, c.data), c.result) << c.command;
    HWND window = GetHelpWindow();
    if (c.title) {
      ASSERT_TRUE(window);
      char title[256];
      GetWindowTextA(window, title, sizeof title);
      EXPECT_STREQ(title, c.title);
      char text[64] = "";
      GetWindowTextA(GetDlgItem(window, kHelpWindowTopicText), text, sizeof text);
      EXPECT_GT(strlen(text), 20u) << "the topic's text is shown";
    } else {
      EXPECT_FALSE(window);
    }
    ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, HELP_QUIT, 0);
  }
  // A missing file is the failure the caller reports.
  EXPECT_EQ(ShowProgramHelp(nullptr, "Z:\\no\\such\\folder\\VELDRAN.HLP", HELP_CONTEXT, 2115), 0);
  EXPECT_FALSE(GetHelpWindow());
}

// An open help window that a later request finds behind another window of
// the program comes in front of it with the new topic.
TEST(ShippedHelp, AnOpenHelpWindowComesToTheFrontWithEachRequest) {
  ASSERT_EQ(ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, HELP_CONTENTS, 0), 1);
  HWND help = GetHelpWindow();
  ASSERT_TRUE(help);
  // The user goes back to a big window of the program, which covers the help.
  HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(main);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(main);
  // The front of the two, as the desktop stacks its windows.
  auto front = [&]() {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == help || w == main) return w;
    return (HWND) nullptr;
  };
  ASSERT_EQ(front(), main);
  const struct {
    UINT command;
    ULONG_PTR data;
    const char* title;
  } requests[] = {
      {HELP_HELPONHELP, 0, "VELDRAN Help - How to Use Help"},  // Help > How to Use Help
      {HELP_CONTEXT, 2115, "VELDRAN Help - Polygon Position"},  // F1 in a dialog
  };
  for (const auto& r : requests) {
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(main);
    ASSERT_EQ(front(), main);
    EXPECT_EQ(ShowProgramHelp(main, VELDRAN_HELP_FILE, r.command, r.data), 1) << r.title;
    EXPECT_EQ(GetHelpWindow(), help) << "one help window";
    char title[256];
    GetWindowTextA(help, title, sizeof title);
    EXPECT_STREQ(title, r.title);
    EXPECT_EQ(front(), help) << r.title << ": the topic changed behind the other window";
  }
  ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, HELP_QUIT, 0);
  DestroyWindow(main);
}

// While a dialog of the program waits, its loop is the one the help window
// opened beside it gets its keys through: they are the help window's own,
// and Esc closes it as in the program's loop.
TEST(ShippedHelp, TheHelpWindowsKeysWorkWhileADialogWaitsBesideIt) {
  AlertScript script;
  bool openedWithTheKeyPending = false, closedByEsc = false;
  script.Dialog(kSetScaleDialog)
      .Call([&](HWND dialog) {
        ASSERT_EQ(ShowProgramHelp(dialog, VELDRAN_HELP_FILE, HELP_CONTENTS, 0), 1);
        HWND help = GetHelpWindow();
        ASSERT_TRUE(help);
        // Esc pressed with the help window in front; the key reaches the
        // dialog's loop after this step, before the next.
        PostMessageA(help, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageA(help, WM_KEYUP, VK_ESCAPE, (LPARAM)0xC0010001u);
        openedWithTheKeyPending = true;
      })
      .Call([&](HWND) { closedByEsc = GetHelpWindow() == nullptr; })
      .End(kDialogThirdItem);
  RunModalDialog(kSetScaleDialog, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(openedWithTheKeyPending);
  EXPECT_TRUE(closedByEsc) << "Esc in the help window left it open while the dialog waited";
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_TRUE(script.dialogs[0].ended) << "the dialog ended by its own step, not by the help window's Esc";
  ShowProgramHelp(nullptr, VELDRAN_HELP_FILE, HELP_QUIT, 0);
}

}  // namespace
