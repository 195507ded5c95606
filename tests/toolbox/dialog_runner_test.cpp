/*
 * Checks the modal dialog runner and what surrounds it: callbacks, help buttons, substituted
 * texts, the stacks of nested dialogs, alerts, automatic answers and the item helpers. An
 * AlertScript queues the user's actions for each dialog beforehand; RunModalDialog then opens the
 * real dialog, and callbacks record what reaches them through their data pointer. The checks
 * mostly follow once the dialog has closed. Parameter texts, the decimal separator, the current
 * port and the installed help viewer and answers are shared state, so a test's changes can reach
 * the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "support/alert_script.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/drawing_port.h"
#include "dialog_test_templates.h"

namespace {

// What a dialog's callbacks saw, in order.
struct CallLog {
  std::vector<std::string> calls;
  // 0 lets the dialog run; any other value ends it with that value as its result.
  i16 initResult = 0;
  i16 endOnItem = 1;  // the hit of this item (a click) ends the dialog with it
};

// Splits the word into the item number, in decimal, and the notification code from the high half,
// in hex. Item 6 with EN_CHANGE (0x300) gives "hit 6/300".
std::string Word(i32 itemWord) {
  char text[32];
  snprintf(text, sizeof text, "hit %d/%x", itemWord & 0xFFFF, (itemWord >> 16) & 0xFFFF);
  return text;
}

i16 LogInit(HWND dialog, void* data) {
  CallLog* log = (CallLog*)data;
  log->calls.push_back("init");
  return log->initResult;
}

// Item word 0 is the runner's call around set-up and messages, not an item, so it is logged under
// its own name and never ends the dialog.
i16 LogHit(HWND dialog, i32 itemWord, i32 extra, void* data) {
  CallLog* log = (CallLog*)data;
  if (itemWord == 0) {
    log->calls.push_back("hit 0");
    return 0;
  }
  std::string entry = Word(itemWord);
  if (extra) entry += " extra " + std::to_string(extra);
  log->calls.push_back(entry);
  // Code 0 is a button click. Requiring it keeps a focus or change notice of the same item from
  // ending the dialog.
  if ((itemWord & 0xFFFF) == log->endOnItem && (itemWord >> 16) == 0) return log->endOnItem;
  return 0;
}

// Leaves out set-up and the calls with word 0, whose number depends on how many messages pass
// through.
std::vector<std::string> ItemHits(const CallLog& log) {
  std::vector<std::string> hits;
  for (const std::string& call : log.calls) {
    if (call != "hit 0" && call != "init") hits.push_back(call);
  }
  return hits;
}

TEST(DialogRunner, CallbacksRunInOrderThroughTheRealDialog) {
  AlertScript script;
  script.Dialog(kRunnerTest).Click(kRunnerTestApply).Click(kRunnerTestCheck).Click(kRunnerTestOK);
  CallLog log;
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit), 1);
  // Each item hit sits between two calls with word 0, except the last: once OK returns a result,
  // no further call follows.
  const std::vector<std::string> expected = {"init",  "hit 0",             // set-up, then the call after set-up
                                             "hit 0", "hit 2/0", "hit 0",  // Apply: before, the item, after
                                             "hit 0", "hit 7/0", "hit 0",  // the check box
                                             "hit 0", "hit 1/0"};          // OK ends it
  EXPECT_EQ(log.calls, expected);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].endCode, 1);
  EXPECT_EQ(CurrentDialogID(), 0) << "the template is popped";
  EXPECT_EQ(CallbackStackDepth(), 0);
}

TEST(DialogRunner, EditFieldReportsFocusAndChangesOnlyWhileFocused) {
  AlertScript script;
  CallLog log;
  script.Dialog(kRunnerTest)
      .Type(kRunnerTestEdit, "Main Street")
      .Call([](HWND dialog) {
        // A program change of an unfocused field's text is not a user edit.
        SetFocus(GetDlgItem(dialog, kRunnerTestCancel));
        SetWindowTextA(GetDlgItem(dialog, kRunnerTestEdit), "set by code");
      })
      .Click(kRunnerTestOK);
  RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit);
  std::vector<std::string> hits = ItemHits(log);
  // Stops the test here if there are too few hits, as the lines below index into the list.
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(hits[0], "hit 6/100") << "focus in";
  EXPECT_EQ(hits[1], "hit 6/300") << "the typed text";
  EXPECT_EQ(hits[2], "hit 6/200") << "focus out; the later change by code is not passed on";
  EXPECT_EQ(hits.back(), "hit 1/0");
  EXPECT_EQ(script.dialogs[0].endTexts[6], "set by code");
}

TEST(DialogRunner, ScrollBarsReportTheirItemAndScrollCode) {
  AlertScript script;
  CallLog log;
  script.Dialog(kRunnerTest)
      .Call([](HWND dialog) {
        // A scroll bar sends its code in wParam and its own window in lParam, so the runner has to
        // find item 8 from the window. The code arrives in the callback's extra argument.
        SendMessageA(dialog, WM_HSCROLL, SB_LINEDOWN, (LPARAM)GetDlgItem(dialog, kRunnerTestScroll));
      })
      .Click(kRunnerTestOK);
  RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit);
  EXPECT_EQ(ItemHits(log).front(), "hit 8/0 extra " + std::to_string(SB_LINEDOWN));
}

TEST(DialogRunner, DialogIsTheCurrentPortWhileItRunsAndThePortComesBack) {
  AlertScript script;
  HWND before = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // A known port is made current first, so that its return after the dialog can be told from no
  // port at all.
  QDSetPort(before);
  // Static, so that the lambda can write to them without a capture.
  static GrafPtr during = nullptr;
  static HWND dialogWindow = nullptr;
  script.Dialog(kRunnerTest)
      .Call([](HWND dialog) {
        QDGetPort(&during);
        dialogWindow = dialog;
      })
      .Click(kRunnerTestOK);
  CallLog log;
  RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit);
  GrafPtr after = nullptr;
  QDGetPort(&after);
  EXPECT_EQ(during, (GrafPtr)dialogWindow);
  EXPECT_EQ(after, (GrafPtr)before);
  // Lets go of the port before its window is destroyed, so the current port doesn't name a dead
  // window.
  QDSetPort(nullptr);
  DestroyWindow(before);
}

TEST(DialogRunner, InitResultEndsTheDialogAfterTheCallAfterSetUp) {
  AlertScript script;
  CallLog log;
  // The value from set-up doesn't cut in at once: the call with word 0 still comes, then the
  // dialog ends with 5.
  log.initResult = 5;
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit), 5);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"init", "hit 0"}));
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].endCode, 5);
}

TEST(DialogRunner, MissingTemplateEndsAtOnceWithTheSystemFailure) {
  AlertScript script;
  CallLog log;
  // No dialog is created, so neither callback runs, yet the number pushed for the template must
  // still come off the stack.
  EXPECT_EQ(RunModalDialog(9999, nullptr, &log, LogInit, LogHit), -1);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(CurrentDialogID(), 0);
}

TEST(DialogRunner, StaticTextsShowTheParamTexts) {
  AlertScript script;
  // Sets ^0 to ^3 in this order. The static texts of the template take them up when the dialog
  // opens; other carets are left as they are.
  ParamText("Ann", "Main Map", "x", "");
  script.Dialog(kRunnerTest).Click(kRunnerTestOK);
  CallLog log;
  RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit);
  EXPECT_EQ(script.dialogs[0].shownTexts[5], "Name: Ann of Main Map (^4) ^") << "^4 and a last ^ stay";
  EXPECT_EQ(script.dialogs[0].shownTexts[12], "x") << "an empty ^3 is replaced by nothing";
  EXPECT_EQ(script.dialogs[0].shownTexts[4], "&Help...") << "buttons are not substituted";
}

TEST(ParamTexts, ExpansionIsBoundedByItsBuffer) {
  std::string long255(255, 'a');
  // ^0 gets 255 characters, so that five copies, 1275 in all, exceed the largest buffer and must
  // be cut to 1023.
  ParamText(long255.c_str(), "bb", "", "");
  struct Case {
    const char* source;
    i32 outSize;
    std::string expected;
  };
  // The size includes the terminator: "^1^1^1" would give six letters, but a buffer of 5 leaves
  // room for four.
  const Case cases[] = {
      {"^1 and ^1", 64, "bb and bb"},
      {"caret ^9 and ^", 64, "caret ^9 and ^"},
      {"^1^1^1", 5, "bbbb"},                   // cut at the end of the buffer
      {"x^0", 10, "x" + std::string(8, 'a')},  // a substituted text is cut too
      {"^0^0^0^0^0", kParamExpandedSize, std::string(1023, 'a')},
  };
  for (const Case& c : cases) {
    // Eight extra bytes filled with '#' follow the allowed size, so a write past the end changes a
    // byte the test can see.
    std::vector<char> out((size_t)c.outSize + 8, '#');
    i32 n = ExpandParamText(c.source, out.data(), c.outSize);
    EXPECT_EQ(std::string(out.data()), c.expected) << c.source;
    // The returned length counts the characters kept after cutting, without the terminator.
    EXPECT_EQ(n, (i32)c.expected.size());
    EXPECT_EQ(out[(size_t)c.outSize], '#') << "nothing written past the buffer";
  }
  // The texts outlive the test, so they are emptied for the tests that come later.
  ParamText("", "", "", "");
}

TEST(DialogRunner, EscPressesTheCancelItemAndNeverItemTwo) {
  AlertScript script;
  CallLog log;
  // No item has this number, so the callback can't end the dialog and the result 3 must come from
  // Esc itself.
  log.endOnItem = 99;
  script.Dialog(kRunnerTest).Key(VK_ESCAPE);
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit), 3);
  EXPECT_TRUE(ItemHits(log).empty()) << "Esc ends the dialog without an item hit";

  // Items OK, Yes, No, Help...: Esc has nothing to press, and above all
  // must not press "Yes", the system's IDCANCEL.
  CallLog question;
  // Here only a click on No ends the dialog. The single hit expected below shows that neither Esc
  // nor the close box pressed anything before it.
  question.endOnItem = 3;
  script.Dialog(kQuestion)
      .Key(VK_ESCAPE)
      .Call([](HWND dialog) {
        SendMessageA(dialog, WM_CLOSE, 0, 0);  // the close box is Esc as well
      })
      .Click(kQuestionNo);
  EXPECT_EQ(RunModalDialog(kQuestion, nullptr, &question, LogInit, LogHit), 3);
  EXPECT_EQ(ItemHits(question), (std::vector<std::string>{"hit 3/0"}));
}

struct HelpCall {
  UINT command;
  std::string data;
};
// Global because the viewer is a plain function with no argument through which a test could hand
// it a list.
std::vector<HelpCall> gHelpCalls;

// Stands in for the help system. For HELP_KEY the data is a pointer to text, which is copied at
// once; for other commands it is a number, kept as its decimal text.
i32 RecordHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data) {
  gHelpCalls.push_back({command, command == HELP_KEY ? std::string((const char*)data) : std::to_string(data)});
  return 1;
}

TEST(DialogRunner, HelpButtonsOpenHelpAndNeverReachTheHitCallback) {
  AlertScript script;
  HelpViewer previous = InstallHelpViewer(RecordHelp);
  gHelpCalls.clear();
  CallLog log;
  script.Dialog(kRunnerTest)
      .Click(kRunnerTestHelp)
      .Click(kRunnerTestHelpPlain)
      .Click(kRunnerTestHelpLower)
      .Click(kRunnerTestOK);
  RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit);
  // Put back before the checks, so that a failing ASSERT can't leave the recorder installed.
  InstallHelpViewer(previous);
  // Two of the three help-like buttons are taken by the runner; the lower-case one, item 11,
  // reaches the callback like any other button.
  EXPECT_EQ(ItemHits(log), (std::vector<std::string>{"hit 11/0", "hit 1/0"})) << "only \"help\" is not Help";
  ASSERT_EQ(gHelpCalls.size(), 2u);
  EXPECT_EQ(gHelpCalls[0].command, (UINT)HELP_CONTEXT);
  EXPECT_EQ(gHelpCalls[0].data, "9101") << "a template without an entry is its own context";
}

TEST(DialogRunner, HelpButtonTexts) {
  struct Case {
    const char* text;
    i32 help;
  };
  // The text must match exactly, including case: one leading "&" and a full "..." are the accepted
  // variations. "&&" stands for a visible ampersand, so it is no shortcut mark.
  const Case cases[] = {{"Help...", 1}, {"&Help...", 1}, {"Help", 1},   {"&Help", 1}, {"help", 0},
                        {"Help..", 0},  {"&&Help", 0},   {"Helper", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(IsHelpButtonText(c.text), c.help) << c.text;
}

// Each nested dialog opens the next one from its Apply button, down to
// eleven; every dialog's callbacks see its own data.
struct NestLog {
  // Differs for each level, while all levels append to the one events list.
  i32 depth;
  std::vector<std::string>* events;
};

// Item 2 logs its level and runs the next dialog from inside the callback, so "inner" entries
// appear as the dialogs close, deepest first. Item 1 ends a dialog with 100 plus its level, which
// shows whose callback answered.
i16 NestHit(HWND dialog, i32 itemWord, i32 extra, void* data) {
  NestLog* self = (NestLog*)data;
  if (itemWord == 0) return 0;
  if ((itemWord & 0xFFFF) == 2) {
    self->events->push_back("depth " + std::to_string(self->depth) + " stack " + std::to_string(CallbackStackDepth()));
    if (self->depth < 11) {
      // Can live on this call's stack, because RunModalDialog returns only after the nested dialog
      // has ended.
      NestLog inner{self->depth + 1, self->events};
      i16 result = RunModalDialog(kRunnerTest, dialog, &inner, nullptr, NestHit);
      self->events->push_back("inner " + std::to_string(inner.depth) + " ended " + std::to_string(result));
    }
    return 0;
  }
  if ((itemWord & 0xFFFF) == 1) return (i16)(100 + self->depth);
  return 0;
}

TEST(DialogRunner, NestedDialogsKeepTheirOwnCallbacksBeyondTheStack) {
  AlertScript script;
  // Eleven scripts are used in the order the dialogs open. Each Apply opens the next dialog, so
  // its OK is clicked only after that one has closed.
  for (int i = 0; i < 11; i++) script.Dialog(kRunnerTest).Click(kRunnerTestApply).Click(kRunnerTestOK);
  std::vector<std::string> events;
  NestLog outer{1, &events};
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &outer, nullptr, NestHit), 101);
  // Eleven "depth" entries on the way down and ten "inner" entries on the way back; the outermost
  // dialog reports its end through the return value.
  ASSERT_EQ(events.size(), 21u);
  EXPECT_EQ(events[0], "depth 1 stack 1");
  EXPECT_EQ(events[9], "depth 10 stack 10");
  EXPECT_EQ(events[10], "depth 11 stack 10") << "the eleventh is not pushed";
  EXPECT_EQ(events[11], "inner 11 ended 111") << "but runs with its own callbacks";
  EXPECT_EQ(events[12], "inner 10 ended 110");
  EXPECT_EQ(events[20], "inner 2 ended 102");
  EXPECT_EQ(CallbackStackDepth(), 0);
  EXPECT_EQ(CurrentDialogID(), 0);
}

// A list's row drawing gets only the dialog's window: the window gives it
// that dialog's data, even while a nested dialog runs over it.
struct DataSeen {
  HWND outer = nullptr;
  void* outerData = nullptr;
  void* innerData = nullptr;
  // Starts as a pointer that isn't null, so the null expected at the end must really have been
  // stored.
  void* otherWindowData = reinterpret_cast<void*>(1);
};
struct InnerData {
  DataSeen* seen;
};

// Runs while both dialogs are open and looks up the data by window. Word 0 comes at least once
// after set-up, so the values are noted before OK is clicked.
i16 NoteDataInInner(HWND dialog, i32 itemWord, i32, void* data) {
  if (itemWord != 0) return (itemWord & 0xFFFF) == 1 ? 1 : 0;
  DataSeen* seen = ((InnerData*)data)->seen;
  seen->innerData = GetDialogData(dialog);
  seen->outerData = GetDialogData(seen->outer);
  seen->otherWindowData = GetDialogData(GetDesktopWindow());
  return 0;
}

// Records the outer window before opening the nested dialog, whose callback needs it for its
// lookup.
i16 OpenInnerOnApply(HWND dialog, i32 itemWord, i32, void* data) {
  if ((itemWord & 0xFFFF) == 2 && HIWORD(itemWord) == BN_CLICKED) {
    InnerData inner{(DataSeen*)data};
    inner.seen->outer = dialog;
    RunModalDialog(kRunnerTest, dialog, &inner, nullptr, NoteDataInInner);
    // Compared here because inner is gone once this function returns; the test itself can check
    // only that the pointer was set.
    EXPECT_EQ(inner.seen->innerData, &inner);
    return 0;
  }
  return (itemWord & 0xFFFF) == 1 ? 1 : 0;
}

TEST(DialogRunner, EachDialogWindowGivesItsOwnData) {
  AlertScript script;
  script.Dialog(kRunnerTest).Click(kRunnerTestApply).Click(kRunnerTestOK);
  script.Dialog(kRunnerTest).Click(kRunnerTestOK);
  DataSeen seen;
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &seen, nullptr, OpenInnerOnApply), 1);
  EXPECT_NE(seen.innerData, nullptr) << "the nested dialog ran";
  EXPECT_EQ(seen.outerData, &seen) << "the outer window still gives the outer dialog's data";
  EXPECT_EQ(seen.otherWindowData, nullptr) << "a window that is no running dialog has none";
  EXPECT_EQ(GetDialogData(nullptr), nullptr);
}

TEST(DialogIDStack, PushesAndPopsFromTheTop) {
  PushDialogID(100);
  PushDialogID(200);
  PushDialogID(300);
  PopDialogID();
  EXPECT_EQ(CurrentDialogID(), 200);
  PopDialogID();
  PopDialogID();
  EXPECT_EQ(CurrentDialogID(), 0);
  // The stack holds ten numbers. After 1 to 11 are pushed, the pops give 11 down to 2, and the
  // number 1 no longer appears.
  for (int i = 1; i <= 11; i++) PushDialogID((i16)i);
  for (int i = 11; i >= 2; i--) {
    EXPECT_EQ(CurrentDialogID(), i);
    PopDialogID();
  }
  EXPECT_EQ(CurrentDialogID(), 0) << "the first of eleven fell off the bottom";
}

TEST(ShowAlert, TextBecomesParamZeroAndItemOneIsYes) {
  AlertScript script;
  // Old values in all four places show that a new alert text replaces ^0 and empties the others.
  ParamText("old", "one", "two", "three");
  script.Dialog(kConfirm).Click(kConfirmOK);
  EXPECT_EQ(ShowAlert(kConfirm, "Delete the layer?"), 1);
  EXPECT_EQ(script.dialogs[0].shownTexts[5], "Delete the layer?");
  EXPECT_STREQ(GetParamText(1), "");

  // The result says whether item 1 was chosen, not which item: the other button gives 0, and so
  // does Esc below, although that dialog ends with code 3.
  script.Dialog(kConfirm).Click(kConfirmOther);
  EXPECT_EQ(ShowAlert(kConfirm, ""), 0) << "another item is not OK";
  EXPECT_EQ(script.dialogs[1].shownTexts[5], "Delete the layer?") << "no text keeps ^0";

  script.Dialog(kConfirm).Key(VK_ESCAPE);
  EXPECT_EQ(ShowAlert(kConfirm, nullptr), 0);
  EXPECT_EQ(script.dialogs[2].endCode, 3) << "Esc pressed Close";
  EXPECT_EQ(CurrentDialogID(), 0);
}

TEST(AnswerSeam, BatchRunsEndEveryDialogAsEscWithoutAPerson) {
  AlertScript script;  // keeps the message bar
  // Returns the answers installed so far, which go back in before the script is destroyed at the
  // end of the test.
  AnswerSeam saved = InstallAnswerSeam(nullptr);
  InstallBatchAnswers();
  CallLog log;
  EXPECT_EQ(RunModalDialog(kRunnerTest, nullptr, &log, LogInit, LogHit), 3);
  // This dialog has nothing for Esc to press, so it ends with -1, whereas the one above gives its
  // Cancel item's 3.
  EXPECT_EQ(RunModalDialog(kQuestion, nullptr, &log, LogInit, LogHit), -1);
  SetUseAlertBox(1);
  // The alert waits for nobody: its text goes to the message bar and the answer is OK.
  EXPECT_EQ(StopAlert("batch stop"), IDOK);
  InstallAnswerSeam(&saved);
  EXPECT_EQ(script.barTexts, (std::vector<std::string>{"batch stop"}));
}

TEST(AnswerSeam, BatchRunsAnswerQuestionsYesAndEveryOtherBoxOK) {
  AlertScript script;  // keeps the message bar
  AnswerSeam saved = InstallAnswerSeam(nullptr);
  InstallBatchAnswers();
  const struct {
    u32 buttons;
    i32 answer;
  } cases[] = {
      {MB_OK, IDOK},           {MB_OKCANCEL, IDOK},
      {MB_YESNO, IDYES},       {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES},
      {MB_YESNOCANCEL, IDYES},
  };
  for (const auto& c : cases) EXPECT_EQ(RunAlertBox(kCautionAlert, "batch", c.buttons), c.answer) << c.buttons;
  // The exact answer is left open; it just must not claim a button that the box doesn't have.
  EXPECT_NE(RunAlertBox(kCautionAlert, "batch", MB_RETRYCANCEL), IDYES) << "a box without Yes";
  InstallAnswerSeam(&saved);
  // Each box leaves its text on the message bar: five cases and the retry box make six.
  EXPECT_EQ(script.barTexts.size(), std::size(cases) + 1);
}

// Item helpers, run inside a real dialog.
TEST(DialogItems, NumbersTextsAndStatesOfRealItems) {
  AlertScript alerts;
  // With a comma set, 2.5 is shown as "2,50", and GetItemFloat must read the comma back as a
  // decimal point.
  SetDecimalSeparator(',');
  static std::vector<std::string> results;
  results.clear();
  alerts.Dialog(kRunnerTest)
      .Call([](HWND dialog) {
        char text[256];
        SetItemFloat(dialog, kRunnerTestEdit, 2.5f, 2);
        results.push_back(GetItemText(dialog, kRunnerTestEdit, text, 255));
        results.push_back(std::to_string(GetItemFloat(dialog, kRunnerTestEdit)));

        // Checking removes the characters that don't belong to a number, so "12a3" stays in the
        // field as "123". An empty field gives 0 as well.
        SetDialogItemCString(dialog, kRunnerTestEdit, "12a3");
        results.push_back(std::to_string(ValidateNumberItem(dialog, kRunnerTestEdit, 0)));
        results.push_back(GetItemText(dialog, kRunnerTestEdit, text, 255));
        SetDialogItemCString(dialog, kRunnerTestEdit, "");
        results.push_back(std::to_string(ValidateNumberItem(dialog, kRunnerTestEdit, 0)));

        SetDialogItemCString(dialog, kRunnerTestEdit, "   padded  \r\n");
        results.push_back(std::string("[") + GetItemText(dialog, kRunnerTestEdit, text, 255) + "]");
        // The limit counts characters before the blanks are trimmed: the first five are "   pa",
        // which leaves "pa".
        results.push_back(std::string("[") + GetItemText(dialog, kRunnerTestEdit, text, 5) + "]");

        char same[] = "padded";
        // The field still has blanks around the word, but the call gives 0 just as the repeat
        // does.
        results.push_back(std::to_string(SetItemTextIfChanged(dialog, kRunnerTestEdit, same)));
        results.push_back(std::to_string(SetItemTextIfChanged(dialog, kRunnerTestEdit, same)));

        std::string longText(300, 'z');
        // The caller's own text is cut to 255 characters, as the length taken next shows, so the
        // argument has to be writable.
        SetItemText(dialog, kRunnerTestEdit, &longText[0]);
        results.push_back(std::to_string(strlen(longText.c_str())));

        SetItemLong(dialog, kRunnerTestEdit, -42);
        results.push_back(GetItemText(dialog, kRunnerTestEdit, text, 255));
      })
      .Click(kRunnerTestOK);
  CallLog log;
  RunModalDialog(kRunnerTest, nullptr, &log, nullptr, LogHit);
  // No fixture resets the separator in this suite, so it is done by hand before the checks.
  SetDecimalSeparator('.');
  const std::vector<std::string> expected = {
      "2,50", std::to_string(2.5f), "0", "123", "0", "[padded]", "[pa]", "0", "0", "255", "-42"};
  EXPECT_EQ(results, expected);
}

TEST(DialogItems, ControlsEnablingAndRects) {
  AlertScript alerts;
  static std::vector<i32> results;
  results.clear();
  alerts.Dialog(kRunnerTest)
      .Call([](HWND dialog) {
        ToggleItemValue(dialog, kRunnerTestCheck);
        results.push_back(GetItemValue(dialog, kRunnerTestCheck));
        ToggleItemValue(dialog, kRunnerTestCheck);
        results.push_back(GetItemValue(dialog, kRunnerTestCheck));

        HWND bar = GetItemWindow(dialog, kRunnerTestScroll);
        // The range comes before the value, because a Windows scroll bar limits its position to
        // its range.
        SetCtlMax(bar, 40);
        SetCtlMin(bar, 5);
        SetCtlValue(bar, 17);
        results.push_back(GetCtlMin(bar));
        results.push_back(GetCtlMax(bar));
        results.push_back(GetCtlValue(bar));

        EnableDialogItem(dialog, kRunnerTestOK, 0);
        // Makes item 3 the default button while OK is disabled; enabling OK again must make item 1
        // the default, which DM_GETDEFID then reports.
        SendMessageA(dialog, DM_SETDEFID, 3, 0);
        results.push_back(IsDialogItemEnabled(dialog, kRunnerTestOK));
        EnableDialogItem(dialog, kRunnerTestOK, 1);
        results.push_back(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)));

        HideDItem(dialog, kRunnerTestHelpPlain);
        results.push_back(IsDialogItemHidden(dialog, kRunnerTestHelpPlain));
        ShowHideItem(dialog, kRunnerTestHelpPlain, 1);
        results.push_back(IsDialogItemHidden(dialog, kRunnerTestHelpPlain));

        Rect box = GetItemRect(dialog, kRunnerTestEdit);
        // The order is top, left, bottom, right. The box moves 10 down and 20 right, and its right
        // edge moves 40, so it also grows 20 wider.
        Rect moved = {(i16)(box.top + 10), (i16)(box.left + 20), (i16)(box.bottom + 10), (i16)(box.right + 40)};
        SetItemRect(dialog, 6, &moved);
        Rect now = GetItemRect(dialog, kRunnerTestEdit);
        results.push_back(now.top - box.top);
        results.push_back(now.left - box.left);
        results.push_back((now.right - now.left) - (box.right - box.left));
        // Starts at 7 so that the 0 for an item number the dialog doesn't have is known to be
        // written; its rectangle has no width.
        i16 kind = 7;
        Rect none;
        HWND window = nullptr;
        GetDItem(dialog, 77, &kind, &window, &none);
        results.push_back(kind);
        results.push_back(none.right - none.left);
      })
      .Click(kRunnerTestOK);
  CallLog log;
  RunModalDialog(kRunnerTest, nullptr, &log, nullptr, LogHit);
  // The values stand in the order the lambda pushed them, so a new check in the middle needs its
  // value at the same place here.
  EXPECT_EQ(results, (std::vector<i32>{1, 0, 5, 40, 17, 0, 1, 1, 0, 10, 20, 20, 0, 0}));
}

TEST(DialogItems, CenteredOriginCutsTowardZero) {
  RECT screen = {0, 0, 1025, 769};
  POINT origin = CenteredOrigin(&screen, 301, 201);
  // Half of 1025 is cut to 512 and half of 301 to 150, which puts the left edge at 362.
  EXPECT_EQ(origin.x, 512 - 150);
  EXPECT_EQ(origin.y, 384 - 100);
  RECT offset = {-100, 50, 900, 650};
  origin = CenteredOrigin(&offset, 200, 100);
  // The screen is 1000 wide and starts at -100: its middle is 500, less half the dialog, 100, plus
  // the left edge gives 300.
  EXPECT_EQ(origin.x, 500 - 100 - 100);
  EXPECT_EQ(origin.y, 300 + 50 - 50);
}

}  // namespace
