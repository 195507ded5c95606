/*
 * Reads and writes the fields of one object record in place. Fixed-head fields other than the
 * length sit at constant offsets and go through the checked object accessors. The type part begins
 * after a prefix and a name of stored lengths, so the graphics, text and picture functions first
 * work out its start and the record's end, then check their field against that end. Order
 * therefore matters for a new record: length first, then version flags and type (graphics depend
 * on both) and name capacity, then the type part. Setting a colour also updates the graphics.
 */
#include "store/records/object_file.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/object_colour.h"
#include "store/records/object_field_io.h"
#include "store/records/store_messages.h"
#include "store/records/wrect_disk.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/files/safe_file_name.h"

namespace {

// Shared by all files and maps; while it is null, FSSetObjectRGB falls back to
// DefaultColourNumber.
ObjectColourNumberProc gColourNumberProc = nullptr;

// The stored colour number of the palette colour nearest the colour (the
// palette's index and the stored number differ for 12-15).
i16 DefaultColourNumber(u32 colorref) {
  // Only the low 24 bits are colour; the top byte must not disturb the nearest match.
  u32 rgb = colorref & 0xFFFFFF;
  return ColorIndexToNum(NearestPaletteColor(rgb));
}

// Works in place and keeps the length, so a length test made before the call still holds after it.
void ApostrophesForQuotes(char* s) {
  for (; *s; ++s)
    if (*s == '"') *s = '\'';
}

// Copies at most max characters of src (null = empty) into dst (max + 1 bytes).
void CopyCut(char* dst, const char* src, size_t max) {
  // strnlen stops at max, so a longer source is cut and dst[n] stays inside the max + 1 bytes.
  size_t n = src ? strnlen(src, max) : 0;
  memcpy(dst, src ? src : "", n);
  dst[n] = 0;
}

}  // namespace

// Returns the previous procedure so that a caller can put it back later.
ObjectColourNumberProc InstallObjectColourNumberProc(ObjectColourNumberProc proc) {
  ObjectColourNumberProc old = gColourNumberProc;
  gColourNumberProc = proc;
  return old;
}

i32 FSGetObjectLength(BufferedFile* f, i32 pos, i32* length) {
  // Read without the record check, because that check is itself built on this length; a damaged
  // value is passed on as it stands.
  return ReadFieldLong(f, pos + kObjectLengthOffset, length, "FSGetObjectLength()");
}

i32 FSSetObjectLength(BufferedFile* f, i32 pos, i32 length) {
  return WriteFieldLong(f, pos + kObjectLengthOffset, length, "FSSetObjectLength()");
}

i32 FSGetObjectKeys(BufferedFile* f, i32 pos, char* key1, char* key2, char* key3, u32* time) {
  const char* me = "FSGetObjectKeys()";
  uint8_t b[17];
  // Seventeen bytes from offset 4 span the keys at b, b + 4 and b + 8 and the time at b + 13. The
  // time is fetched again below through ReadObjectLong, which handles its byte order.
  i32 err = ReadObjectField(f, pos, kObjectKey1Offset, 17, b, me);
  if (err) return err;
  memcpy(key1, b, 4);
  key1[4] = 0;
  memcpy(key2, b + 4, 4);
  key2[4] = 0;
  memcpy(key3, b + 8, 5);
  key3[5] = 0;
  i32 t;
  err = ReadObjectLong(f, pos, kObjectTimeOffset, &t, me);
  if (err == 0) *time = (u32)t;
  return err;
}

i32 FSSetObjectKeys(BufferedFile* f, i32 pos, const char* key1, const char* key2, const char* key3, u32 time) {
  const char* me = "FSSetObjectKeys()";
  struct {
    const char* key;
    i32 offset, width;
  } keys[3] = {{key1, kObjectKey1Offset, 4}, {key2, kObjectKey2Offset, 4}, {key3, kObjectKey3Offset, 5}};
  for (const auto& k : keys) {
    if (!k.key) continue;
    // Zero filling pads a short key and wipes what the field held before: "AB" in a 4-byte key is
    // stored as 41 42 00 00. A key of full width has no terminator on disk, which is why
    // FSGetObjectKeys adds one.
    uint8_t b[5] = {};
    memcpy(b, k.key, strnlen(k.key, (size_t)k.width));
    i32 err = WriteObjectField(f, pos, k.offset, k.width, b, me);
    // Stops at the first failure; keys written before it stay changed and the time stays old.
    if (err) return err;
  }
  return WriteObjectLong(f, pos, kObjectTimeOffset, (i32)time, me);
}

