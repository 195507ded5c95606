/*
 * Runs a print job from the command to the last page. The printer is measured first, because the
 * Print dialog works out page size and count from its printable rect; then the system dialog
 * supplies the DC, and the pages of the grid are drawn into it one after another. Printer calls go
 * through a replaceable table of functions. The job, the cancel box and the abort procedure share
 * the aborted flag in PrintState: the box sets it, the abort procedure passes it on to GDI, and
 * the error reports keep quiet once it is set.
 */
#include "render/output/print_job.h"

#include <cstdio>
#include <cstring>

#include "render/boxes/box_paint.h"
#include "render/draw_map.h"
#include "render/output/print_dialog.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kPrintCaller = "PrintMapToPrinter()";

BOOL SystemPrintDlg(PRINTDLGA* pd) { return PrintDlgA(pd); }
int SystemDeviceCaps(HDC dc, int index) { return GetDeviceCaps(dc, index); }
int SystemStartDoc(HDC dc, const DOCINFOA* info) { return StartDocA(dc, info); }
int SystemStartPage(HDC dc) { return StartPage(dc); }
int SystemEndPage(HDC dc) { return EndPage(dc); }
int SystemEndDoc(HDC dc) { return EndDoc(dc); }
int SystemAbortDoc(HDC dc) { return AbortDoc(dc); }
int SystemSetAbortProc(HDC dc, ABORTPROC proc) { return SetAbortProc(dc, proc); }
BOOL SystemDeleteDC(HDC dc) { return DeleteDC(dc); }

const PrintDeviceProcs kSystemProcs = {SystemPrintDlg,  SystemDeviceCaps,   SystemStartDoc,
                                       SystemStartPage, SystemEndPage,      SystemEndDoc,
                                       SystemAbortDoc,  SystemSetAbortProc, SystemDeleteDC};
// Calls on the printer go through this table rather than straight to GDI, so an installed
// replacement sees them all.
PrintDeviceProcs gProcs = kSystemProcs;

template <typename T>
void Take(T* slot, T given, T fallback) {
  *slot = given ? given : fallback;
}

// The device mode a print dialog returned becomes the kept one; its device names go.
void KeepDeviceMode(PRINTDLGA* pd) {
  // The state takes over the device mode handle and frees the one it replaces, so the dialog
  // record must not free it as well.
  KeepPrintDevMode(pd->hDevMode);
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevNames = nullptr;
}

void InitPrintDialogRecord(PRINTDLGA* pd, HWND owner, DWORD flags) {
  std::memset(pd, 0, sizeof *pd);
  pd->lStructSize = sizeof *pd;
  pd->hwndOwner = owner;
  // The dialog opens with the settings kept from the last one; with none kept, this is null and
  // the system supplies the default printer's.
  pd->hDevMode = PrintState.keptDevMode;
  pd->Flags = flags;
  pd->nCopies = 1;
}

void ShowMessageAlert(i16 message) {
  char text[kResourceStringSize + 1];
  StopAlert(GetMessageString(message, text));
}

void MainWindowTitle(char* out, int size) {
  out[0] = 0;
  HWND main = GetMainWindow();
  if (main) GetWindowTextA(main, out, size);
}


// One pass in the layers' order, as the screen draws: printed hatched
// fills leave what lies beneath their gaps, so they need no pass of their
// own beneath everything else, where the solid fills of lower layers
// covered them.
DrawFlags PrintPassFlags() {
  DrawFlags f = {};
  f.f[kDrawAllBlack] = PrintState.allBlack;
  f.f[kDrawDirect] = 1;
  f.f[kDrawVector] = 1;
  f.f[kDrawSelectedOnly] = PrintState.selectedOnly;
  return f;
}

