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

// The attributes a write gives an existing object; each one left null
// stays as stored.
struct ObjectAttributes {
  const char* prefix = nullptr;  // prefix and name are written only together
  const char* name = nullptr;
  const char* key1 = nullptr;  // the owner's user code (4 characters)
  const char* key3 = nullptr;  // the map code (5 characters)
  const ObjectGraphics* graphics = nullptr;
  const u8* cfcc = nullptr;  // 4 bytes
  const i32* place = nullptr;
  const i32* colourWord = nullptr;
  const WRect* rect = nullptr;  // new bounds; without them, a non-zero dx or dy moves the object
  i32 dx = 0;
  i32 dy = 0;
  const char* text = nullptr;  // a TEXT's text or a PICTURE's file name
  Handle points = nullptr;     // new vertices: WPoints with part-start bits
};

// Writes the given attributes into the object, stamps key 2 and the time,
// and keeps its summary record, bounds and aliases' places in step. 0 or
// the first failure.
i32 WriteObjectAttributes(i32 mapID, i32 layerID, i32 position, const ObjectAttributes& attributes);

// A complete new object; its position in *params.outPosition. A failure
// leaves no live object behind.
i32 CreateObject(ObjectParams params);

// Changes the object (newID, when given, and the attributes but its colour
// word); when it needs a larger record or another map it is copied (with
// its aliases) and the old record deleted, the selection and collection
// following. *ref names the object afterwards.
i32 RewriteObject(ObjectRef* ref, i32 newMapID, const ObjectID* newID, const ObjectAttributes& attributes);
