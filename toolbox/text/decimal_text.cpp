/*
 * Keeps one decimal separator for the whole program and swaps it with "." in number texts, in
 * place or on a copy for drawing. It also rounds doubles to whole numbers.
 */
#include "toolbox/text/decimal_text.h"

#include <cmath>
#include <cstring>

#include "toolbox/drawing/draw_text.h"

#include "toolbox/text/resource_strings.h"

namespace {
char gSeparator = '.';
}

void LoadDecimalSeparator() {
  char text[256] = {};
  GetIndString(text, kNumberTextList, kDecimalSeparatorIndex);
  gSeparator = text[0] ? text[0] : '.';
}

char GetDecimalSeparator() { return gSeparator; }

void SetDecimalSeparator(char separator) { gSeparator = separator ? separator : '.'; }

char* LocalizeDecimalPoints(char* text) {
  if (gSeparator == '.') return text;
  for (char* p = text; *p; ++p) {
    // A point with no digit after it is punctuation and stays: with a comma, "2.5 ft." becomes
    // "2,5 ft.".
    if (*p == '.' && p[1] >= '0' && p[1] <= '9') *p = gSeparator;
  }
  return text;
}

char* DelocalizeDecimalPoints(char* text) {
  if (gSeparator == '.') return text;
  for (char* p = text; *p; ++p) {
    if (*p == gSeparator) *p = '.';
  }
  return text;
}

void DrawNumberString(const char* text) {
  char copy[256];
  if (std::strlen(text) >= sizeof copy) {
    QDDrawString(text);
    return;
  }
  std::strcpy(copy, text);
  QDDrawString(LocalizeDecimalPoints(copy));
}

// Works on the absolute value and restores the sign, so -2.5 splits into 2 and 0.5 and gives -3.
double RoundToNearest(double value) {
  double whole;
  double fraction = std::modf(std::fabs(value), &whole);
  if (fraction >= 0.5) whole += 1;
  return value < 0 ? -whole : whole;
}
