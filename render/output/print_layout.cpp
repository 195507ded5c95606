/*
 * Does the arithmetic of splitting a printed map into pages and holds the job's state. Layout is
 * worked out in screen units, with the printable rect scaled down from printer pixels, and only
 * the final placement of a page is turned back into printer pixels. The metrics come first, then
 * the requested size, which fixes the page grid; each page's slice of the map and its place on
 * paper follow from those. The calculations take the state record as a parameter, while thin
 * wrappers at the end apply them to the one shared record.
 */
#include "render/output/print_layout.h"

#include <cmath>
#include <cstdio>

namespace {

// The only writable record; PrintState gives other code a read-only view of it, and changes go
// through the functions at the end.
PrintStateRec gPrint = {
    0, 0, {0, 0, 0, 0}, 1.0f, 1.0f, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 1, 1, kPaperInches, 0, 0, 0, 0};

// Rounds up, so a started page counts whole: 1000 over 400 gives 1399 / 400 = 3. A page without
// size gives 1.
i32 CeilDiv(i32 a, i32 b) { return b <= 0 ? 1 : (a + b - 1) / b; }

Point MakePoint(i32 h, i32 v) {
  Point p;
  p.h = ClampCoordinate(h);
  p.v = ClampCoordinate(v);
  return p;
}

// Screen units of the state to printer pixels, cut toward zero.
Rect ToPrinterPixels(const PrintStateRec& s, Rect r) {
  Rect out;
  QDSetRect(&out, ClampCoordinate((i32)(r.left / s.ratioH)), ClampCoordinate((i32)(r.top / s.ratioV)),
            ClampCoordinate((i32)(r.right / s.ratioH)), ClampCoordinate((i32)(r.bottom / s.ratioV)));
  return out;
}

}  // namespace

void SetPrinterMetrics(PrintStateRec* s, const PrinterDevice& d, i32 screenDPI) {
  if (d.dpiX <= 0 || d.dpiY <= 0) return;
  // The ratios are screen units per printer pixel. With 150 dpi on screen and 600 on the printer
  // the ratio is 0.25, and a page of 4800 by 6550 pixels has a printable rect of 150, 600, 4650,
  // 6400, stored as 37, 150, 1162, 1600. The top margin is a full inch, the others a quarter,
  // because the page header goes there.
  s->ratioH = (float)screenDPI / (float)d.dpiX;
  s->ratioV = (float)screenDPI / (float)d.dpiY;
  i32 left = d.dpiX / 4, top = d.dpiY, right = d.pageW - d.dpiX / 4, bottom = d.pageH - d.dpiY / 4;
  QDSetRect(&s->printable, ClampCoordinate((i32)(left * s->ratioH)), ClampCoordinate((i32)(top * s->ratioV)),
            ClampCoordinate((i32)(right * s->ratioH)), ClampCoordinate((i32)(bottom * s->ratioV)));
}

double DotsPerPaperUnitOf(char paperUnit, i32 dpi) {
  return paperUnit == kPaperCentimetres ? dpi / kCentimetresPerInch : (double)dpi;
}

i32 PaperSizeToPixels(double size, char paperUnit, i32 dpi) {
  // The nearest pixel: a size shown from its pixels reads back as those pixels.
  return (i32)std::floor(size * DotsPerPaperUnitOf(paperUnit, dpi) + 0.5);
}

double PixelsToPaperSize(i32 pixels, char paperUnit, i32 dpi) { return pixels / DotsPerPaperUnitOf(paperUnit, dpi); }

void CountPrintPages(PrintStateRec* s, i32 widthPixels, i32 heightPixels) {
  i32 pageW = s->printable.right - s->printable.left, pageH = s->printable.bottom - s->printable.top;
  s->across = CeilDiv(widthPixels, pageW);
  s->down = CeilDiv(heightPixels, pageH);
  // A size of zero or less still counts as one page, so the grid always has a page to print.
  if (s->across < 1) s->across = 1;
  if (s->down < 1) s->down = 1;
  s->count = s->across * s->down;
}

void SetRequestedPrintSize(PrintStateRec* s, i32 widthPixels, i32 heightPixels) {
  // The counts have to be fresh, since the grid is that many whole pages, while the requested rect
  // keeps the exact size.
  CountPrintPages(s, widthPixels, heightPixels);
  QDSetRect(&s->requested, 0, 0, ClampCoordinate(widthPixels), ClampCoordinate(heightPixels));
  i32 pageW = s->printable.right - s->printable.left, pageH = s->printable.bottom - s->printable.top;
  QDSetRect(&s->grid, 0, 0, ClampCoordinate(s->across * pageW), ClampCoordinate(s->down * pageH));
}