i32 FSGetObjectVersionFlags(BufferedFile* f, i32 pos, i32* flags) {
  return ReadObjectLong(f, pos, kObjectVersionOffset, flags, "FSGetObjectVersionFlags()");
}

i32 FSSetObjectVersionFlags(BufferedFile* f, i32 pos, i32 flags) {
  return WriteObjectLong(f, pos, kObjectVersionOffset, flags, "FSSetObjectVersionFlags()");
}

i32 FSGetObjectType(BufferedFile* f, i32 pos, u8* type) {
  const char* me = "FSGetObjectType()";
  i32 flags;
  i32 err = ReadObjectLong(f, pos, kObjectVersionOffset, &flags, me);
  if (err) return err;
  // The flags are tested before the type byte is fetched, so functions that start from the type,
  // such as the graphics pair, refuse an unreadable record too.
  if (!(flags & kObjectVersionReadable)) {
    StopAlert(GetMessageString(kMsgObjectNotReadable, nullptr));
    return kFailed;
  }
  u8 b;
  err = ReadObjectField(f, pos, kObjectTypeOffset, 1, &b, me);
  // Bit 7 is not part of the type: a stored 0x85 gives type 5.
  if (err == 0) *type = b & 0x7F;
  return err;
}

i32 FSSetObjectType(BufferedFile* f, i32 pos, u8 type) {
  return WriteObjectField(f, pos, kObjectTypeOffset, 1, &type, "FSSetObjectType()");
}

i32 FSGetObjectReserved(BufferedFile*, i32, i32* value) {
  *value = 0;
  return noErr;
}

i32 FSSetObjectReserved(BufferedFile*, i32, i32) { return noErr; }

i32 FSGetObjectID(BufferedFile* f, i32 pos, ObjectID* id) {
  uint8_t b[kObjectIDSize];
  i32 err = ReadObjectField(f, pos, kObjectIDOffset, kObjectIDSize, b, "FSGetObjectID()");
  if (err == 0) ObjectIDFromDisk(b, id);
  return err;
}

i32 FSSetObjectID(BufferedFile* f, i32 pos, const ObjectID& id) {
  uint8_t b[kObjectIDSize];
  ObjectIDToDisk(id, b);
  return WriteObjectField(f, pos, kObjectIDOffset, kObjectIDSize, b, "FSSetObjectID()");
}

// The type is not looked at here. In an alias these bytes hold the target's ObjectID, so the
// result is a rectangle only for other objects.
i32 FSGetObjectWorldRect(BufferedFile* f, i32 pos, WRect* rect) {
  uint8_t b[kWRectDiskSize];
  i32 err = ReadObjectField(f, pos, kObjectRectOffset, kWRectDiskSize, b, "FSGetObjectWorldRect()");
  if (err == 0) WRectFromDisk(b, rect);
  return err;
}

i32 FSSetObjectWorldRect(BufferedFile* f, i32 pos, const WRect& rect) {
  uint8_t b[kWRectDiskSize];
  WRectToDisk(rect, b);
  return WriteObjectField(f, pos, kObjectRectOffset, kWRectDiskSize, b, "FSSetObjectWorldRect()");
}

i32 FSGetObjectDigitizationScale(BufferedFile* f, i32 pos, i32* scale) {
  return ReadObjectLong(f, pos, kObjectScaleOffset, scale, "FSGetObjectDigitizationScale()");
}

i32 FSSetObjectDigitizationScale(BufferedFile* f, i32 pos, i32 scale) {
  return WriteObjectLong(f, pos, kObjectScaleOffset, scale, "FSSetObjectDigitizationScale()");
}

i32 FSGetObjectCFCC(BufferedFile* f, i32 pos, u8 cfcc[4]) {
  return ReadObjectField(f, pos, kObjectCFCCOffset, 4, cfcc, "FSGetObjectCFCC()");
}

i32 FSSetObjectCFCC(BufferedFile* f, i32 pos, const u8 cfcc[4]) {
  return WriteObjectField(f, pos, kObjectCFCCOffset, 4, cfcc, "FSSetObjectCFCC()");
}

// Drops the fourth byte; text needs room for 4 characters.
char* CFCCToText(const u8 cfcc[4], char* text) {
  memcpy(text, cfcc, 3);
  text[3] = 0;
  return text;
}

