// A new object's whole record, composed in memory from every value it is
// to hold, for a writer that has them all at once (an import): the record
// reaches the .OBJ in one write instead of a zero-filled record rewritten
// field by field. The bytes are those a creation followed by a write of
// each attribute leaves.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "store/records/seg_record.h"
#include "store/records/summary_record.h"

struct WholeObjectFields {
  u8 type = 0;  // an ObjectType
  // Keys 1 and 2 take at most 4 characters, key 3 at most 5; null or
  // shorter ones leave zero bytes.
  const char* key1 = nullptr;
  const char* key2 = nullptr;
  const char* key3 = nullptr;
  u32 time = 0;
  ObjectID id = {0, 0};
  WRect rect = {0, 0, 0, 0};      // what the record stores as its bounds
  ObjectID aliasTarget = {0, 0};  // an ALIAS's target, stored over the rect's first 8 bytes and again
  i32 digitizationScale = 0;
  u8 cfcc[4] = {0, 0, 0, 0};
  i32 place = 0;
  i32 colourWord = 0;
  u8 aliasCount = 0;
  const char* prefix = "";  // the name field's room is the two lengths together
  const char* name = "";
  ObjectGraphics graphics = {};
  const char* text = nullptr;  // a TEXT's text (its room is its length) or a PICTURE's file name
  const AttributeRecord* vertices = nullptr;  // a POLYLINE's or POLYGON's
  i32 vertexCount = 0;
  // With attributes each vertex is stored in its short form with the
  // values of its mask; without, as its point with an empty mask.
  i32 withAttributes = 0;
};

// The record's bytes into *out (resized to the record). 0, or kFailed after
// the alert of a name longer than 127 characters or a text longer than 255
// (the stored lengths are signed bytes and a 255-byte field), or the
// report of a type no record is made for.
i32 ComposeObjectRecord(const WholeObjectFields& fields, std::vector<uint8_t>* out);

// The summary record of the object at position: its bounds (ZeroWRect
// for an ALIAS), its ID and its name's key.
SummaryRecord ComposeSummaryRecord(const WholeObjectFields& fields, i32 position, const WRect& bounds);
