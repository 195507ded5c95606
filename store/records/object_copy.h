// Creating objects and copying them to new records. A record never changes
// size: an object that needs more room (a longer name or text, more
// vertices), or that moves to another layer or map, is copied to a new
// record at the end of the object file and the old one is deleted by the
// caller. Every operation selects its files through the cache itself.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// A new record: where it goes, what it is and the room it is made with.
struct NewObject {
  i32 mapID = 0;
  i32 layerID = 0;
  u8 type = 0;  // an ObjectType
  ObjectID id = {0, 0};
  i32 digitizationScale = 0;
  i16 nameCapacity = 0;  // bytes for prefix and name together
  i16 textCapacity = 0;  // a TEXT's text; ignored by the other types
  i32 vertexCount = 0;   // polylines and polygons only
  i32 vertexBytes = 0;   // room for the vertices, at least 10 bytes each
};

// Appends a zero-filled record of the type with the given capacities to the
// layer file's .OBJ (creating the layer file when the map has none of the
// layer) and its summary record to the .SUM, and counts it in the layer
// file. The record holds only its length, version flags 3, type, name field,
// ID, scale and the vertex count or text capacity. *outPosition is its position.
i32 CreateEmptyObject(const NewObject& object, i32* outPosition);

// An object to copy and the room of its new record. A name or text longer
// than its capacity is emptied; vertices are copied as stored, up to
// vertexBytes.
struct ObjectCopy {
  ObjectRef from = {0, 0, 0};
  i32 toMapID = 0;
  i32 toLayerID = 0;
  i16 nameCapacity = 0;
  i16 textCapacity = 0;
  i32 vertexCount = 0;
  i32 vertexBytes = 0;
  i32 warn = 0;  // a rect outside the destination map's border gives the Extend Map warning
};

// Copies the object into a new record of the destination layer file. The
// copy takes the source's rect with every derived bound. With withAliases
// and another layer file, the object's aliases move along. *outPosition is
// the copy's position.
i32 FSCopyObject(const ObjectCopy& copy, i32* outPosition, i32 withAliases);
// FSCopyObject with the aliases carried along.
i32 FSCopyObjectAndAliases(const ObjectCopy& copy, i32* outPosition);
// FSCopyObject leaving the aliases where they are.
i32 FSCopyObjectWithoutAliases(const ObjectCopy& copy, i32* outPosition);
