// The arithmetic of a print job, apart from any device: the printable part
// of a page, the output size in paper units and pixels, the grid of pages
// it takes, the map-window slice of each page and where that slice lands on
// the paper.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

constexpr double kCentimetresPerInch = 2.54;
enum : char { kPaperInches = 'I', kPaperCentimetres = 'C' };

struct PrintStateRec {
  HGLOBAL keptDevMode;   // from Print Setup or the default printer; 0 none
  HDC printerDC;         // the DC of the job in progress
  Rect printable;        // screen units between jobs; printer pixels while a page is drawn
  float ratioH, ratioV;  // screen dots per inch / printer dots per inch
  Rect mapRect;          // the map rect when the dialog opened
  Rect requested;        // (0, 0, height, width) in screen pixels
  Rect grid;             // the requested size rounded up to whole pages
  i32 across, down, count;
  char paperUnit;    // kPaperInches or kPaperCentimetres
  i32 allBlack;      // "Draw all lines in black", kept between jobs
  i32 selectedOnly;  // "Include only selected objects", kept between jobs
  i32 aborted;
  HWND abortDialog;
};
// The run's print state is one record owned by print_layout.cpp: readers
// see it through this name, and the functions below (after the layout ones
// that work on any record) are the one way to change it.
extern const PrintStateRec& PrintState;

// The printer's resolution and page as the job needs them.
struct PrinterDevice {
  i32 dpiX, dpiY;    // LOGPIXELSX, LOGPIXELSY
  i32 pageW, pageH;  // HORZRES, VERTRES
};

// Sets the ratios and the printable rect (a quarter inch in at the left,
// right and bottom, an inch at the top for the header), in screen units.
void SetPrinterMetrics(PrintStateRec* state, const PrinterDevice& device, i32 screenDPI);

// Output dots per paper unit: the dots per inch, or the same over 2.54 for
// centimetres (one factor both ways, so a size reads back as entered).
double DotsPerPaperUnitOf(char paperUnit, i32 dpi);
// Pixels of a size in paper units, to the nearest pixel.
i32 PaperSizeToPixels(double size, char paperUnit, i32 dpi);
// The size in paper units of pixels.
double PixelsToPaperSize(i32 pixels, char paperUnit, i32 dpi);

// Pages across and down (each at least 1) for an output of that many
// pixels on the printable rect, and their count.
void CountPrintPages(PrintStateRec* state, i32 widthPixels, i32 heightPixels);
// The requested size and the page grid for an output of that many pixels.
void SetRequestedPrintSize(PrintStateRec* state, i32 widthPixels, i32 heightPixels);

// The map-window slice of page (row, column) of the job, and its number.
struct PrintPage {
  Rect slice;  // map-window coordinates, before clamping to the map rect
  i32 number;
};
// The page width and height in window pixels over the map rect stretched to
// the grid.
void PrintPageSize(const PrintStateRec& state, i32* pageW, i32* pageH);
PrintPage GetPrintPage(const PrintStateRec& state, i32 row, i32 column);

// Where a page's slice lands: the slice clamped to the map rect, the target
// rect on the paper and the map rect placed on the paper (for the boxes),
// all in printer pixels.
struct PrintPagePlacement {
  Rect clamped;    // window coordinates
  Rect target;     // printer pixels
  Rect printable;  // printer pixels
  Rect boxesRect;  // printer pixels: the whole map rect as this page places it
};
PrintPagePlacement PlacePrintPage(const PrintStateRec& state, Rect slice);

// "8.00 x 10.00 in": the printable rect's size in paper units.
void FormatPrintPageSize(const PrintStateRec& state, i32 dpi, char* out);

// The print state's writers.
// A device mode from a print dialog becomes the kept one (the old one is
// freed); null keeps the old one.
void KeepPrintDevMode(HGLOBAL devMode);
// Frees the kept device mode: the next job asks for the default printer.
void ForgetPrintDevMode();
void NotePrinterDC(HDC dc);
// The printable rect: screen units between jobs, printer pixels while a
// page is drawn (the caller puts the screen one back).
void SetPrintableRect(Rect printable);
void NotePrintMapRect(Rect mapRect);
void SetPrintPaperUnit(char paperUnit);
void SetPrintAllBlack(i32 on);
void SetPrintSelectedOnly(i32 on);
void SetPrintAborted(i32 aborted);
void NotePrintAbortDialog(HWND dialog);
// SetPrinterMetrics, CountPrintPages and SetRequestedPrintSize on the run's state.
void MeasurePrinter(const PrinterDevice& device, i32 screenDPI);
void CountJobPages(i32 widthPixels, i32 heightPixels);
void RequestPrintSize(i32 widthPixels, i32 heightPixels);