i32 FSGetObjectPlace(BufferedFile* f, i32 pos, i32* place) {
  return ReadObjectLong(f, pos, kObjectPlaceOffset, place, "FSGetObjectPlace()");
}

i32 FSSetObjectPlace(BufferedFile* f, i32 pos, i32 place) {
  return WriteObjectLong(f, pos, kObjectPlaceOffset, place, "FSSetObjectPlace()");
}

// Splits the word that FSGetObjectPlace returns whole: 0x80000005 gives place 5 and flag 1. The
// shift is done unsigned so that the flag comes out as 1 and not -1.
i32 FSGetObjectPlace2(BufferedFile* f, i32 pos, i32* place, i32* flag) {
  i32 word;
  i32 err = ReadObjectLong(f, pos, kObjectPlaceOffset, &word, "FSGetObjectPlace2()");
  if (err) return err;
  *place = word & 0x7FFFFFFF;
  *flag = ((u32)word >> 31) & 1;
  return noErr;
}

// Uses the same word as the RGB functions, so writing it through one pair replaces what the other
// stored.
i32 FSGetObjectNoLongerStateCounty(BufferedFile* f, i32 pos, i32* word) {
  return ReadObjectLong(f, pos, kObjectColourOffset, word, "FSGetObjectNoLongerStateCounty()");
}

i32 FSSetObjectNoLongerStateCounty(BufferedFile* f, i32 pos, i32 word) {
  return WriteObjectLong(f, pos, kObjectColourOffset, word, "FSSetObjectNoLongerStateCounty()");
}

i32 FSGetObjectRGB(BufferedFile* f, i32 pos, u32* colorref, i32* inUse) {
  i32 word;
  i32 err = ReadObjectLong(f, pos, kObjectColourOffset, &word, "FSGetObjectRGB()");
  if (err) return err;
  *colorref = DecodeObjectRGB((u32)word, inUse);
  return noErr;
}

i32 FSSetObjectRGB(BufferedFile* f, i32 pos, u32 colorref) {
  u32 word = EncodeObjectRGB(colorref);
  // The graphics are read whole first, so that writing them back changes the colour number and
  // keeps the other values.
  ObjectGraphics g = {};
  i32 err = FSGetObjectGraphics(f, pos, &g);
  if (err) return err;
  g.v[kGraphicsColor] = gColourNumberProc ? gColourNumberProc(colorref) : DefaultColourNumber(colorref);
  err = FSSetObjectGraphics(f, pos, g);
  if (err) return err;
  // Written last: if the graphics cannot be read or written, the colour word keeps its old value.
  // A type without packed graphics still gets its colour word.
  return WriteObjectLong(f, pos, kObjectColourOffset, (i32)word, "FSSetObjectRGB()");
}

i32 FSClearObjectRGBInUse(BufferedFile* f, i32 pos) {
  const char* me = "FSClearObjectRGBInUse()";
  i32 word;
  // The in-use mark shares its word with the colour, so the word is read, changed and written
  // back.
  i32 err = ReadObjectLong(f, pos, kObjectColourOffset, &word, me);
  if (err) return err;
  return WriteObjectLong(f, pos, kObjectColourOffset, (i32)ClearColourWordInUse((u32)word), me);
}

i32 FSGetObjectAliasCount(BufferedFile* f, i32 pos, u8* count) {
  return ReadObjectField(f, pos, kObjectAliasCountOffset, 1, count, "FSGetObjectAliasCount()");
}

i32 FSSetObjectAliasCount(BufferedFile* f, i32 pos, u8 count) {
  return WriteObjectField(f, pos, kObjectAliasCountOffset, 1, &count, "FSSetObjectAliasCount()");
}

// Walks the two length bytes. With prefix length 2 at offset 67, the prefix fills 68-69, the name
// length is at 70, and a 5-byte name fills 71-75, so the type part starts at 69 + 2 + 5 = 76.
i32 FSGetObjectAfterNameOffset(BufferedFile* f, i32 pos, i32* after) {
  const char* me = "FSGetObjectAfterNameOffset()";
  u8 b;
  i32 err = ReadFieldByte(f, pos + kObjectPrefixLengthOffset, &b, me);
  if (err) return err;
  // Lengths are signed bytes: 0x80 and above turn negative and count as damage.
  i32 prefixLength = (i8)b;
  if (prefixLength < 0) return ReportDamagedObjectRecord();
  err = ReadFieldByte(f, pos + kObjectPrefixLengthOffset + 1 + prefixLength, &b, me);
  if (err) return err;
  i32 nameLength = (i8)b;
  if (nameLength < 0) return ReportDamagedObjectRecord();
  // The name field must end inside the record, or every type-part access
  // would read the next record's bytes.
  i32 length;
  err = ReadFieldLong(f, pos + kObjectLengthOffset, &length, me);
  if (err) return err;
  // Length + 4 is the whole record's size. The name may end exactly there, which leaves an empty
  // type part. The sum is made in 64 bits so that a huge damaged length cannot wrap.
  if (length < 0 || kObjectNameFieldBase + prefixLength + nameLength > (int64_t)length + 4)
    return ReportDamagedObjectRecord();
  *after = pos + kObjectNameFieldBase + prefixLength + nameLength;
  return noErr;
}

