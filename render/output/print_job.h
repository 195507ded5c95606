// File > Print and Print Setup: the Print dialog, the system print dialog,
// then every page of the grid drawn into the printer's DC with its header,
// the map slice in two passes and the boxes that fall on it, while a
// modeless dialog lets the user cancel the job.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "render/output/print_layout.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kPageWordIndex = 3,              // list 10000: "Page "
  kOfWordIndex = 4                 // " of "
};

// The Print command: 0, or -1 for a failure or a cancelled dialog.
i32 PrintMap();
// Mode -1 nothing; 1 frees the kept device mode (shutdown); any other runs
// the system's print-setup dialog. 0.
i32 PrintSetup(i16 mode);
// The job after the Print dialog: 0 when the system print dialog was
// cancelled or gave no DC, else 1.
i32 PrintMapToPrinter();
// Takes the ratios and printable rect of a printer DC; nothing for none.
void GetPrinterMetrics(HDC dc);
// Draws one page: its slice of the map and the boxes, then the header. 0,
// or kMapNotDrawn / kMapStoppedEarly when the map was not drawn whole.
i32 RenderPrintPage(Rect slice, i32 pageNumber);
// The logo bitmap "VELDRAN", 2/5 inch square, top-left at (h, v) of the page.
void DrawPrintLogo(i32 h, i32 v);

INT_PTR CALLBACK PrintAbortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);

// The printer and its document calls. Tests put a printer-sized memory DC
// behind them; the program uses the system's.
struct PrintDeviceProcs {
  BOOL (*printDlg)(PRINTDLGA* pd);
  int (*deviceCaps)(HDC dc, int index);
  int (*startDoc)(HDC dc, const DOCINFOA* info);
  int (*startPage)(HDC dc);
  int (*endPage)(HDC dc);
  int (*endDoc)(HDC dc);
  int (*abortDoc)(HDC dc);
  int (*setAbortProc)(HDC dc, ABORTPROC proc);
  BOOL (*deleteDC)(HDC dc);
};
// Null members keep the system's call; null restores them all.
void InstallPrintDeviceProcs(const PrintDeviceProcs* procs);
