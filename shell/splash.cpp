/*
 * Shows the greeting as a modal dialog whose custom control paints a picture with lines of text
 * over it. While the dialog is being set up it is fitted to the bitmap and centred, and a message
 * it posts to itself then starts the dialog steps. The picture and the text take their places from
 * the same origin, so they move together. A click on OK and a step that ends the dialog both leave
 * through EndGreeting.
 */
#include "shell/splash.h"

#include "resources/resource.h"
#include "shell/shell_state.h"
#include "shell/painting/map_painting.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/redraw_flags.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/glue/window_glue.h"
#include "toolbox/text/resource_strings.h"

namespace {

// A private message: being posted, it is handled after WM_INITDIALOG has returned.
constexpr UINT kGreetReadyMessage = WM_APP + 0x7F10;

// The end is noted with its code before the dialog is told to close.
void EndGreeting(HWND dialog, INT_PTR code) {
  NoteDialogEnded(dialog, kGreetScriptNumber, (i32)code);
  EndDialog(dialog, code);
}

void PaintSplash(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  POINT origin = GreetingPictureOrigin(r);
  int x0 = origin.x, y0 = origin.y;
  // When the bitmap cannot be loaded, the text is still drawn.
  HBITMAP picture = LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(kGreetingBitmap));
  if (picture) {
    BITMAP info;
    GetObjectA(picture, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(dc, x0, y0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while a DC holds it, so the old one is put back first.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
  }
  HFONT font = CreateGreetingFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  // With this alignment the y of GreetingLineOrigin is the baseline, not the top of the letters.
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  for (int i = 0; i < 16; ++i) {
    char line[256];
    GetIndStringQuiet(line, kGreetingStrings, (i16)i);
    POINT at = GreetingLineOrigin(r, i);
    // An empty string draws nothing but keeps its row, so the lines below do not move up.
    if (line[0]) TextOutA(dc, at.x, at.y, line, lstrlenA(line));
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  EndPaint(window, &ps);
}

// The template's dialog units come out at the dialog font's size, which is
// not the picture's: the control takes the picture's pixel size, with the
// template's margins around it and the OK button at its corner's offset.
void FitGreetingToPicture(HWND dialog) {
  HWND splash = GetDlgItem(dialog, kGreetSplash);
  HBITMAP picture = LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(kGreetingBitmap));
  // Without the control or the picture the dialog keeps its template size.
  if (!splash || !picture) {
    if (picture) DeleteObject(picture);
    return;
  }
  BITMAP info;
  GetObjectA(picture, sizeof info, &info);
  DeleteObject(picture);
  RECT client, place;
  GetClientRect(dialog, &client);
  GetWindowRect(splash, &place);
  // GetWindowRect answers in screen coordinates; the two corners are mapped to the dialog's client
  // area before they are compared with it.
  MapWindowPoints(nullptr, dialog, (POINT*)&place, 2);
  int marginRight = client.right - place.right, marginBottom = client.bottom - place.bottom;
  MoveWindow(splash, place.left, place.top, info.bmWidth, info.bmHeight, FALSE);
  // A picture 400 wide at left 10 with a right margin of 10 wants a client area 420 wide.
  RECT wanted = {0, 0, place.left + info.bmWidth + marginRight, place.top + info.bmHeight + marginBottom};
  HWND ok = GetDlgItem(dialog, kGreetOK);
  if (ok) {
    RECT button;
    GetWindowRect(ok, &button);
    MapWindowPoints(nullptr, dialog, (POINT*)&button, 2);
    // The button moves by as much as the client area grows: from 300 to 420 wide shifts it 120 to
    // the right.
    int dx = wanted.right - client.right, dy = wanted.bottom - client.bottom;
    SetWindowPos(ok, HWND_TOP, button.left + dx, button.top + dy, 0, 0, SWP_NOSIZE | SWP_NOREDRAW);
  }
  // SetWindowPos takes the outer size, so the frame and caption are added to the wanted client
  // area. FALSE means the dialog has no menu.
  AdjustWindowRectEx(&wanted, (DWORD)GetWindowLongA(dialog, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongA(dialog, GWL_EXSTYLE));
  SetWindowPos(dialog, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
}

}  // namespace

POINT GreetingPictureOrigin(RECT client) {
  // The offsets from the centre are fixed and not read from the bitmap: a client area of 466 by
  // 420 puts the origin at 0, 0.
  return POINT{(client.left + client.right) / 2 - 233, (client.top + client.bottom) / 2 - 210};
}

POINT GreetingLineOrigin(RECT client, int line) {
  POINT origin = GreetingPictureOrigin(client);
  return POINT{origin.x + 40, origin.y + 58 + 23 * line};
}

HFONT CreateGreetingFont() {
  // A negative height asks for the height of the characters, without the internal leading.
  return CreateFontA(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
}

INT_PTR CALLBACK GreetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      FitGreetingToPicture(dialog);
      // The OK button lies on the picture, which clips the siblings above
      // it: the button goes on top, or the picture paints over it.
      SetWindowPos(GetDlgItem(dialog, kGreetOK), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
      // Centring comes after the fitting, because it depends on the final size.
      CenterWindowOver(dialog, GetDesktopWindow());
      PostMessageA(dialog, kGreetReadyMessage, 0, 0);
      return TRUE;
    case kGreetReadyMessage: BeginDialogSteps(dialog); return TRUE;
    case kDialogStepMessage: {
      i32 code = 0;
      // A nonzero return ends the greeting with the code the step filled in.
      if (RunNextDialogStep(dialog, kGreetScriptNumber, &code)) EndGreeting(dialog, code);
      return TRUE;
    }
    case WM_COMMAND:
      // Only OK closes the greeting; Escape and other commands leave it open.
      if (LOWORD(wParam) == kGreetOK && (lParam == 0 || HIWORD(wParam) == BN_CLICKED)) EndGreeting(dialog, kGreetOK);
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintSplash(window);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

i32 GreetDialog() {
  DialogBoxParamA(ProgramInstance, kGreetTemplate, MainWindow, GreetDlgProc, 0);
  InvalMapAndBoxes(kRedrawEverything);
  return 0;
}