i32 GetObjectTypePartExtent(BufferedFile* f, i32 pos, i32* after, i32* end) {
  i32 err = FSGetObjectAfterNameOffset(f, pos, after);
  if (err) return err;
  // The name check compared offsets within the record; this step also refuses a record whose end
  // does not fit a file position.
  return ReadObjectRecordEnd(f, pos, end, "FSGetObjectAfterNameOffset()");
}

i32 FSGetObjectName(BufferedFile* f, i32 pos, char* prefix, char* name, i16* spare) {
  const char* me = "FSGetObjectName()";
  prefix[0] = 0;
  name[0] = 0;
  i32 end;
  // The end is read once and each part is tested against it before its bytes are read.
  i32 err = ReadObjectRecordEnd(f, pos, &end, me);
  if (err) return err;
  u8 b;
  err = ReadObjectField(f, pos, kObjectPrefixLengthOffset, 1, &b, me);
  if (err) return err;
  i32 prefixLength = (i8)b;
  if (prefixLength < 0) return ReportDamagedObjectRecord();
  // The name's length byte follows the prefix: both must lie inside the record.
  err = CheckFieldBeforeEnd(pos + kObjectPrefixLengthOffset + 1, prefixLength + 1, end);
  if (err) return err;
  if (prefixLength > 0) {
    err = ReadFieldBytes(f, pos + kObjectPrefixLengthOffset + 1, prefixLength, prefix, me);
    if (err) {
      prefix[0] = 0;
      return err;
    }
  }
  // Ends the prefix at its stored length, at most 127, which fits the 128-byte buffer. Zero
  // padding inside the field can end the string earlier.
  prefix[prefixLength] = 0;
  err = ReadFieldByte(f, pos + kObjectPrefixLengthOffset + 1 + prefixLength, &b, me);
  if (err) return err;
  i32 nameLength = (i8)b;
  if (nameLength < 0) {
    StopAlert("Error: length2 < 0");
    return kFailed;
  }
  err = CheckFieldBeforeEnd(pos + kObjectPrefixLengthOffset + 2 + prefixLength, nameLength, end);
  if (err) {
    prefix[0] = 0;
    return err;
  }
  if (nameLength > 0) {
    err = ReadFieldBytes(f, pos + kObjectPrefixLengthOffset + 2 + prefixLength, nameLength, name, me);
    if (err) {
      name[0] = 0;
      return err;
    }
  }
  name[nameLength] = 0;
  // Stored room minus the characters in use: an empty prefix part and a 20-byte name part holding
  // "Main" give 16.
  if (spare) *spare = (i16)(prefixLength + nameLength - (i32)strlen(prefix) - (i32)strlen(name));
  return noErr;
}

