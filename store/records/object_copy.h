// Creating objects and copying them to new records. A record never changes
// size: an object that needs more room (a longer name or text, more
// vertices), or that moves to another layer or map, is copied to a new
// record at the end of the object file and the old one is deleted by the
// caller. Every operation selects its files through the cache itself.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// Appends a zero-filled record of the type with the given capacities to the
// layer file's .OBJ (creating the layer file when the map has none of the
// layer) and its summary record to the .SUM, and counts it in the layer
// file. The record holds only its length, version flags 3, type, name field,
// ID, scale and the vertex count or text capacity. *outPosition is its position.
i32 CreateEmptyObject(i32 mapID, i32 layerID, u8 type, const ObjectID& id, i32 digitizationScale, i16 nameCapacity,
                      i16 textCapacity, i32 vertexCount, i32 vertexBytes, i32* outPosition);

// Copies the object into a new record of the destination layer file with
// the given capacities; a name or text longer than its capacity is
// emptied. Vertices are copied as stored (up to vertexBytes). The copy
// takes the source's rect with every derived bound; with warn, a rect
// outside the destination map's border gives the Extend Map warning. With
// withAliases and another layer file, the object's aliases move along.
i32 FSCopyObject(i32 srcMapID, i32 srcLayerID, i32 srcPosition, i32 dstMapID, i32 dstLayerID, i16 nameCapacity,
                 i16 textCapacity, i32 vertexCount, i32 vertexBytes, i32* outPosition, i32 warn, i32 withAliases);
// FSCopyObject with the aliases carried along.
i32 FSCopyObjectAndAliases(i32 srcMapID, i32 srcLayerID, i32 srcPosition, i32 dstMapID, i32 dstLayerID,
                           i16 nameCapacity, i16 textCapacity, i32 vertexCount, i32 vertexBytes, i32* outPosition,
                           i32 warn);
// FSCopyObject leaving the aliases where they are.
i32 FSCopyObjectWithoutAliases(i32 srcMapID, i32 srcLayerID, i32 srcPosition, i32 dstMapID, i32 dstLayerID,
                               i16 nameCapacity, i16 textCapacity, i32 vertexCount, i32 vertexBytes, i32* outPosition,
                               i32 warn);
