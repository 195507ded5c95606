/*
 * Keeps the current port's font in step with its text settings. The setters for font, size, face
 * and angle store a changed value in the port record and call RemakePortFont, which builds one GDI
 * font from all four; an unchanged value costs nothing. Font numbers become face names in
 * FontNumberToFaceName, while QDGetFNum goes from name to number.
 */
#include "toolbox/port_fonts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolbox/collation.h"
#include "toolbox/drawing_port.h"

const char kSymbolFontScreenFace[] = "ZAVIDAVU";
const char kSymbolFontPrintFace[] = "VELDRANP";

int32_t UsePrintSymbolFont = 0;

const char* FontNumberToFaceName(intptr_t font) {
  // Values beyond 100 either way are pointers to a face name. The port keeps the pointer and reads
  // it again at each remake, so the string must outlive its use.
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

void FillPortLogFont(intptr_t font, int32_t textSize, int32_t face, int32_t angle, LOGFONTA* lf) {
  std::memset(lf, 0, sizeof *lf);
  lf->lfCharSet = DEFAULT_CHARSET;
  const char* name = FontNumberToFaceName(font);
  // At most LF_FACESIZE - 1 characters are copied; the last byte stays zero from the memset and
  // ends the name.
  std::strncpy(lf->lfFaceName, name ? name : "", LF_FACESIZE - 1);
  // A negative height asks for character height rather than cell height. Size 12 gives 15.96,
  // rounded to 16, so -16.
  lf->lfHeight = -static_cast<LONG>(std::floor(std::abs(textSize) * 1.33 + 0.5));
  lf->lfWeight = (face & 1) ? FW_BOLD : FW_NORMAL;
  lf->lfItalic = (face & 2) ? TRUE : FALSE;
  lf->lfUnderline = (face & 4) ? TRUE : FALSE;
  // GDI counts angles in tenths of a degree: 90 becomes 900.
  lf->lfEscapement = angle * 10;
  lf->lfOrientation = angle * 10;
}

namespace {

void RemakePortFont() {
  PortRecord* p = QDCurrentPortRecord();
  LOGFONTA lf;
  FillPortLogFont(p->fontNumber, p->textSize, p->face, p->textAngle, &lf);
  HFONT font = CreateFontIndirectA(&lf);
  // On failure the old font stays selected, though the port record already holds the new setting.
  if (!font) return;
  if (!p->dc) {
    DeleteObject(font);
    return;
  }
  // The new font is selected first, because a font still selected into a DC must not be deleted.
  SelectObject(p->dc, font);
  if (p->font) DeleteObject(p->font);
  p->font = font;
}

int32_t ScreenDotsPerInchY() {
  HDC screen = GetDC(nullptr);
  int32_t dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

void QDTextMode(int32_t mode) {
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

// Returns 0 for an unknown name, which QDTextFont ignores, so the font then stays as it was.
int16_t QDGetFNum(const char* name, int16_t* number) {
  static const struct {
    const char* face;
    int16_t number;
  } kFaces[] = {
      {"System", 1},    {"Courier New", 4},  {"MS Sans Serif", 3}, {"MS Serif", 2},
      {"Times New Roman", 20}, {"Symbol", 23}, {"Modern", 21},     {"VELDRAN", -1},
      {"VELDRAN Font", -1},    {kSymbolFontScreenFace, -1},        {kSymbolFontPrintFace, -1},
  };
  int16_t found = 0;
  for (const auto& f : kFaces) {
    if (CompareCollated(name, f.face, -1, 0) == 0) {
      found = f.number;
      break;
    }
  }
  if (number) *number = found;
  return found;
}

// Only sets the flag; a font already made keeps its face until the next remake.
void SetPrintFontMode(int32_t flag) { UsePrintSymbolFont = flag; }

void QDTextSize(int32_t points) {
  PortRecord* p = QDCurrentPortRecord();
  if (IsPrinting && p->dc) {
    float ratio = static_cast<float>(GetDeviceCaps(p->dc, LOGPIXELSY)) /
                  static_cast<float>(ScreenDotsPerInchY());
    // Scales from screen to printer resolution and cuts the fraction: 10 points at 300 dpi against
    // 96 give 31. The limit of 100 applies to the scaled size.
    points = static_cast<int32_t>(static_cast<float>(points) * ratio);
  }
  if (points == p->textSize) return;
  if (points > 100) points = 100;
  if (points < -100) points = -100;
  p->textSize = points;
  RemakePortFont();
}

void QDTextSize11() { QDTextSize(11); }

void QDTextSize8() { QDTextSize(8); }

void QDTextFace(int32_t face) {
  PortRecord* p = QDCurrentPortRecord();
  if (face == p->face) return;
  p->face = face;
  RemakePortFont();
}

void QDTextAngle(int32_t degrees) {
  PortRecord* p = QDCurrentPortRecord();
  if (degrees == p->textAngle) return;
  p->textAngle = degrees;
  RemakePortFont();
}
