// The undo area of the settings block: one layout for every undo kind that
// keeps a single object's state (reshapes and vertex moves, vertex inserts
// and deletions, Object Settings changes, new objects, segment attributes).
// Each kind uses only its own fields; the block is saved raw with the rest
// of the settings but means nothing once the undo kind is reset at load.
#pragma once
#include <cstddef>

#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

constexpr i32 kUndoRecordSize = 475;

#pragma pack(push, 1)
struct UndoRecord {
  ObjectRef ref;            //   0 the object as it is now
  ObjectRef previousRef;    //  12 where it was before a settings change re-created it
  u8 type;                  //  24 ObjectType
  char key1[5];             //  25 each NUL-terminated
  char key2[5];             //  30
  char key3[6];             //  35
  WRect rect;               //  41
  i32 dx, dy;               //  57 the offset a settings change applied
  char cfcc[4];             //  65 3 characters and a NUL
  i32 place;                //  69
  i32 colourWord;           //  73
  char prefix[10];          //  77
  char name[100];           //  87
  ObjectGraphics graphics;  // 187
  char text[256];           // 203
  i32 vertexCursor;         // 459 for CFCC "V00": the colour word
  i32 secondCursor;         // 463 -1 none
  i32 x, y;                 // 467
};
#pragma pack(pop)

static_assert(sizeof(ObjectRef) == 12, "an object reference is 12 bytes");
static_assert(sizeof(ObjectGraphics) == 16, "graphics are 8 words");
static_assert(sizeof(UndoRecord) == kUndoRecordSize, "the undo area is 475 bytes");
static_assert(offsetof(UndoRecord, type) == 24 && offsetof(UndoRecord, rect) == 41 &&
                  offsetof(UndoRecord, place) == 69 && offsetof(UndoRecord, colourWord) == 73 &&
                  offsetof(UndoRecord, graphics) == 187 && offsetof(UndoRecord, text) == 203 &&
                  offsetof(UndoRecord, x) == 467,
              "undo record layout");
