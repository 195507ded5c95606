/*
 * Drives the progress dialog through its own calls and checks what a user would see: caption, two
 * text lines, bar, Stop button and the question that confirms a stop. Presses are posted as window
 * messages and wait in the queue until PollProgressDialog handles them, so an AlertScript must
 * hold the answer before that poll. One dialog is kept between uses, so a test that opens it also
 * closes it, and the next open has to clear what the last use left.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/glue/shell_hooks.h"
#include "dialog_test_templates.h"

namespace {

std::string ItemText(HWND dialog, int item) {
  char text[256];
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// Posted, not sent: the click waits in the queue and the call returns at once. That lets a test
// close the dialog on an unhandled press, or script the answer before the poll meets it.
void PressStopButton() {
  HWND dialog = GetProgressDialogWindow();
  PostMessageA(GetDlgItem(dialog, kProgressStopItem), BM_CLICK, 0, 0);
}

// The keys go to the Stop button, which has the focus when the dialog opens. The key-up's lParam
// has its top two bits set (the key was down and is now released) and a repeat count of 1.
void PressEscInDialog() {
  HWND stop = GetDlgItem(GetProgressDialogWindow(), kProgressStopItem);
  PostMessageA(stop, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageA(stop, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

TEST(ProgressDialog, OpensTheTemplateWithItsCaptionAndTexts) {
  OpenProgressDialog("Compacting", nullptr);
  HWND dialog = GetProgressDialogWindow();
  ASSERT_NE(dialog, nullptr);
  char caption[64];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Compacting");
  EXPECT_EQ(ItemText(dialog, 2), "Stop");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kProgressBarItem))) << "the bar's rectangle item stays hidden";

  SetProgressPercent(50);
  SetProgressText("Layer Roads", 1);
  EXPECT_STREQ(GetProgressText(1), "Layer Roads");
  EXPECT_EQ(GetProgressPercent(), 0);
  EXPECT_EQ(ItemText(dialog, 1), "Layer Roads");
  SetProgressText("Step", 2);
  EXPECT_EQ(ItemText(dialog, 1), "Layer Roads\nStep");
  SetProgressText("Layer Rivers", 1);
  EXPECT_STREQ(GetProgressText(2), "") << "a new first line clears the second";
  SetProgressPercent(20);
  ShowProgressStatus("Sorting");
  EXPECT_STREQ(GetProgressText(2), "Sorting");
  EXPECT_EQ(GetProgressPercent(), 0);
  SetProgressText("Repairing", 0);
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Repairing");
  CloseProgressDialog(nullptr);
  EXPECT_EQ(IsProgressDialogOpen(), 0);
  EXPECT_EQ(GetProgressDialogWindow(), nullptr);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "closed, nothing of it is shown";
}

// A use leaves its lines, its bar, a Stop hidden and disabled by its
// caller and a Stop pressed but never polled; the next open shows the
// template's dialog with the new caption, no lines, an empty bar and its
// Stop, which works.
TEST(ProgressDialog, OpenedAgainItStartsAsTheTemplateDoes) {
  AlertScript script;
  OpenProgressDialog("Compacting", nullptr);
  HWND first = GetProgressDialogWindow();
  ASSERT_NE(first, nullptr);
  SetProgressText("Layer Roads", 1);
  SetProgressText("Step", 2);
  SetProgressPercent(60);
  PressStopButton();
  HWND firstStop = GetDlgItem(first, kProgressStopItem);
  ShowWindow(firstStop, SW_HIDE);
  EnableWindow(firstStop, FALSE);
  CloseProgressDialog(nullptr);
  EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first));

  const i32 made = CountProgressDialogsMade();
  OpenProgressDialog("Exporting...", nullptr);
  HWND dialog = GetProgressDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CountProgressDialogsMade(), made) << "the dialog is made once and kept between uses";
  EXPECT_TRUE(IsWindowVisible(dialog));
  char caption[64];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Exporting...");
  EXPECT_EQ(ItemText(dialog, kProgressTextItem), "");
  EXPECT_STREQ(GetProgressText(1), "");
  EXPECT_STREQ(GetProgressText(2), "");
  EXPECT_EQ(GetProgressPercent(), 0);
  HWND stop = GetDlgItem(dialog, kProgressStopItem);
  EXPECT_TRUE(IsWindowVisible(stop));
  EXPECT_TRUE(IsWindowEnabled(stop));
  EXPECT_EQ(GetFocus(), stop);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kProgressBarItem))) << "the bar's rectangle item stays hidden";

  // No answer is scripted yet: the old press must be gone without a question being asked, which
  // the empty script.dialogs confirms.
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 10), 0) << "the last use's Stop does not stop this one";
  EXPECT_TRUE(script.dialogs.empty());
  PressStopButton();
  script.Dialog(kStopConfirmation).Click(kStopConfirmationStop);
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 20), 1);
  CloseProgressDialog(nullptr);
  EXPECT_EQ(ProgressStopRequested(), 0);
}

TEST(ProgressDialog, SamePercentTwiceDrawsOnce) {
  OpenProgressDialog("Please wait...", nullptr);
  SetProgressPercent(37);
  SetProgressPercent(37);
  EXPECT_EQ(CountProgressDraws(), 1);
  EXPECT_EQ(GetProgressPercent(), 37);
  CloseProgressDialog(nullptr);
}

TEST(ProgressDialog, BarWidthRoundsHalvesUp) {
  struct Case {
    i32 width;
    i16 percent;
    i32 fill;
  };
  // The fill is width * percent / 100 with halves rounded up: 150 at 33 is 49.5 and gives 50, 7 at
  // 50 is 3.5 and gives 4, 7 at 49 is 3.43 and gives 3.
  const Case cases[] = {{100, 37, 37}, {150, 33, 50}, {7, 50, 4}, {7, 49, 3}, {200, 100, 200}, {0, 50, 0}, {80, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ProgressFillWidth(c.width, c.percent), c.fill) << c.width << " " << c.percent;
}

TEST(ProgressDialog, StopIsConfirmedByTheCallersAlert) {
  AlertScript script;
  OpenProgressDialog("Please wait...", nullptr);
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 10), 0) << "nothing pressed";

  PressStopButton();
  // Scripted before the poll because the question is put and answered inside PollProgressDialog.
  // Continue withdraws the request, so the poll returns 0 and the next Stop has to ask again.
  script.Dialog(kStopConfirmation).Click(kStopConfirmationContinue);  // Continue
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 20), 0);
  EXPECT_EQ(ProgressStopRequested(), 0) << "the stop was taken back";
  EXPECT_TRUE(IsWindowVisible(GetProgressDialogWindow())) << "shown again after the question";

  PressEscInDialog();  // Esc is Stop here
  script.Dialog(kStopConfirmation).Click(kStopConfirmationStop);
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 30), 1);
  EXPECT_EQ(ProgressStopRequested(), 1);
  ASSERT_EQ(script.dialogs.size(), 2u);
  EXPECT_EQ(script.dialogs[1].endCode, 4);
  CloseProgressDialog(nullptr);
  EXPECT_EQ(ProgressStopRequested(), 0) << "the stop ends with the dialog";
}

// The count is kept as a number in the property's handle value. A missing property reads as null,
// so the first click stores 1, and null at the end means no click arrived.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) SetPropA(window, "clicks", (HANDLE)((intptr_t)GetPropA(window, "clicks") + 1));
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ProgressDialog, ClicksInTheMainWindowAreDiscarded) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ProgressTestMain";
  RegisterClassA(&wc);
  HWND main = CreateWindowA("ProgressTestMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                            wc.hInstance, nullptr);
  HWND previous = GetMainWindow();
  SetMainWindow(main);
  OpenProgressDialog("Please wait...", main);
  PostMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageA(main, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(PollProgressDialog(kStopConfirmation, 5), 0);
  MSG msg;
  // The range covers the left, right and middle button messages, the posted button-up among them.
  // The queue would also be empty had the click been dispatched, so the property is checked as
  // well.
  EXPECT_FALSE(PeekMessageA(&msg, main, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_NOREMOVE));
  EXPECT_EQ(GetPropA(main, "clicks"), nullptr) << "never handled as a click";
  CloseProgressDialog(main);
  SetMainWindow(previous);
  RemovePropA(main, "clicks");
  DestroyWindow(main);
}

}  // namespace

namespace {

TEST(ProgressDialog, BarFillsItsShareOfTheFramedRectangle) {
  OpenProgressDialog("Please wait...", nullptr);
  HWND dialog = GetProgressDialogWindow();
  RECT bar;
  GetWindowRect(GetDlgItem(dialog, kProgressBarItem), &bar);
  // Turns screen coordinates into the client coordinates that the dialog's DC uses; the RECT is
  // passed as two points, hence the 2.
  MapWindowPoints(HWND_DESKTOP, dialog, (POINT*)&bar, 2);
  SetProgressPercent(50);
  // At 50 percent the fill ends at half the width, so a quarter lies inside it and three quarters
  // beyond. The bar must already be drawn when SetProgressPercent returns, as the pixels are read
  // straight after.
  HDC dc = GetDC(dialog);
  const int middle = (bar.top + bar.bottom) / 2;
  const int width = bar.right - bar.left;
  COLORREF filled = GetPixel(dc, bar.left + width / 4, middle);
  COLORREF empty = GetPixel(dc, bar.left + width * 3 / 4, middle);
  EXPECT_EQ(filled, RGB(0, 0, 0));
  EXPECT_NE(empty, RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, bar.right, middle), RGB(0, 0, 0)) << "the frame, through its right end";
  EXPECT_EQ(GetPixel(dc, bar.left + width * 3 / 4, bar.top), RGB(0, 0, 0)) << "the frame's top";
  ReleaseDC(dialog, dc);
  CloseProgressDialog(nullptr);
}

}  // namespace
