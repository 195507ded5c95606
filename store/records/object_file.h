// The object file (.OBJ): ObjectRecords back to back from byte 0, each
// addressed by the position where it starts. Every field is read and
// written through these accessors; each positions the file, moves one field
// with byte-order conversion, reports its own failure once and returns the
// status. Callers pass the object file of the cache's front slot.
//
// Record layout (offsets from the record's start, numbers big-endian):
//   0 length (bytes after this field)   4 key 1 (owner)   8 key 2 (last writer)
//  12 key 3 (map code, 5 bytes)  17 modification time  21 version flags
//  25 type byte  26 ObjectID  34 WRect (an ALIAS: the target's ObjectID)
//  50 digitisation scale  54 CFCC  58 place  62 colour word  66 alias count
//  67 prefix length, prefix, name length, name   N: the type part
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "toolbox/files/buffered_file.h"

enum : i32 {
  kObjectLengthOffset = 0,
  kObjectKey1Offset = 4,
  kObjectKey2Offset = 8,
  kObjectKey3Offset = 12,
  kObjectTimeOffset = 17,
  kObjectVersionOffset = 21,
  kObjectTypeOffset = 25,
  kObjectIDOffset = 26,
  kObjectRectOffset = 34,
  kObjectScaleOffset = 50,
  kObjectCFCCOffset = 54,
  kObjectPlaceOffset = 58,
  kObjectColourOffset = 62,
  kObjectAliasCountOffset = 66,
  kObjectPrefixLengthOffset = 67,
  kObjectNameFieldBase = 69,  // N = pos + 69 + prefix length + name length

  kObjectVersionReadable = 1,
  kObjectVersionEditable = 2,
  kMaxNameCapacity = 127,  // prefix + name; the lengths are signed bytes
  kMaxTextCapacity = 255,
  kObjectNameBufferSize = 128,  // a prefix or name buffer
  kObjectFullNameSize = 256,    // prefix, blank, name
  kObjectTextBufferSize = 256,
  kPictFileFieldSize = 32,
};

// Fixed head.
i32 FSGetObjectLength(BufferedFile* f, i32 pos, i32* length);
i32 FSSetObjectLength(BufferedFile* f, i32 pos, i32 length);
// Keys 1 and 2 into 5-byte buffers, key 3 into 6 bytes, each terminated; the time.
i32 FSGetObjectKeys(BufferedFile* f, i32 pos, char* key1, char* key2, char* key3, u32* time);
// Writes each given key (null = keep; 4, 4 and 5 bytes) and always the time.
i32 FSSetObjectKeys(BufferedFile* f, i32 pos, const char* key1, const char* key2, const char* key3, u32 time);
i32 FSGetObjectVersionFlags(BufferedFile* f, i32 pos, i32* flags);
i32 FSSetObjectVersionFlags(BufferedFile* f, i32 pos, i32 flags);
// The ObjectType; a record without the readable bit gives the stop alert and -1.
i32 FSGetObjectType(BufferedFile* f, i32 pos, u8* type);
i32 FSSetObjectType(BufferedFile* f, i32 pos, u8 type);         // writes the byte unchanged
i32 FSGetObjectReserved(BufferedFile* f, i32 pos, i32* value);  // no longer stored: yields 0
i32 FSSetObjectReserved(BufferedFile* f, i32 pos, i32 value);   // writes nothing
i32 FSGetObjectID(BufferedFile* f, i32 pos, ObjectID* id);
i32 FSSetObjectID(BufferedFile* f, i32 pos, const ObjectID& id);
i32 FSGetObjectWorldRect(BufferedFile* f, i32 pos, WRect* rect);
i32 FSSetObjectWorldRect(BufferedFile* f, i32 pos, const WRect& rect);
i32 FSGetObjectDigitizationScale(BufferedFile* f, i32 pos, i32* scale);
i32 FSSetObjectDigitizationScale(BufferedFile* f, i32 pos, i32 scale);
i32 FSGetObjectCFCC(BufferedFile* f, i32 pos, u8 cfcc[4]);  // the 4 bytes unconverted
i32 FSSetObjectCFCC(BufferedFile* f, i32 pos, const u8 cfcc[4]);
char* CFCCToText(const u8 cfcc[4], char* text);  // 3 characters and a zero; returns text
i32 FSGetObjectPlace(BufferedFile* f, i32 pos, i32* place);
i32 FSSetObjectPlace(BufferedFile* f, i32 pos, i32 place);
i32 FSGetObjectPlace2(BufferedFile* f, i32 pos, i32* place, i32* flag);   // bits 0-30 and bit 31
i32 FSGetObjectNoLongerStateCounty(BufferedFile* f, i32 pos, i32* word);  // the raw colour word
i32 FSSetObjectNoLongerStateCounty(BufferedFile* f, i32 pos, i32 word);
i32 FSGetObjectRGB(BufferedFile* f, i32 pos, u32* colorref, i32* inUse);
// Gives the object a custom colour and the nearest palette colour number.
i32 FSSetObjectRGB(BufferedFile* f, i32 pos, u32 colorref);
i32 FSClearObjectRGBInUse(BufferedFile* f, i32 pos);  // keeps the colour and bit 24
i32 FSGetObjectAliasCount(BufferedFile* f, i32 pos, u8* count);
i32 FSSetObjectAliasCount(BufferedFile* f, i32 pos, u8 count);

// Name field and type part.
// N, the file position of the type part; a damaged name field is refused.
i32 FSGetObjectAfterNameOffset(BufferedFile* f, i32 pos, i32* after);
// N and the record's end (pos + 4 + length): every type-part field lies between them.
i32 GetObjectTypePartExtent(BufferedFile* f, i32 pos, i32* after, i32* end);
// Prefix and name into 128-byte buffers; spare = room left in the field (may be null).
i32 FSGetObjectName(BufferedFile* f, i32 pos, char* prefix, char* name, i16* spare);
// Writes prefix and name into the field; a non-zero capacity (1-127)
// initialises the field of a new record instead.
i32 FSSetObjectName(BufferedFile* f, i32 pos, const char* prefix, const char* name, i32 capacity);
// "prefix name", the name alone, or "untitled"; empty on failure (256 bytes).
i32 FSGetObjectFullName(BufferedFile* f, i32 pos, char* text);
i32 FSGetObjectGraphics(BufferedFile* f, i32 pos, ObjectGraphics* g);
i32 FSSetObjectGraphics(BufferedFile* f, i32 pos, const ObjectGraphics& g);
// A TEXT's text into 256 bytes; spare = bytes read - its length (may be null).
i32 FSGetObjectText(BufferedFile* f, i32 pos, char* text, i16* spare);
// Writes text (its '"' become apostrophes, then the caller's text is
// emptied), or with a non-zero capacity (1-255) sets the capacity.
i32 FSSetObjectText(BufferedFile* f, i32 pos, char* text, i16 capacity);
// The picture file name into 32 bytes: terminated within the field and
// made a bare file name (empty when nothing usable is left).
i32 FSGetObjectPICTFile(BufferedFile* f, i32 pos, char* name);
i32 FSSetObjectPICTFile(BufferedFile* f, i32 pos, const char* name);  // at most 31 characters

// The palette colour number FSSetObjectRGB gives for a colour. The drawing
// layer installs the palette's own rule; until then the nearest colour of
// the toolbox's table is used.
typedef i16 (*ObjectColourNumberProc)(u32 colorref);
ObjectColourNumberProc InstallObjectColourNumberProc(ObjectColourNumberProc proc);  // null restores the default
