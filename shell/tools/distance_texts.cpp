/*
 * Builds the texts for distances, bearings, band sizes and segment lengths, and sends some of them
 * to the message bar. Screen points become world points in ScreenDistance, and the resulting
 * lengths pass through FormatNamedDistance, FormatDistance and FormatDistanceNumber, each adding
 * to the text of the one below. Output buffers carry no size, so the caller must supply enough
 * room.
 */
#include "shell/tools/distance_texts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "render/display_settings.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "shell/message_bar.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

// An adapter whose float parameter fits the hook's signature.
void NamedDistanceHook(char* out, const char* label, float distance) { FormatNamedDistance(out, label, distance); }

}  // namespace

// Up to 64 bytes may be written, so out must hold at least that many.
void FormatDistanceNumber(char* out, double distance) {
  i16 unit = GetDistanceUnit();
  bool whole = unit == kUnitFeet || unit == kUnitYards || unit == kUnitMetres;
  std::snprintf(out, 64, whole ? "%.0f" : "%.2f", distance);
}

void FormatDistance(char* out, double distance, i32 square) {
  FormatDistanceNumber(out, distance);
  // Runs before the unit name is appended, so only the number passes through it.
  LocalizeDecimalPoints(out);
  std::strcat(out, " ");
  if (square) {
    char sq[256];
    std::strcat(out, GetMessageString(kMsgSquare, sq));
  }
  AppendUnitName(out, GetDistanceUnit());
}

void FormatNamedDistance(char* out, const char* label, double distance) {
  char number[128];
  FormatDistance(number, distance, 0);
  // The label is cut at 100 characters, which bounds the length of the result.
  std::sprintf(out, "%.100s = %s", label, number);
}

void InstallDistanceTexts(ViewShellHooks* hooks) { hooks->formatNamedDistance = &NamedDistanceHook; }

// atan2 counts anticlockwise from the right, so 360 - a + 90 turns it into clockwise from up:
// right gives a = 0 and 90, down gives a = 270 and 180. Fractions are dropped, not rounded, and
// two equal points give 90. The text is optional: out may be null.
double FormatBearing(Point from, Point to, char* out) {
  double dx = to.h - from.h;
  double dy = from.v - to.v;  // screen y grows downward
  double a = std::atan2(dy, dx) * 57.29577951307855;
  if (a < 0) a += 360;
  // The degree factor is a little short of 180 / pi: without the nudge a
  // bearing straight down would come out as 179.
  double bearing = std::fmod(std::floor(std::fmod(360 - a + 90, 360) + 1e-9), 360);
  if (out) std::sprintf(out, "%.0f\xB0", bearing);
  return bearing;
}

double ScreenDistance(Point a, Point b) {
  WPoint wa = ScreenToWorldPoint(a);
  WPoint wb = ScreenToWorldPoint(b);
  return GreatCircleDistance(wa.x, wa.y, wb.x, wb.y);
}

void FormatBandSizeText(Rect band, i32 centred, char* out) {
  i16 ha = band.left, va = band.top, hm = band.right, vm = band.bottom;
  // The anchor is the centre here, so the far side is mirrored through it: anchor 100 and mouse
  // 130 start the measurement at 70, giving 60 pixels.
  i16 haFrom = centred ? ClampCoordinate(2 * ha - hm) : ha;
  i16 vaFrom = centred ? ClampCoordinate(2 * va - vm) : va;
  double width = ScreenDistance(Point{va, haFrom}, Point{va, hm});
  double height = ScreenDistance(Point{vaFrom, ha}, Point{vm, ha});
  char label[256], part[256];
  FormatNamedDistance(out, GetMessageString(kMsgWidth, label), width);
  std::strcat(out, ",   ");
  FormatNamedDistance(part, GetMessageString(kMsgHeight, label), height);
  std::strcat(out, part);
}

void ShowBandSizeMessage(Rect band, i32 centred) {
  char text[512];
  FormatBandSizeText(band, centred, text);
  SetMessageText("NEXTMESSAGETEMP");
  SetMessageText(text);
}

// The total passed in must exclude this segment, as its length is added here: a total of 3 and a
// segment of 1.25 show 4.25.
void FormatSegmentLengthText(Point from, Point to, double total, const char* label, i32 withBearing, char* out) {
  double d = ScreenDistance(from, to);
  char part[256], totalLabel[256];
  FormatNamedDistance(out, label, d);
  std::strcat(out, " (");
  FormatNamedDistance(part, GetMessageString(kMsgTotal, totalLabel), total + d);
  std::strcat(out, part);
  std::strcat(out, ")");
  if (withBearing) {
    std::strcat(out, ",    ");
    FormatBearing(from, to, part);
    std::strcat(out, part);
  }
}

void ShowSegmentLengthMessage(Point from, Point to, double total, const char* label, i32 withBearing) {
  char text[512];
  FormatSegmentLengthText(from, to, total, label, withBearing, text);
  SetMessageText(text);
}
