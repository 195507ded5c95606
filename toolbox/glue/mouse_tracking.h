// The two mouse-tracking loops: dragging the gray outline of a region and
// the rubber-band rectangle or oval. Both poll the button and the cursor
// instead of waiting for messages; they read that state through one small
// seam, so that a scripted track can stand in for the mouse.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"

// Where the tracking loops (and Button, GetMouse) read the mouse and keys.
struct TrackInput {
  i32 (*button)(void* user);                // 1 while the primary button is down
  void (*getMouse)(Point* pt, void* user);  // cursor in current-port coordinates
  i32 (*shiftDown)(void* user);             // 1 while Shift is held
  i32 (*cmdDown)(void* user);               // 1 while Ctrl is held
  i32 (*cancel)(void* user);                // 1 when the user asks to abort
  void* user;
  // Optional (null: the system's): the secondary button, and a press or
  // Enter waiting in the queue (PollClickOrEnter).
  i32 (*secondaryButton)(void* user);
  i32 (*clickOrEnter)(void* user);
};

// Installs a source of mouse and key state; null puts back the system's.
void SetTrackInput(const TrackInput* input);
// The state as the installed source reports it.
i32 TrackInputButton();
void TrackInputGetMouse(Point* pt);
i32 TrackInputShiftDown();
i32 TrackInputCmdDown();
i32 TrackInputCancel();
i32 TrackInputSecondaryButton();
i32 TrackInputClickOrEnter();

typedef void (*DragGrayRgnProc)(Point pt);
// What follows a gray drag and what keeps it in.
struct GrayDrag {
  DragGrayRgnProc callback = nullptr;  // gets each new mouse point
  // With both given, the bounds (moved with the mouse) stay inside the limit.
  const Rect* bounds = nullptr;
  const Rect* limit = nullptr;
};
// Drags the region's gray outline (XOR, 2 pixels wide in pattern 3) while
// the button is down; returns the total move in dh, dv and leaves the
// region moved by it.
void DragGrayRgn(HRGN region, Point start, const GrayDrag& drag, i16* dh, i16* dv);

typedef void (*RubberBandProc)(Rect* r, i32 centred);
// How a rubber band looks and what the keys do while it is drawn.
struct RubberBand {
  RubberBandProc feedback = nullptr;  // called with each new band
  i32 dotted = 0;                     // a dotted pen instead of a solid one
  i32 centred = 0;                    // the band spreads around the anchor
  i32 ctrlTogglesCentring = 0;        // Ctrl swaps centred and from-the-corner
  i32 oval = 0;                       // an oval instead of a rectangle
  i32 ctrlTogglesShape = 0;           // Ctrl swaps oval and rectangle
  i32 abortable = 0;                  // the cancel key ends it with an empty rect
};
// Tracks a rubber-band rectangle or oval from the anchor while the button
// is down and returns the normalised rect (centred on the anchor when
// centring is in effect); an aborted track returns (0, 0, 0, 0).
Rect TrackRubberBand(Point anchor, const RubberBand& look);
// The shape TrackRubberBand draws for a band rect: normalised, and when
// centred spread around the anchor by its width and height.
Rect RubberBandShape(Point anchor, Rect band, i32 centred);
