#include "render/text_metrics.h"

#include <windows.h>

#include "render/graphics_values.h"
#include "render/world_screen.h"
#include "toolbox/drawing_port.h"
#include "toolbox/port_fonts.h"
#include "toolbox/shell_hooks.h"

char SymbolFontName[32] = "";

namespace {
const intptr_t kOwnSymbolFont = -1;
const int32_t kSymbolSize = 18;
}  // namespace

void SetSymbolFont(void) {
    if (SymbolFontName[0]) QDTextFont((intptr_t)SymbolFontName);
    else QDTextFont(kOwnSymbolFont);
}

void SetSymbolFontMetrics(FontInfo* info, const char* faceName) {
    if (faceName && faceName[0]) QDTextFont((intptr_t)faceName);
    else QDTextFont(kOwnSymbolFont);
    QDTextFace(0);
    QDTextSize(kSymbolSize);
    if (IsPrinting) {
        PortRecord* port = QDCurrentPortRecord();
        double size = port ? port->textSize : kSymbolSize;
        info->ascent = (int16_t)(size * 0.6666666666666666);
        info->descent = (int16_t)(size * 0.2222222222222222);
        info->leading = (int16_t)(size * 0.4444444444444444);
    } else {
        info->ascent = 12;
        info->descent = 4;
        info->leading = 8;
    }
}

Rect SymbolRectAtPoint(char symbol, int16_t size, int16_t h, int16_t v, FontInfo* info, int16_t useSize,
                       const char* faceName) {
    Rect r;
    r.top = r.bottom = v;
    r.left = r.right = h;
    SetSymbolFontMetrics(info, faceName);
    int32_t dh, dv;
    if (useSize) {
        dh = dv = size / 2 + 3;
    } else {
        dh = QDCharWidth(symbol) / 2;
        dv = (info->ascent + info->leading + info->descent) / 2;
    }
    r.left = ClampCoordinate(r.left - dh);
    r.right = ClampCoordinate(r.right + dh);
    r.top = ClampCoordinate(r.top - dv);
    r.bottom = ClampCoordinate(r.bottom + dv);
    return r;
}

int32_t MeasureTextLines(const char* text, int16_t* lines) {
    int32_t widest = 0, width = 0;
    int16_t count = 1;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            ++count;
            width = 0;
            continue;
        }
        width += QDCharWidth(*p);
        if (width > widest) widest = width;
    }
    if (lines) *lines = count;
    return widest;
}

void GetFontMetrics(FontInfo* info) {
    TEXTMETRICA tm;
    HDC dc = QDCurrentDC();
    if (!dc || !GetTextMetricsA(dc, &tm)) {
        info->ascent = info->descent = info->widMax = info->leading = 0;
        return;
    }
    info->ascent = (int16_t)tm.tmAscent;
    info->descent = (int16_t)tm.tmDescent;
    info->widMax = (int16_t)tm.tmMaxCharWidth;
    info->leading = (int16_t)tm.tmExternalLeading;
}

void ComputeTextWRect(const char* text, ObjectGraphics graphics, WRect* r) {
    GrafPtr saved = 0;
    QDGetPort(&saved);
    HWND main = GetMainWindow();
    if (main) QDSetPort(main);
    QDTextSize(12);
    QDTextFont(graphics.v[kGraphicsFont]);
    QDTextFace(StyleCodeToFace(graphics.v[kGraphicsTextStyle]));
    int16_t lines = 1;
    int32_t width = MeasureTextLines(text, &lines) + 10;
    FontInfo info;
    GetFontMetrics(&info);
    int32_t height = (info.ascent + info.descent + info.leading) * lines + info.leading;
    QDTextFace(0);
    QDSetPort(saved);

    WPoint centre = WRectCenter(r->xMin, r->yMin, r->xMax, r->yMax);
    Point c = WorldToScreenPoint(centre.x, centre.y);
    Point topLeft, bottomRight;
    topLeft.h = ClampCoordinate(c.h - width / 2);
    topLeft.v = ClampCoordinate(c.v - height / 2);
    bottomRight.h = ClampCoordinate(topLeft.h + width);
    bottomRight.v = ClampCoordinate(topLeft.v + height);
    *r = ScreenToWorldRect(topLeft, bottomRight);
}
