// The two mouse-tracking loops: dragging the gray outline of a region and
// the rubber-band rectangle or oval. Both poll the button and the cursor
// instead of waiting for messages; they read that state through one small
// seam, so that a scripted track can stand in for the mouse.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/qd_geometry.h"

// Where the tracking loops (and Button, GetMouse) read the mouse and keys.
struct TrackInput {
  int32_t (*button)(void* user);                // 1 while the primary button is down
  void (*getMouse)(Point* pt, void* user);      // cursor in current-port coordinates
  int32_t (*shiftDown)(void* user);             // 1 while Shift is held
  int32_t (*cmdDown)(void* user);               // 1 while Ctrl is held
  int32_t (*cancel)(void* user);                // 1 when the user asks to abort
  void* user;
};

// Installs a source of mouse and key state; null puts back the system's.
void SetTrackInput(const TrackInput* input);
// The state as the installed source reports it.
int32_t TrackInputButton();
void TrackInputGetMouse(Point* pt);
int32_t TrackInputShiftDown();
int32_t TrackInputCmdDown();
int32_t TrackInputCancel();

typedef void (*DragGrayRgnProc)(Point pt);
// Drags the region's gray outline (XOR, 2 pixels wide in pattern 3) while
// the button is down; returns the total move in dh, dv and leaves the
// region moved by it. With both bounds and limit, the bounds stay inside
// the limit. The callback, when given, gets each new mouse point.
void DragGrayRgn(HRGN region, Point start, DragGrayRgnProc callback, int16_t* dh, int16_t* dv,
                 const Rect* bounds, const Rect* limit);

typedef void (*RubberBandProc)(Rect* r, int32_t centred);
// Tracks a rubber-band rectangle or oval from the anchor while the button
// is down and returns the normalised rect (centred on the anchor when
// centring is in effect); an aborted track returns (0, 0, 0, 0).
Rect TrackRubberBand(Point anchor, RubberBandProc callback, int32_t dotted, int32_t centred,
                     int32_t ctrlTogglesCentring, int32_t oval, int32_t ctrlTogglesShape,
                     int32_t abortable);
// The shape TrackRubberBand draws for a band rect: normalised, and when
// centred spread around the anchor by its width and height.
Rect RubberBandShape(Point anchor, Rect band, int32_t centred);