void DrawPageHeader(i32 pageNumber) {
  // All positions here are printer pixels, so this has to run while RenderPrintPage has the
  // printable rect converted. At 600 dpi with the printable top at 600, the rule lies at 600 - 150
  // = 450 and the title's baseline at 450 - 60 = 390, level with the bottom of the logo, which
  // spans 150 to 390.
  i32 dpiX = gProcs.deviceCaps(QDCurrentDC(), LOGPIXELSX), dpiY = gProcs.deviceCaps(QDCurrentDC(), LOGPIXELSY);
  const Rect& printable = PrintState.printable;
  i32 v = printable.top - dpiY / 4;
  DrawPrintLogo(printable.left, dpiY / 4);

  char title[256];
  MainWindowTitle(title, sizeof title);
  QDTextFont(20);
  QDTextFace(0);
  QDTextSize(18);
  i32 titleLeft = printable.left + dpiX / 2;
  QDMoveTo(ClampCoordinate(titleLeft), ClampCoordinate(v - dpiY / 10));
  QDDrawString(title);
  i32 titleEnd = titleLeft + QDTextWidth(title);

  // A job of one page carries no page number.
  if (PrintState.count > 1) {
    char word[kResourceStringSize + 1], text[600];
    GetIndString(word, kDialogTextList, kPageWordIndex);
    std::snprintf(text, sizeof text, "%s%ld", word, (long)pageNumber);
    GetIndString(word, kDialogTextList, kOfWordIndex);
    std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), "%s%ld", word, (long)PrintState.count);
    QDTextFont(4);
    QDTextFace(0);
    QDTextSize(10);
    i32 left = printable.right - QDTextWidth(text);
    i32 baseline = v - dpiY / 10;
    // A long title can reach the page number at the right edge; the number then moves up by a
    // quarter of an inch, 150 pixels at 600 dpi, instead of printing over it.
    if (left <= titleEnd) baseline -= dpiX / 4;
    QDMoveTo(ClampCoordinate(left), ClampCoordinate(baseline));
    QDDrawString(text);
  }
  QDPenNormal();
  const u32 black = 0;
  QDRGBForeColor(&black);
  QDMoveTo(printable.left, ClampCoordinate(v));
  QDLineTo(printable.right, ClampCoordinate(v));
}