void PrintPageSize(const PrintStateRec& s, i32* pageW, i32* pageH) {
  double reqW = s.requested.right > 0 ? s.requested.right : 1, reqH = s.requested.bottom > 0 ? s.requested.bottom : 1;
  i32 mapW = s.mapRect.right - s.mapRect.left, mapH = s.mapRect.bottom - s.mapRect.top;
  // Finds how much of the map one page holds. A map 800 wide requested at 1280 on pages 960 wide
  // takes 2 pages and a grid of 1920, so the grid covers 800 * 1920 / 1280 = 1200 map units, 600 a
  // page.
  i32 right = s.mapRect.left + (i32)(mapW * (s.grid.right / reqW));
  i32 bottom = s.mapRect.top + (i32)(mapH * (s.grid.bottom / reqH));
  *pageW = (right - s.mapRect.left) / (s.across > 0 ? s.across : 1);
  *pageH = (bottom - s.mapRect.top) / (s.down > 0 ? s.down : 1);
}

PrintPage GetPrintPage(const PrintStateRec& s, i32 row, i32 column) {
  i32 pw, ph;
  PrintPageSize(s, &pw, &ph);
  PrintPage page;
  i32 left = s.mapRect.left + column * pw, top = s.mapRect.top + row * ph;
  QDSetRect(&page.slice, ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(left + pw),
            ClampCoordinate(top + ph));
  // Numbers run from 1 along each row: with 2 pages across, row 1 and column 0 make page 3.
  page.number = row * s.across + column + 1;
  return page;
}

PrintPagePlacement PlacePrintPage(const PrintStateRec& s, Rect slice) {
  PrintPagePlacement p;
  p.clamped = slice;
  // The last slice can reach past the map. In the example above it runs from 600 to 1200 and is
  // cut to 800; the cut corner maps to 200 * 960 / 600 = 320 from the printable left, so the two
  // pages together give the requested 1280.
  if (p.clamped.right > s.mapRect.right) p.clamped.right = s.mapRect.right;
  if (p.clamped.bottom > s.mapRect.bottom) p.clamped.bottom = s.mapRect.bottom;

  Point corner = MakePoint(p.clamped.right, p.clamped.bottom);
  QDMapPt(&corner, &slice, &s.printable);
  Rect target;
  QDSetRect(&target, s.printable.left, s.printable.top, corner.h, corner.v);
  p.target = ToPrinterPixels(s, target);
  p.printable = ToPrinterPixels(s, s.printable);

  // The whole map rect goes through the same mapping as the slice, so boxes keep their place
  // across pages; on that second page its left edge lies 960 before the printable left.
  Point topLeft = MakePoint(s.mapRect.left, s.mapRect.top), bottomRight = MakePoint(s.mapRect.right, s.mapRect.bottom);
  QDMapPt(&topLeft, &slice, &s.printable);
  QDMapPt(&bottomRight, &slice, &s.printable);
  Rect boxes;
  QDSetRect(&boxes, topLeft.h, topLeft.v, bottomRight.h, bottomRight.v);
  p.boxesRect = ToPrinterPixels(s, boxes);
  return p;
}

void FormatPrintPageSize(const PrintStateRec& s, i32 dpi, char* out) {
  double w = PixelsToPaperSize(s.printable.right - s.printable.left, s.paperUnit, dpi);
  double h = PixelsToPaperSize(s.printable.bottom - s.printable.top, s.paperUnit, dpi);
  std::sprintf(out, "%.2f x %.2f%s", w, h, s.paperUnit == kPaperCentimetres ? " cm" : " in");
}

const PrintStateRec& PrintState = gPrint;

void KeepPrintDevMode(HGLOBAL devMode) {
  // Null keeps the old device mode, and the handle already kept must not be freed, since it stays
  // in use.
  if (!devMode || devMode == gPrint.keptDevMode) return;
  if (gPrint.keptDevMode) GlobalFree(gPrint.keptDevMode);
  gPrint.keptDevMode = devMode;
}

void ForgetPrintDevMode() {
  if (gPrint.keptDevMode) GlobalFree(gPrint.keptDevMode);
  // Cleared so that a second call frees nothing and PrintMap asks for the default printer again.
  gPrint.keptDevMode = nullptr;
}

void NotePrinterDC(HDC dc) { gPrint.printerDC = dc; }
void SetPrintableRect(Rect printable) { gPrint.printable = printable; }
void NotePrintMapRect(Rect mapRect) { gPrint.mapRect = mapRect; }
void SetPrintPaperUnit(char paperUnit) { gPrint.paperUnit = paperUnit; }
void SetPrintAllBlack(i32 on) { gPrint.allBlack = on; }
void SetPrintSelectedOnly(i32 on) { gPrint.selectedOnly = on; }
void SetPrintAborted(i32 aborted) { gPrint.aborted = aborted; }
void NotePrintAbortDialog(HWND dialog) { gPrint.abortDialog = dialog; }

void MeasurePrinter(const PrinterDevice& device, i32 screenDPI) { SetPrinterMetrics(&gPrint, device, screenDPI); }
void CountJobPages(i32 widthPixels, i32 heightPixels) { CountPrintPages(&gPrint, widthPixels, heightPixels); }
void RequestPrintSize(i32 widthPixels, i32 heightPixels) { SetRequestedPrintSize(&gPrint, widthPixels, heightPixels); }
