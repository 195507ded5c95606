#include "toolbox/drawing/drawing_port.h"

#include <cstring>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

static i32 gIsPrinting = 0;
const i32& IsPrinting = gIsPrinting;

PrintingPageScope::PrintingPageScope() : before_(gIsPrinting) { gIsPrinting = 1; }
PrintingPageScope::~PrintingPageScope() { gIsPrinting = before_; }

namespace {

PortRecord gPort = {};
HWND gMessageBarWindow = nullptr;

// The one open QDBeginUpdate.
bool gUpdateOpen = false;
HWND gUpdateWindow = nullptr;
HDC gUpdateDC = nullptr;

struct CachedPort {
  bool filled;
  PortRecord record;
};
CachedPort gMainCache = {};
CachedPort gBarCache = {};

CachedPort* CacheForWindow(GrafPtr port) {
  if (!port) return nullptr;
  if (port == GetMainWindow()) return &gMainCache;
  if (port == gMessageBarWindow) return &gBarCache;
  return nullptr;
}

CachedPort* CacheForDC(HDC dc) {
  if (!dc) return nullptr;
  if (gMainCache.filled && gMainCache.record.dc == dc) return &gMainCache;
  if (gBarCache.filled && gBarCache.record.dc == dc) return &gBarCache;
  return nullptr;
}

void SetDefaultAttributes(PortRecord* p) {
  p->pattern = 1;
  p->penType = 1;
  p->penWidth = 1;
  p->fontNumber = 3;
  p->textSize = 12;
  p->face = 0;
  p->textMode = 9;
  p->textAngle = 0;
  p->foreColor = 0;
  p->clipRgn = nullptr;
  p->penV = 0;
  p->penH = 0;
}

// Selects the stock objects into the DC and deletes the port's own ones.
void DeleteOwnObjects(PortRecord* p) {
  HGDIOBJ oldBrush = SelectObject(p->dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(p->dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldFont = SelectObject(p->dc, GetStockObject(SYSTEM_FONT));
  struct {
    HGDIOBJ replaced;
    HGDIOBJ own;
  } objects[3] = {{oldBrush, p->brush}, {oldPen, p->pen}, {oldFont, p->font}};
  for (auto& o : objects) {
    if (o.own && o.replaced != o.own) {
      // Someone selected an object of their own and left it: a misused port.
      SysBeep(30);
      DeleteObject(o.own);
    } else if (o.own) {
      DeleteObject(o.own);
    }
  }
  p->brush = nullptr;
  p->pen = nullptr;
  p->font = nullptr;
}

// Gives the port its initial brush, pen and font; on any failure the port
// has no own objects and draws with the DC's stock ones.
void CreateInitialObjects(PortRecord* p) {
  static const WORD kZeroPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  HBRUSH brush = nullptr;
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, kZeroPattern);
  if (bits) {
    brush = CreatePatternBrush(bits);
    DeleteObject(bits);
  }
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  LOGFONTA lf = {};
  lf.lfHeight = 12;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "MS Sans Serif");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ b = brush ? SelectObject(p->dc, brush) : nullptr;
  HGDIOBJ q = pen ? SelectObject(p->dc, pen) : nullptr;
  HGDIOBJ f = font ? SelectObject(p->dc, font) : nullptr;
  if (!brush || !pen || !font || !b || !q || !f) {
    SysBeep(30);
    SelectObject(p->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(p->dc, GetStockObject(BLACK_PEN));
    SelectObject(p->dc, GetStockObject(SYSTEM_FONT));
    if (brush) DeleteObject(brush);
    if (pen) DeleteObject(pen);
    if (font) DeleteObject(font);
    brush = nullptr;
    pen = nullptr;
    font = nullptr;
  }
  p->brush = brush;
  p->pen = pen;
  p->font = font;
}

// Sets up the port stored in gPort.port; paintDC is the DC of an update
// being begun, else null.
void SetUpPort(HDC paintDC) {
  GrafPtr target = gPort.port;
  // A switch of port must never leave the clip cache describing another DC.
  QDResetClipCache();
  if (IsWindowHandle(target)) {
    CachedPort* cache = CacheForWindow(target);
    if (cache && cache->filled) {
      gPort = cache->record;
      return;
    }
    // A cached window keeps its DC past the paint, so it never takes the
    // paint DC, which dies with EndPaint.
    gPort.dc = (paintDC && !cache) ? paintDC : GetDC(static_cast<HWND>(target));
  } else {
    gPort.dc = paintDC ? paintDC : static_cast<HDC>(target);
  }
  SetDefaultAttributes(&gPort);
  if (gPort.dc) {
    CreateInitialObjects(&gPort);
    SetBkMode(gPort.dc, TRANSPARENT);
    MoveToEx(gPort.dc, 0, 0, nullptr);
  }
  CachedPort* cache = CacheForWindow(target);
  if (cache && IsWindowHandle(target)) {
    cache->record = gPort;
    cache->filled = true;
  }
}

// Releases the current port before every switch.
void ReleasePort() {
  CachedPort* cache = CacheForDC(gPort.dc);
  if (cache) {
    cache->record = gPort;
  } else if (gPort.dc) {
    DeleteOwnObjects(&gPort);
    if (gPort.clipRgn) DeleteObject(gPort.clipRgn);
    gPort.clipRgn = nullptr;
    if (!(gUpdateOpen && gPort.dc == gUpdateDC) && IsWindowHandle(gPort.port)) {
      if (!ReleaseDC(static_cast<HWND>(gPort.port), gPort.dc)) SysBeep(30);
    }
  }
  std::memset(&gPort, 0, sizeof gPort);
}

void ReleaseCached(CachedPort* cache) {
  if (!cache->filled) return;
  ReleasePort();
  gPort = cache->record;
  cache->filled = false;  // so that releasing deletes its objects and DC
  ReleasePort();
}

}  // namespace

void QDSetMessageBarWindow(HWND window) { gMessageBarWindow = window; }

i32 IsWindowHandle(GrafPtr port) {
  if (!port) return 0;
  // A device context is never a window, whatever its value.
  if (GetObjectType(static_cast<HGDIOBJ>(port)) != 0) return 0;
  return IsWindow(static_cast<HWND>(port)) != 0;
}

void QDSetPort(GrafPtr port) {
  if (port == gPort.port) return;
  ReleasePort();
  gPort.port = port;
  if (port) SetUpPort(nullptr);
}

void QDGetPort(GrafPtr* port) { *port = gPort.port; }

void QDBeginUpdate(HWND window, PAINTSTRUCT* paint) {
  if (gUpdateOpen) SysBeep(30);
  ReleasePort();
  HDC dc = BeginPaint(window, paint);
  gUpdateOpen = true;
  gUpdateWindow = window;
  gUpdateDC = dc;
  gPort.port = window;
  SetUpPort(dc);
}

void QDEndUpdate(GrafPtr port, PAINTSTRUCT* paint) {
  ReleasePort();
  if (!gUpdateOpen) {
    SysBeep(30);
  } else {
    EndPaint(gUpdateWindow, paint);
    gUpdateOpen = false;
    gUpdateWindow = nullptr;
    gUpdateDC = nullptr;
  }
  gPort.port = port;
  if (port) SetUpPort(nullptr);
}

void QDDisposeCachedPorts() {
  ReleaseCached(&gMainCache);
  ReleaseCached(&gBarCache);
}

PortRecord* QDCurrentPortRecord() { return &gPort; }

HDC QDCurrentDC() { return gPort.dc; }
