// Complete objects: a new object from one parameter block (CreateObject),
// attributes written into an existing record (WriteObjectAttributes), and
// an existing object changed, copied to a larger record when it needs more
// room or another map (RewriteObject). Creating and copying the bare
// records is object_copy.h's.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct ObjectParams {
  i32 mapID;
  i32 layerID;
  i16 type;  // ObjectType
  const char* prefix;
  const char* name;
  const char* key1;  // the owner's user code (4 characters) or null
  const char* key2;  // not used: key 2 is always the current user's code
  const char* key3;  // the map code (5 characters) or null
  ObjectID id;
  ObjectGraphics graphics;
  i32 digitizationScale;
  const u8* cfcc;  // 4 bytes or null
  i32 place;
  i32 colourWord;
  WRect rect;
  const char* text;  // a TEXT's text or a PICTURE's file name; null for the others
  Handle points;     // WPoints with part-start bits; null for the other types
  i32* outPosition;
  i32 vertexBytes;  // room for the vertices; 0: 10 bytes a point (no attributes)
};

// Writes the given attributes (null: left as stored; prefix and name only
// together) into the object, stamps key 2 and the time, and keeps its
// summary record, bounds and aliases' places in step. 0 or the first failure.
i32 WriteObjectAttributes(i32 mapID, i32 layerID, i32 position, const char* prefix, const char* name, const char* key1,
                          const char* unusedKey, const char* key3, const ObjectGraphics* graphics, const u8* cfcc,
                          const i32* place, const i32* colourWord, const WRect* rect, i32 dx, i32 dy, const char* text,
                          Handle points);

// A complete new object; its position in *params.outPosition. A failure
// leaves no live object behind.
i32 CreateObject(ObjectParams params);

// Changes the object; when it needs a larger record or another map it is
// copied (with its aliases) and the old record deleted, the selection and
// collection following. *ref names the object afterwards.
i32 RewriteObject(ObjectRef* ref, i32 newMapID, i32 unused, const char* prefix, const char* name, const ObjectID* newID,
                  const char* key1, const char* unusedKey, const char* key3, const ObjectGraphics* graphics,
                  const u8* cfcc, const i32* place, const WRect* rect, i32 dx, i32 dy, const char* text, Handle points);
