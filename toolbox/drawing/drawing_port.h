// The current drawing port: every drawing call of the program draws into
// its device context with its brush, pen and font. A window or a device
// context is made current; the main window and the message bar keep their
// port state between uses, every other port starts from the defaults.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// A drawing target: a window (HWND) or a device context (HDC).
typedef void* GrafPtr;

struct PortRecord {
  GrafPtr port;         // the target: a window or a device context
  HDC dc;               // the DC drawn into
  HWND window;          // the window whose DC it is; null for a DC target
  HBRUSH brush;         // the port's own brush, selected in the DC
  HPEN pen;             // the port's own pen
  HFONT font;           // the port's own font
  i32 pattern;          // fill pattern 1-29
  i32 penType;          // pen type 1-10
  i32 penWidth;         // pen width in pixels, at most 4
  intptr_t fontNumber;  // font number, or the address of a face-name text
  i32 textSize;         // points, -100..100
  i32 face;             // 1 bold, 2 italic, 4 underline
  i32 textMode;         // 13 opaque background, anything else transparent
  i32 textAngle;        // degrees, counter-clockwise
  u32 foreColor;        // RGB, red in the low byte
  HRGN clipRgn;         // region owned by the port
  i16 penV;             // pen position
  i16 penH;
};

// Makes a new brush, pen or font the port's own: selected in its DC, the
// one it replaces deleted. A port without a DC deletes the new object; a
// null object changes nothing.
template <typename GdiObject>
void SelectOwnPortObject(PortRecord* p, GdiObject object, GdiObject* own) {
  if (!object) return;
  if (!p->dc) {
    DeleteObject(object);
    return;
  }
  SelectObject(p->dc, object);
  if (*own) DeleteObject(*own);
  *own = object;
}

// Non-zero while a page is printed: patterns 6-10 come from the print
// table and text sizes are scaled to the printer. Set only by a
// PrintingPageScope around the drawing of one page.
extern const i32& IsPrinting;
// Sets IsPrinting for its lifetime and puts back the value it found.
class PrintingPageScope {
 public:
  PrintingPageScope();
  ~PrintingPageScope();
  PrintingPageScope(const PrintingPageScope&) = delete;
  PrintingPageScope& operator=(const PrintingPageScope&) = delete;

 private:
  i32 before_;
};

// The message bar window, whose port is cached like the main window's
// (the main window is the one given to SetMainWindow).
void QDSetMessageBarWindow(HWND window);

// Makes the port current (none allowed); nothing when it already is. A
// window that has been destroyed or a DC that has been deleted makes a port
// without a DC, which draws nothing.
void QDSetPort(GrafPtr port);
// The current port.
void QDGetPort(GrafPtr* port);
// Begins painting a window and makes it current on the paint DC.
void QDBeginUpdate(HWND window, PAINTSTRUCT* paint);
// Ends the open paint and makes the given port current.
void QDEndUpdate(GrafPtr port, PAINTSTRUCT* paint);
// Releases the cached ports of the main window and the message bar (shut-down).
void QDDisposeCachedPorts();
// The current port record (its DC is null when no port is current).
PortRecord* QDCurrentPortRecord();
// The current port's DC, or null.
HDC QDCurrentDC();
// 1 when the value is a window and not a device context.
i32 IsWindowHandle(GrafPtr port);
// 1 when the value is a live device context of any kind (display, memory,
// printer, metafile).
i32 IsDeviceContextHandle(GrafPtr port);
