/*
 * Keeps the current port's GDI font in step with the font number, size, face bits and angle in its
 * port record. Each setter returns early when its value is unchanged; otherwise it stores the
 * value and has the whole font rebuilt from the record. The symbol font's variant is a file-wide
 * flag, read at each rebuild. Text background mode goes straight to the DC.
 */
#include "toolbox/drawing/port_fonts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolbox/text/collation.h"
#include "toolbox/drawing/drawing_port.h"

const char kSymbolFontScreenFace[] = "ZAVIDAVU";
const char kSymbolFontPrintFace[] = "VELDRANP";

// Writable only in this file; other code reads it through the const reference below.
static i32 gUsePrintSymbolFont = 0;
const i32& UsePrintSymbolFont = gUsePrintSymbolFont;

const char* FontNumberToFaceName(intptr_t font) {
  // Values beyond 100 either way are addresses of face names. The port record keeps the address
  // and each rebuild reads it again, so the text must stay in place while the font is selected.
  if (font > 100 || font < -100) return reinterpret_cast<const char*>(font);
  switch (font) {
    case 1: return "System";
    case 2: return "MS Serif";
    case 3: return "MS Sans Serif";
    case 4: return "Courier New";
    case 20: return "Times New Roman";
    case 21: return "Arial";
    case 22: return "Courier New";
    case 23: return "Symbol";
    case -1: return UsePrintSymbolFont ? kSymbolFontPrintFace : kSymbolFontScreenFace;
    default: return "";
  }
}

void FillPortLogFont(intptr_t font, i32 textSize, i32 face, i32 angle, LOGFONTA* lf) {
  std::memset(lf, 0, sizeof *lf);
  lf->lfCharSet = DEFAULT_CHARSET;
  const char* name = FontNumberToFaceName(font);
  // The zeroed structure supplies the terminator when a name fills all the copied characters.
  std::strncpy(lf->lfFaceName, name ? name : "", LF_FACESIZE - 1);
  // Rounded to the nearest pixel: 11 points give 14.63, so 15. The minus sign asks GDI for
  // character height, not cell height; the sign of textSize is dropped.
  lf->lfHeight = -static_cast<LONG>(std::floor(std::abs(textSize) * 1.33 + 0.5));
  lf->lfWeight = (face & 1) ? FW_BOLD : FW_NORMAL;
  lf->lfItalic = (face & 2) ? TRUE : FALSE;
  lf->lfUnderline = (face & 4) ? TRUE : FALSE;
  // GDI counts in tenths of a degree: 90 becomes 900.
  lf->lfEscapement = angle * 10;
  lf->lfOrientation = angle * 10;
}

namespace {

void RemakePortFont() {
  PortRecord* p = QDCurrentPortRecord();
  LOGFONTA lf;
  FillPortLogFont(p->fontNumber, p->textSize, p->face, p->textAngle, &lf);
  SelectOwnPortObject(p, CreateFontIndirectA(&lf), &p->font);
}

i32 ScreenDotsPerInchY() {
  HDC screen = GetDC(nullptr);
  i32 dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

void QDTextMode(i32 mode) {
  PortRecord* p = QDCurrentPortRecord();
  if (mode == p->textMode) return;
  if (p->dc) SetBkMode(p->dc, mode == 13 ? OPAQUE : TRANSPARENT);
  p->textMode = mode;
}

void QDTextFont(intptr_t font) {
  PortRecord* p = QDCurrentPortRecord();
  if (font == 0 || font == p->fontNumber) return;
  p->fontNumber = font;
  RemakePortFont();
}

// Takes the first match. Several names lead to -1, so a name of either symbol variant gives the
// same number and the flag decides which face is used.
i16 QDGetFNum(const char* name, i16* number) {
  static const struct {
    const char* face;
    i16 number;
  } kFaces[] = {
      {"System", 1},
      {"Courier New", 4},
      {"MS Sans Serif", 3},
      {"MS Serif", 2},
      {"Times New Roman", 20},
      {"Symbol", 23},
      {"Modern", 21},
      {"VELDRAN", -1},
      {"VELDRAN Font", -1},
      {kSymbolFontScreenFace, -1},
      {kSymbolFontPrintFace, -1},
  };
  i16 found = 0;
  for (const auto& f : kFaces) {
    if (CompareCollated(name, f.face, -1, 0) == 0) {
      found = f.number;
      break;
    }
  }
  if (number) *number = found;
  return found;
}

// Leaves the current font alone: choosing -1 again while it is selected returns early in
// QDTextFont and rebuilds nothing.
void SetPrintFontMode(i32 flag) { gUsePrintSymbolFont = flag; }

void QDTextSize(i32 points) {
  PortRecord* p = QDCurrentPortRecord();
  if (IsPrinting && p->dc) {
    float ratio = static_cast<float>(GetDeviceCaps(p->dc, LOGPIXELSY)) / static_cast<float>(ScreenDotsPerInchY());
    // On a 600 dpi printer with a 96 dpi screen the ratio is 6.25, so 11 becomes 68, the fraction
    // dropped. The limit of 100 below applies to this scaled size.
    points = static_cast<i32>(static_cast<float>(points) * ratio);
  }
  if (points == p->textSize) return;
  if (points > 100) points = 100;
  if (points < -100) points = -100;
  p->textSize = points;
  RemakePortFont();
}

void QDTextSize11() { QDTextSize(11); }

void QDTextSize8() { QDTextSize(8); }

void QDTextFace(i32 face) {
  PortRecord* p = QDCurrentPortRecord();
  if (face == p->face) return;
  p->face = face;
  RemakePortFont();
}

// Angles are compared as given, so 0 and 360 count as different.
void QDTextAngle(i32 degrees) {
  PortRecord* p = QDCurrentPortRecord();
  if (degrees == p->textAngle) return;
  p->textAngle = degrees;
  RemakePortFont();
}
