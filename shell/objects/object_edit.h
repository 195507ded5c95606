// The working copy of the object whose settings dialog is open: filled
// from the object's record (or the receiving layer's defaults for a new
// object), changed by the dialog and its sub-dialogs, and written only when
// the dialog ends with OK on an editable object. The dialog owns it and
// carries it as its data; its sub-dialogs are handed it.
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "store/records/object_file.h"
#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "store/tables/layer_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kObjectEditNameSize = 100,  // the dialog's name item holds at most 99 characters
  kObjectEditTextSize = 255,  // a text object's text: at most 254 characters
  kPlaceMoreFlag = (i32)0x80000000,
  kPlaceCodeMask = 0x7FFFFFFF,
};

// The values at opening, for the commit's change test and the undo record.
struct ObjectEditOpening {
  ObjectRef ref;
  char owner[5], location[6];
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  char fullName[kObjectFullNameSize];
  ObjectGraphics graphics;
  char cfcc[4];
  i32 place;
  u32 colourWord;
  char text[kObjectTextBufferSize];
  WRect rect;
  WPoint centre;
  i16 spareName, spareText;
};

struct ObjectEdit {
  ObjectRef ref;     // position -1 while the object is new
  i32 openingMapID;  // the map at opening
  u8 type;           // ObjectType
  i32 editable;
  i32 isNew;
  WRect rect;
  WPoint centre;
  Handle screenPoints;  // a new polyline's or polygon's points, or 0
  ObjectGraphics graphics;
  u32 colourWord;    // 0x03RRGGBB with bits 24 (held) and 25 (in use)
  u32 pickerColour;  // the same colour as a COLORREF
  u32 openingColourWord;
  char owner[5], modifier[5], location[6];
  u32 time;
  char fullName[kObjectFullNameSize];
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  i16 spareName;
  char cfcc[4];
  i32 place, openingPlace;
  char placeText[256];
  char text[kObjectTextBufferSize];
  i16 spareText;
  char pictureFile[kPictFileFieldSize];
  i32 vertexCount, vertexSpace;
  i16 dialogNumber;
  i32 openEditTextAtOnce;
  i32 positionChanged;
  ObjectEditOpening opening;
};

// The dialog template for a type and edit state (the view-only twin is one higher).
i16 ObjectDialogType(u8 type, i32 editable);
// A point's centre is its rect's corner; others' the middle, halves truncated.
WPoint ObjectCentre(u8 type, WRect rect);
// Fills the working copy from the stored object (an ALIAS stands for its
// live target, which is what gets opened). 0 or the read's status.
i32 ReadObjectEdit(ObjectEdit* e, ObjectRef ref, i32 forceEditable);
// Fills the working copy for a new object of the type over the screen rect: the
// layer and map that receive new objects, their defaults. 0, or -1 when
// no layer or map can take it (after the choosers' alerts).
i32 FillNewObjectEdit(ObjectEdit* e, i16 type, Rect screenRect, Handle screenPoints);
// A new object's graphics and colour from the layer's defaults.
void TakeLayerGraphics(ObjectEdit* e, const LayerRecord& layer);
// Keeps the present values as the opening ones.
void KeepObjectEditOpening(ObjectEdit* e);
// The working copy that the Object Settings dialog of this window carries
// (its controls reach it by their dialog); null for any other window.
ObjectEdit* ObjectEditOf(HWND dialog);
