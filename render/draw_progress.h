// Where a drawing stopped and what the message bar says about it: the draw
// stop point kept in the settings, the "[DRAW INCOMPLETE] " marker, and the
// progress text of the layer being drawn with its percentage.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// The stop point: (-1, -1, -1) none, (0, 0, 0) cancelled before the first object.
ObjectRef GetDrawStopPoint();
void SetDrawStopPoint(i32 mapID, i32 layerID, i32 position);
void ClearDrawStopPoint();
// 1 when the last drawing stopped early (position not -1).
i32 IsDrawIncomplete();
// 1 when the object is the stop point.
i32 IsDrawStopObject(i32 mapID, i32 layerID, i32 position);
// "[DRAW INCOMPLETE] " (message 25199) while a drawing is incomplete, else "".
const char* DrawIncompleteMarker();
// Shows the text in the message bar, which draws the marker in front of
// it (null repaints).
void ShowMapMessage(const char* text);

// The progress text of a layer file: message 25037 with the layer and map
// names taken as data (a '%' in a name prints as itself).
void MakeLayerProgressText(char* out, i32 outSize, const char* layerName, const char* mapName);
// The progress text with the percentage: "(N %)", or blanks for 0.
void FormatProgressPercent(const char* progress, i32 percent, char* out, i32 outSize);
// Shows the progress of done out of total (at most once a second) and
// copies the image to the window.
void ShowDrawingProgress(i32 total, i32 done);