// Pages row by row; 0 when every page was printed whole.
i32 PrintPages(HDC dc) {
  // The result tells the caller what is left to do: 0 means the document still has to be ended, -1
  // that it still has to be aborted, and 1 that it has been aborted here already. After a cancel
  // by the user each of these failures stays without a message.
  for (i32 row = 0; row < PrintState.down; ++row) {
    for (i32 column = 0; column < PrintState.across; ++column) {
      PrintPage page = GetPrintPage(PrintState, row, column);
      if (gProcs.startPage(dc) <= 0) {
        if (!PrintState.aborted) ReportTechError(kPrintCaller, "StartPage()", -1);
        return -1;
      }
      i32 drawn;
      {
        // The scope covers only the drawing and closes before the page is ended.
        PrintingPageScope printing;
        drawn = RenderPrintPage(page.slice, page.number);
      }
      if (drawn != kMapDrawn) {
        // A page without its whole map is never handed to the printer as done.
        gProcs.abortDoc(dc);
        if (!PrintState.aborted) ShowMessageAlert(kPrintIncompleteMessage);
        return 1;
      }
      if (gProcs.endPage(dc) <= 0) {
        if (!PrintState.aborted) ReportTechError(kPrintCaller, "EndPage()", -1);
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace

void InstallPrintDeviceProcs(const PrintDeviceProcs* p) {
  if (!p) {
    gProcs = kSystemProcs;
    return;
  }
  // A null member goes back to the system's call, not to a replacement installed earlier, so each
  // install stands on its own.
  Take(&gProcs.printDlg, p->printDlg, kSystemProcs.printDlg);
  Take(&gProcs.deviceCaps, p->deviceCaps, kSystemProcs.deviceCaps);
  Take(&gProcs.startDoc, p->startDoc, kSystemProcs.startDoc);
  Take(&gProcs.startPage, p->startPage, kSystemProcs.startPage);
  Take(&gProcs.endPage, p->endPage, kSystemProcs.endPage);
  Take(&gProcs.endDoc, p->endDoc, kSystemProcs.endDoc);
  Take(&gProcs.abortDoc, p->abortDoc, kSystemProcs.abortDoc);
  Take(&gProcs.setAbortProc, p->setAbortProc, kSystemProcs.setAbortProc);
  Take(&gProcs.deleteDC, p->deleteDC, kSystemProcs.deleteDC);
}

void GetPrinterMetrics(HDC dc) {
  if (!dc) return;
  PrinterDevice device = {gProcs.deviceCaps(dc, LOGPIXELSX), gProcs.deviceCaps(dc, LOGPIXELSY),
                          gProcs.deviceCaps(dc, HORZRES), gProcs.deviceCaps(dc, VERTRES)};
  MeasurePrinter(device, GetScreenDPI());
}

i32 PrintMap() {
  // Without a kept device mode no printer has been chosen yet, so the default one is asked for and
  // measured. Later runs skip this and use the metrics already in the state.
  if (!PrintState.keptDevMode) {
    PRINTDLGA pd;
    InitPrintDialogRecord(&pd, GetMainWindow(), PD_RETURNDEFAULT | PD_RETURNDC);
    // PD_RETURNDEFAULT shows no dialog and requires both handles to be null on entry.
    pd.hDevMode = nullptr;
    gProcs.printDlg(&pd);
    KeepPrintDevMode(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (!PrintState.keptDevMode && !pd.hDC) {
      ShowMessageAlert(kNoDefaultPrinterMessage);
      return -1;
    }
    if (!pd.hDC) {
      ReportTechError("PrintMap()", "whileGettingPrinterDC()", 0);
      return -1;
    }
    GetPrinterMetrics(pd.hDC);
    // This DC served only for measuring; the job gets its own from the system print dialog.
    gProcs.deleteDC(pd.hDC);
  }
  i16 end = RunModalDialog(kPrintDialog, GetMainWindow(), nullptr, PrintDialogInit, PrintDialogHit);
  if (end == kPrintOkItem) {
    PrintMapToPrinter();
    StoreSetMessageText("");
    return 0;
  }
  // Only a -1 from the dialog runner counts as a failure; any other way of closing the dialog
  // gives 0.
  return end == -1 ? -1 : 0;
}

i32 PrintMapToPrinter() {
  PRINTDLGA pd;
  HWND front = GetActiveWindow();
  InitPrintDialogRecord(&pd, front ? front : GetMainWindow(), PD_RETURNDC | PD_NOSELECTION);
  BOOL chosen = gProcs.printDlg(&pd);
  // Kept before the result is looked at, so the handles are dealt with after a cancel too.
  KeepDeviceMode(&pd);
  if (!chosen) return 0;
  if (!pd.hDC) {
    ReportTechError(kPrintCaller, "PrintDlg()", 0);
    return 0;
  }
  HDC dc = pd.hDC;
  NotePrinterDC(dc);
  // The user may have picked another printer or paper in the system dialog, so the ratios and the
  // printable rect are taken again.
  GetPrinterMetrics(dc);
  SetPrintFontMode(1);
  SetWatchCursor();
  HWND main = GetMainWindow();
  // The flag is cleared before the box exists, so that a cancel in an earlier job cannot stop this
  // one.
  SetPrintAborted(0);
  NotePrintAbortDialog(CreateDialogParamA(GetModuleHandleA(nullptr), "PrintCancel", main, PrintAbortDialogProc, 0));
  // GDI wants the abort procedure set before the document starts. The box has to be noted by then,
  // because the procedure fetches messages for that window.
  gProcs.setAbortProc(dc, PrintAbortProc);
  // The map window takes no input during the job, so the map cannot be changed from it between
  // pages; the cancel box stays usable.
  if (main) EnableWindow(main, FALSE);
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  QDSetPort(dc);

  char title[256];
  MainWindowTitle(title, sizeof title);
  DOCINFOA doc = {};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = title;
  i32 started = PrintState.aborted ? 0 : gProcs.startDoc(dc, &doc) > 0;
  if (!started && !PrintState.aborted) ReportTechError(kPrintCaller, "StartDoc()", -1);
  if (started) {
    i32 pages = PrintPages(dc);
    // The document is ended only when every page was printed whole.
    if (pages == 0 && gProcs.endDoc(dc) <= 0 && !PrintState.aborted) ReportTechError(kPrintCaller, "EndDoc()", -1);
    // Only the negative result needs this: PrintPages has already aborted the document when it
    // returns 1.
    if (pages < 0) gProcs.abortDoc(dc);
  }

  if (main) EnableWindow(main, TRUE);
  // The map window takes the keyboard back before the box that held it
  // goes, as the progress box does: left to the window manager, the focus
  // of a destroyed box can land nowhere, and the user's next keys with it.
  if (main && PrintState.abortDialog) SetActiveWindow(main);
  if (PrintState.abortDialog) DestroyWindow(PrintState.abortDialog);
  NotePrintAbortDialog(nullptr);
  // The port leaves the printer DC before that DC is deleted.
  QDSetPort(saved);
  gProcs.deleteDC(dc);
  NotePrinterDC(nullptr);
  SetPrintFontMode(0);
  SetArrowCursor();
  return 1;
}

i32 RenderPrintPage(Rect slice, i32 pageNumber) {
  // PlacePrintPage expects the printable rect in screen units, while the header needs it in
  // printer pixels. The converted rect is therefore in the state for this page only and has to be
  // put back on leaving, or the next page would be converted twice.
  Rect keptPrintable = PrintState.printable;
  PrintPagePlacement place = PlacePrintPage(PrintState, slice);
  SetPrintableRect(place.printable);
  HDC dc = QDCurrentDC();

  // The shown boxes are placed by the whole map's rect, which can reach past this page; the clip
  // cuts them to the page's part of the map.
  Rect savedClip = QDClipRect(&place.target);
  SetPolyFillMode(dc, WINDING);
  Point topLeft, bottomRight;
  QDSetPt(&topLeft, place.clamped.left, place.clamped.top);
  QDSetPt(&bottomRight, place.clamped.right, place.clamped.bottom);
  // The world rect comes from the slice cut to the map's edge, matching the target, so the last
  // column and row show nothing beyond the map.
  WRect world = ScreenToWorldRect(topLeft, bottomRight);
  i32 drawn = DrawMap(dc, place.target, world, PrintPassFlags());
  if (drawn == kMapDrawn) DrawShownBoxes(place.boxesRect, kBoxPrinted);
  // The header lies above the map's target rect, so the clip is replaced before it is drawn.
  Rect noClip;
  QDSetRect(&noClip, -32001, 0, 0, 0);
  QDClipRect(&noClip);
  (void)savedClip;

  if (drawn == kMapDrawn) DrawPageHeader(pageNumber);
  SetPrintableRect(keptPrintable);
  return drawn;
}

void DrawPrintLogo(i32 h, i32 v) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), "VELDRAN");
  // The logo is optional: without the resource or the memory for its DIB, the page prints without
  // it.
  if (!bitmap) return;
  PackedDIB dib = BitmapToDIB(bitmap, nullptr);
  DeleteObject(bitmap);
  if (!dib) return;
  HDC dc = QDCurrentDC();
  // Each axis uses its own resolution, so the logo stays square on paper: at 600 by 300 dpi it is
  // 240 by 120 pixels.
  i32 w = gProcs.deviceCaps(dc, LOGPIXELSX) * 2 / 5, hgt = gProcs.deviceCaps(dc, LOGPIXELSY) * 2 / 5;
  Rect destination;
  QDSetRect(&destination, ClampCoordinate(h), ClampCoordinate(v), ClampCoordinate(h + w), ClampCoordinate(v + hgt));
  DrawDIB(dib, dc, &kWholeDIBRect, &destination);
  DisposeDIB(dib);
}

INT_PTR CALLBACK PrintAbortDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  SetWatchCursor();
  switch (message) {
    case WM_INITDIALOG:
      CenterWindowOnScreen(dialog);
      SetPrintAborted(0);
      return TRUE;
    // TRUE keeps the default handling from putting back another cursor over the watch.
    case WM_SETCURSOR: return TRUE;
    // Any command from the box cancels the job. The box only shows the new status and sets the
    // flag; PrintMapToPrinter destroys it once the printing calls have returned.
    case WM_COMMAND: {
      char text[kResourceStringSize + 1];
      SetDlgItemTextA(dialog, kPrintAbortStatusItem, GetMessageString(kPrintingAbortedMessage, text));
      SetPrintAborted(1);
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
  MSG msg;
  // GDI calls this during the job, and this loop is what lets the cancel box react. It fetches
  // messages only for the box and its controls, stops as soon as the flag is set, and does nothing
  // when the box could not be created.
  while (!PrintState.aborted && PrintState.abortDialog && PeekMessageA(&msg, PrintState.abortDialog, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(PrintState.abortDialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // FALSE tells GDI to cancel the job.
  return PrintState.aborted ? FALSE : TRUE;
}

i32 PrintSetup(i16 mode) {
  if (mode == -1) return 0;
  if (mode == 1) {
    ForgetPrintDevMode();
    return 0;
  }
  PRINTDLGA pd;
  InitPrintDialogRecord(&pd, GetMainWindow(), PD_PRINTSETUP | PD_RETURNDC);
  BOOL chosen = gProcs.printDlg(&pd);
  // A DC comes back only for a confirmed setup; it is measured so that the next Print dialog shows
  // the new page size, then deleted.
  if (chosen && pd.hDC) {
    GetPrinterMetrics(pd.hDC);
    gProcs.deleteDC(pd.hDC);
  }
  KeepDeviceMode(&pd);
  return 0;
}
