// The distance, bearing and size texts that the map tools, the size
// dialogs and the drawing engine's distance display write, all in the
// current distance unit.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// "%.2f", or "%.0f" in feet, yards and metres.
void FormatDistanceNumber(char* out, double distance);
// The number with the local decimal separator, a blank, "sq " when square,
// and the unit name: "1.25 mi".
void FormatDistance(char* out, double distance, i32 square);
// "label = 1.25 mi".
void FormatNamedDistance(char* out, const char* label, double distance);
// Puts FormatNamedDistance into the hooks the shell installs for the view.
struct ViewShellHooks;
void InstallDistanceTexts(ViewShellHooks* hooks);

// Degrees clockwise from screen-up between two screen points (0-359),
// written as "%.0f" and the degree sign into out; returns the bearing.
double FormatBearing(Point from, Point to, char* out);

// "width = ..,   height = .." of a band (anchor at its top-left, mouse at
// its bottom-right); a centred band measures from its mirrored side.
void FormatBandSizeText(Rect band, i32 centred, char* out);
// The band size text shown as a temporary message.
void ShowBandSizeMessage(Rect band, i32 centred);
// "label = d (total = total + d)" and, when asked, the bearing.
void FormatSegmentLengthText(Point from, Point to, double total, const char* label, i32 withBearing, char* out);
void ShowSegmentLengthMessage(Point from, Point to, double total, const char* label, i32 withBearing);
// The great-circle ground length between two screen points of the view.
double ScreenDistance(Point a, Point b);
