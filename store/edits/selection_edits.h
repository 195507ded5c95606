// The edits of the selection: graphic changes (Color, Line Style, Fill
// Pattern, Symbol), Polyline <-> Polygon, and moves to another layer or
// map. Each object is refused on its own; the others are still changed,
// one alert sums up the refusals, and UndoList records what Undo needs.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

enum : i16 {
  kEditColour = 150,       // value: colour number 1-16, 17 a custom colour
  kEditGraphics2 = 151,    // value: ObjectGraphics [2]
  kEditLineStyle = 152,    // value: line style 1-10
  kEditFill = 153,         // value: fill pattern 1-10
  kEditSymbol = 173,       // value: symbol number
  kEditLinePolygon = 200,  // value 212: POLYLINE <-> POLYGON
  kEditMoveToLayer = 231,  // value: target layer ID
  kEditMoveToMap = 232,    // value: target map ID
  kLineToPolygonValue = 212,
  kCustomColourValue = 17,  // kEditColour's value for the colour "Other..." picks
};

// The state of the selection edit under way, owned by selection_edits.cpp
// and set by ModifySelectedObjects: the command and value each object gets
// (SetEditCommand), the colour "Other..." picked, and the flags of the
// moves that found the ID taken and of the changes on a layer in graphics
// override, each alerted once after the walk.
extern const i16& EditCommand;
extern const i16& EditValue;
extern const COLORREF& CustomColour;
extern const i32& MoveIDClash;
extern const i32& GraphicsOverrideHit;

// The command and value that ModifyOneObject applies.
void SetEditCommand(i16 command, i16 value);

// Applies the command to every selected object; the walk's status (0 also
// when "Other..." was cancelled, with nothing changed).
i32 ModifySelectedObjects(i16 command, i16 value);
// One object of that walk, by EditCommand and EditValue.
i32 ModifyOneObject(i32 mapID, i32 layerID, i32 position);
