#include "toolbox/drawing/drawing_port.h"

#include <cstring>
#include <initializer_list>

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

// The cache that holds the current port: the same window on the same DC.
// The DC's value alone does not tell, since once a cached window has gone
// the system hands its DC to the next window that asks for one.
CachedPort* CacheOfCurrentPort() {
  for (CachedPort* cache : {&gMainCache, &gBarCache}) {
    if (cache->filled && cache->record.port == gPort.port && cache->record.dc == gPort.dc) return cache;
  }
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

// Deletes the port's own objects without selecting anything into its DC,
// which is no longer the port's to touch.
void DeleteOwnObjectsOnly(PortRecord* p) {
  for (HGDIOBJ own : {static_cast<HGDIOBJ>(p->brush), static_cast<HGDIOBJ>(p->pen), static_cast<HGDIOBJ>(p->font)}) {
    if (own) DeleteObject(own);
  }
  p->brush = nullptr;
  p->pen = nullptr;
  p->font = nullptr;
}

// Gives back what a port holds: its own objects, its clip region and a
// window's DC. A port whose window has been destroyed or whose DC has been
// deleted no longer owns that DC: a window's DC may already serve another
// window, and a dead handle's value may by now name another object, so
// nothing is selected into it or released.
void DisposePortRecord(PortRecord* p) {
  if (!p->dc) return;
  bool alive = p->window ? IsWindow(p->window) != 0 : IsDeviceContextHandle(p->dc) != 0;
  if (!alive) {
    DeleteOwnObjectsOnly(p);
  } else {
    DeleteOwnObjects(p);
    if (p->window && !(gUpdateOpen && p->dc == gUpdateDC) && !ReleaseDC(p->window, p->dc)) SysBeep(30);
  }
  if (p->clipRgn) DeleteObject(p->clipRgn);
  p->clipRgn = nullptr;
}

// Empties a cache and gives back the port it held.
void DropCached(CachedPort* cache) {
  PortRecord record = cache->record;
  cache->filled = false;
  std::memset(&cache->record, 0, sizeof cache->record);
  DisposePortRecord(&record);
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
  CachedPort* cache = nullptr;
  if (IsWindowHandle(target)) {
    HWND window = static_cast<HWND>(target);
    cache = CacheForWindow(target);
    // A cache filled for an earlier main window or message bar holds that
    // window's DC, not this one's.
    if (cache && cache->filled && cache->record.port != target) DropCached(cache);
    if (cache && cache->filled) {
      gPort = cache->record;
      return;
    }
    // A cached window keeps its DC past the paint, so it never takes the
    // paint DC, which dies with EndPaint.
    gPort.dc = (paintDC && !cache) ? paintDC : GetDC(window);
    gPort.window = window;
  } else if (paintDC) {
    gPort.dc = paintDC;
  } else if (IsDeviceContextHandle(target)) {
    gPort.dc = static_cast<HDC>(target);
  }
  // Anything else is a window that has been destroyed or a DC that has been
  // deleted. Its value may by now name another object, even one that the
  // system takes for a DC of another kind, so the port gets no DC at all.
  SetDefaultAttributes(&gPort);
  if (gPort.dc) {
    CreateInitialObjects(&gPort);
    SetBkMode(gPort.dc, TRANSPARENT);
    MoveToEx(gPort.dc, 0, 0, nullptr);
  }
  if (cache) {
    cache->record = gPort;
    cache->filled = true;
  }
}

// Releases the current port before every switch.
void ReleasePort() {
  CachedPort* cache = CacheOfCurrentPort();
  if (cache) {
    cache->record = gPort;
    // A cached window that has gone takes its cache with it.
    if (!IsWindow(gPort.window)) DropCached(cache);
  } else {
    DisposePortRecord(&gPort);
  }
  std::memset(&gPort, 0, sizeof gPort);
}

void ReleaseCached(CachedPort* cache) {
  if (!cache->filled) return;
  // The current port may be the cached one: its latest state goes back
  // into the cache before the cache is emptied.
  ReleasePort();
  if (cache->filled) DropCached(cache);
}

}  // namespace

void QDSetMessageBarWindow(HWND window) { gMessageBarWindow = window; }

i32 IsWindowHandle(GrafPtr port) {
  if (!port) return 0;
  // A device context is never a window, whatever its value.
  if (GetObjectType(static_cast<HGDIOBJ>(port)) != 0) return 0;
  return IsWindow(static_cast<HWND>(port)) != 0;
}

i32 IsDeviceContextHandle(GrafPtr port) {
  if (!port) return 0;
  switch (GetObjectType(static_cast<HGDIOBJ>(port))) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC: return 1;
    default: return 0;
  }
}

void QDSetPort(GrafPtr port) {
  // A current window that has gone since is set up again, without its DC.
  if (port == gPort.port && !(gPort.window && !IsWindow(gPort.window))) return;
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
