// Vertex edits inside one object record: attribute change, insertion and
// deletion, which rewrite vertices in place and shift them by whole 70-byte
// steps and so need the object in full form, and the conversion of an
// object's vertices to full form. The operations on an ObjectRef that
// select the file and copy a too-small object build on these.
#pragma once
#include "store/records/seg_record.h"
#include "toolbox/files/buffered_file.h"

// *ready = 1 when every vertex takes 70 bytes and the record has room for
// extra more; 0 when the object must be copied first.
i32 IsObjectInFullForm(BufferedFile* f, i32 pos, i32 extra, i32* ready);

// Writes the vertices of the record at fromPos into the record at toPos in
// full form, filling each missing attribute forward from earlier vertices,
// and gives the new record the same count. The new record must have room
// for 70 bytes per vertex.
i32 CopyVerticesToFullForm(BufferedFile* f, i32 fromPos, i32 toPos);

// Replaces the 16 values of vertex index (of an object in full form) by
// rec's; the replaced vertex goes to *previous.
i32 SetObjectSegAttributesInRecord(BufferedFile* f, i32 pos, i32 index, const AttributeRecord& rec,
                                   AttributeRecord* previous);

// Inserts the vertex (x, y) before vertex index (with attrs, index = count
// appends) of an object in full form with room for one more. Its values come from attrs, or from the vertex it
// goes before when attrs is null. Inserted first, it takes over the first
// vertex's part start, so the object still begins with one.
i32 InsertObjectSegInRecord(BufferedFile* f, i32 pos, i32 index, i32 x, i32 y, const AttributeRecord* attrs);

// Deletes vertex index of an object in full form and passes it back;
// refuses the minimum point count and a part's first vertex.
i32 DeleteObjectSegInRecord(BufferedFile* f, i32 pos, i32 index, AttributeRecord* removed);