i32 FSSetObjectName(BufferedFile* f, i32 pos, const char* prefix, const char* name, i32 capacity) {
  const char* me = "FSSetObjectName()";
  if (capacity != 0) {
    // A capacity the signed length byte cannot hold would make the record unreadable.
    if (capacity < 0 || capacity > kMaxNameCapacity) {
      StopAlert(GetMessageString(kMsgNameTooLong, nullptr));
      return kFailed;
    }
    i32 end;
    i32 err = ReadObjectRecordEnd(f, pos, &end, me);
    // The 2 counts the two length bytes in front of the characters.
    if (!err) err = CheckFieldBeforeEnd(pos + kObjectPrefixLengthOffset, 2 + capacity, end);
    if (err) return err;
    // Gives the whole capacity to the name part and none to the prefix, which fixes the start of
    // the type part at 69 + capacity. The character bytes themselves are not written.
    u8 b[2] = {0, (u8)capacity};
    return WriteFieldBytes(f, pos + kObjectPrefixLengthOffset, 2, b, me);
  }
  char p[kMaxNameCapacity + 1], n[kMaxNameCapacity + 1];
  CopyCut(p, prefix, kMaxNameCapacity);
  CopyCut(n, name, kMaxNameCapacity);
  i32 after = 0;
  i32 err = FSGetObjectAfterNameOffset(f, pos, &after);
  if (err) return err;
  // The room is the sum of the two stored lengths. It is kept whatever the new text is, because
  // another sum would move the start of the type part.
  i32 fieldCapacity = after - pos - kObjectNameFieldBase;
  i32 lp = (i32)strlen(p), ln = (i32)strlen(n);
  if (lp + ln > fieldCapacity) {
    StopAlert(GetMessageString(kMsgNameTooLong, nullptr));
    return kFailed;
  }
  ApostrophesForQuotes(p);
  ApostrophesForQuotes(n);
  // Both lengths are read as signed bytes: in a field wider than 127 the
  // prefix part takes the room the name part cannot (zero bytes end it).
  i32 prefixPart = lp;
  // A field of 200 with a 3-character prefix would leave 197 for the name, so the prefix part
  // grows to 73 and the name part gets 127. A field of 20 with the same prefix simply splits into
  // 3 and 17.
  if (fieldCapacity - prefixPart > kMaxNameCapacity) prefixPart = fieldCapacity - kMaxNameCapacity;
  // Sized for the widest field, two parts of 127 and their length bytes. The zeros pad both parts
  // and erase the rest of a longer old name.
  u8 field[2 + 2 * kMaxNameCapacity] = {};
  field[0] = (u8)prefixPart;
  memcpy(field + 1, p, (size_t)lp);
  field[1 + prefixPart] = (u8)(fieldCapacity - prefixPart);
  memcpy(field + 2 + prefixPart, n, (size_t)ln);
  return WriteFieldBytes(f, pos + kObjectPrefixLengthOffset, 2 + fieldCapacity, field, me);
}

i32 FSGetObjectFullName(BufferedFile* f, i32 pos, char* text) {
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  text[0] = 0;
  i32 err = FSGetObjectName(f, pos, prefix, name, nullptr);
  if (err) return err;
  // Without a name the object counts as untitled, even when it has a prefix.
  if (name[0] == 0) {
    GetMessageString(kMsgUntitled, text);
  } else if (prefix[0] == 0) {
    strcpy(text, name);
  } else {
    // At most 127 + 1 + 127 characters and the terminator, exactly the 256 bytes of the caller's
    // buffer.
    strcpy(text, prefix);
    strcat(text, " ");
    strcat(text, name);
  }
  return noErr;
}

i32 FSGetObjectGraphics(BufferedFile* f, i32 pos, ObjectGraphics* g) {
  u8 type;
  i32 err = FSGetObjectType(f, pos, &type);
  if (err) return err;
  i32 after = 0, end = 0;
  err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (err) return err;
  // Zeros stand in for types that store no graphics: nothing is read for them and the unpacking
  // still gets defined bytes.
  u8 b[kMaxPackedGraphicsSize] = {};
  i32 n = PackedGraphicsSize(type);
  if (n > 0) {
    err = CheckFieldBeforeEnd(after, n, end);
    if (!err) err = ReadFieldBytes(f, after, n, b, "FSGetObjectGraphics()");
    if (err) return err;
  }
  UnpackObjectGraphics(type, b, g);
  return noErr;
}

i32 FSSetObjectGraphics(BufferedFile* f, i32 pos, const ObjectGraphics& g) {
  u8 type;
  i32 err = FSGetObjectType(f, pos, &type);
  if (err) return err;
  i32 after = 0, end = 0;
  err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (err) return err;
  u8 b[kMaxPackedGraphicsSize];
  // The type stored in the record decides the packed form and its size, so the type must be set
  // before the graphics.
  i32 n = PackObjectGraphics(type, g, b);
  if (n == 0) return noErr;
  err = CheckFieldBeforeEnd(after, n, end);
  if (err) return err;
  return WriteFieldBytes(f, after, n, b, "FSSetObjectGraphics()");
}

i32 FSGetObjectText(BufferedFile* f, i32 pos, char* text, i16* spare) {
  const char* me = "FSGetObjectText()";
  text[0] = 0;
  i32 after = 0, end = 0;
  i32 err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (err) return err;
  i16 capacity;
  // In a text object's type part the capacity is a short at byte 4 and the characters start at
  // byte 6.
  err = CheckFieldBeforeEnd(after + 4, 2, end);
  if (!err) err = ReadFieldShort(f, after + 4, &capacity, me);
  if (err) return err;
  if (capacity < 0) return ReportDamagedObjectRecord();
  // Reads at most 255 bytes so that the terminator fits the caller's 256-byte buffer; a stored
  // capacity of 300 is read only in part.
  i32 n = capacity < (i32)kMaxTextCapacity ? (i32)capacity : (i32)kMaxTextCapacity;
  err = CheckFieldBeforeEnd(after + 6, n, end);
  if (err) return err;
  if (n > 0) {
    err = ReadFieldBytes(f, after + 6, n, text, me);
    if (err) {
      text[0] = 0;
      return err;
    }
  }
  text[n] = 0;
  if (spare) *spare = (i16)(n - (i32)strlen(text));
  return noErr;
}

i32 FSSetObjectText(BufferedFile* f, i32 pos, char* text, i16 capacity) {
  const char* me = "FSSetObjectText()";
  i32 after = 0, end = 0;
  if (capacity != 0) {
    if (capacity < 0 || capacity > kMaxTextCapacity) {
      StopAlert(GetMessageString(kMsgTextTooLong, nullptr));
      return kFailed;
    }
    i32 err = GetObjectTypePartExtent(f, pos, &after, &end);
    // Covers the 2-byte capacity and the room it promises, so a capacity the record cannot hold is
    // never stored. This mode leaves the caller's text alone.
    if (!err) err = CheckFieldBeforeEnd(after + 4, 2 + capacity, end);
    if (err) return err;
    return WriteFieldShort(f, after + 4, capacity, me);
  }
  i32 err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (err) return err;
  i16 stored;
  err = CheckFieldBeforeEnd(after + 4, 2, end);
  if (!err) err = ReadFieldShort(f, after + 4, &stored, me);
  if (err) return err;
  // A capacity the record has no room for is damage, not a size to write.
  if (stored < 0 || stored > kMaxTextCapacity || (int64_t)after + 6 + stored > end) {
    text[0] = 0;
    return ReportDamagedObjectRecord();
  }
  // Too long a text is refused before anything changes: the caller's text stays intact here, while
  // the damage case above empties it.
  if ((i32)strlen(text) > stored) {
    StopAlert(GetMessageString(kMsgTextTooLong, nullptr));
    return kFailed;
  }
  ApostrophesForQuotes(text);
  // The full stored capacity is written, so zeros overwrite what is left of a longer old text.
  u8 field[kMaxTextCapacity] = {};
  memcpy(field, text, strlen(text));
  // Emptied only after the copy into field, and before the write, so the caller's text is gone
  // even if the write fails.
  text[0] = 0;
  if (stored == 0) return noErr;
  return WriteFieldBytes(f, after + 6, stored, field, me);
}

i32 FSGetObjectPICTFile(BufferedFile* f, i32 pos, char* name) {
  name[0] = 0;
  i32 after = 0, end = 0;
  i32 err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (!err) err = CheckFieldBeforeEnd(after + 1, kPictFileFieldSize, end);
  if (err) return err;
  char raw[kPictFileFieldSize + 1];
  err = ReadFieldBytes(f, after + 1, kPictFileFieldSize, raw, "FSGetObjectPICTFile()");
  if (err) return err;
  // The name comes from the file: it ends within its field and may name
  // nothing but a file of the map's own folder. Any name a file there may
  // have is kept as stored (a rewritten one would name no file); one that
  // could leave the folder is refused: the object then names no picture.
  raw[kPictFileFieldSize - 1] = 0;
  // A refused name is no error: the status is still noErr and name stays empty, so callers must
  // test for an empty name.
  if (IsBareFileName(raw)) strcpy(name, raw);
  return noErr;
}

i32 FSSetObjectPICTFile(BufferedFile* f, i32 pos, const char* name) {
  i32 after = 0, end = 0;
  i32 err = GetObjectTypePartExtent(f, pos, &after, &end);
  if (!err) err = CheckFieldBeforeEnd(after + 1, kPictFileFieldSize, end);
  if (err) return err;
  u8 field[kPictFileFieldSize] = {};
  // Copies at most 31 characters, so the last byte stays zero and ends the name. A null name
  // clears the field.
  if (name) memcpy(field, name, strnlen(name, kPictFileFieldSize - 1));
  return WriteFieldBytes(f, after + 1, kPictFileFieldSize, field, "FSSetObjectPICTFile()");
}
