/*
 * Composes the whole byte image of a new object's record, and its summary record, from one set of
 * fields. ComposeObjectRecord measures first (names, text, vertices), sizes a zeroed buffer to
 * fit, then writes at fixed offsets as far as the names and, past them, at offsets shifted by the
 * names' length. Measuring and writing are separate passes, so VertexBytes and TypePartSize must
 * agree with what PutVertices and the final switch write.
 */
#include "store/records/whole_object_record.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/object_file.h"
#include "store/records/store_messages.h"
#include "store/records/wrect_disk.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

i32 Length(const char* s) { return s ? (i32)strlen(s) : 0; }

// At most width bytes of the text; the rest of the field stays zero.
void PutText(uint8_t* field, const char* text, size_t width) {
  if (text) memcpy(field, text, strnlen(text, width));
}

// The text as every stored prefix, name and text holds it: a '"' would end
// the field in every exchange text, so it is stored as an apostrophe.
void PutQuotedText(uint8_t* field, const char* text, i32 n) {
  for (i32 i = 0; i < n; ++i) field[i] = text[i] == '"' ? (uint8_t)'\'' : (uint8_t)text[i];
}

// The bytes of the type part after its graphics, or -1 for a type no
// record is made for.
i64 TypePartSize(const WholeObjectFields& o, i32 textCapacity, i64 vertexBytes) {
  // The fixed part must match the offsets ComposeObjectRecord uses: the vertices and a text start
  // 6 bytes into the type part, after the vertex count at 2 or the text's room at 4.
  switch (o.type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPoint: return 2;
    case kObjectPolyline:
    case kObjectPolygon: return 6 + vertexBytes;
    case kObjectText: return 6 + textCapacity;
    case kObjectPicture: return 33;
    case kObjectAlias: return 0;
    default: return -1;
  }
}

// The sum is kept in 64 bits so that a huge vertex count reaches the caller's INT32_MAX check
// instead of wrapping to a small size.
i64 VertexBytes(const WholeObjectFields& o) {
  if (o.type != kObjectPolyline && o.type != kObjectPolygon) return 0;
  if (!o.withAttributes) return (i64)kSegRecordBaseSize * o.vertexCount;
  i64 bytes = 0;
  for (i32 i = 0; i < o.vertexCount; ++i) bytes += SegRecordSize(o.vertices[i].mask);
  return bytes;
}

// Writes without a bound of its own: the room at "at" is what VertexBytes counted, so both must
// take the same size for each vertex.
void PutVertices(const WholeObjectFields& o, uint8_t* at) {
  for (i32 i = 0; i < o.vertexCount; ++i) {
    AttributeRecord v = o.vertices[i];
    // The first vertex starts the first part whatever the text said.
    if (i == 0) v.partStart = 1;
    if (o.withAttributes) {
      at += SegRecordToDiskShort(v, at);
      continue;
    }
    // Bit 31 is cleared before clamping because on disk it carries the part flag, which is put
    // back in after the clamp.
    i32 x = v.x & 0x7FFFFFFF, y = v.y;
    ClampSegPoint(&x, &y);
    PutBE32(at, (i32)((u32)x | (v.partStart ? kPartStartBit : 0u)));
    PutBE32(at + 4, y);
    at += kSegRecordBaseSize;  // the mask stays 0
  }
}

}  // namespace

i32 ComposeObjectRecord(const WholeObjectFields& o, std::vector<uint8_t>* out) {
  const char* me = "ComposeObjectRecord()";
  const i32 prefixLength = Length(o.prefix), nameLength = Length(o.name);
  const i32 nameCapacity = prefixLength + nameLength;
  // The limit applies to prefix and name together, since they share one name field. Every refusal
  // in this function comes before *out is resized, so a failed call leaves it as it was.
  if (nameCapacity > kMaxNameCapacity) {
    StopAlert(GetMessageString(kMsgNameTooLong, nullptr));
    return kFailed;
  }
  const i32 textCapacity = o.type == kObjectText ? Length(o.text) : 0;
  if (textCapacity > kMaxTextCapacity) {
    StopAlert(GetMessageString(kMsgTextTooLong, nullptr));
    return kFailed;
  }
  if (o.vertexCount < 0 || (o.vertexCount > 0 && !o.vertices)) {
    ReportTechError(me, "VertexBytes()", kFailed);
    return kFailed;
  }
  const i64 vertexBytes = VertexBytes(o);
  const i64 part = TypePartSize(o, textCapacity, vertexBytes);
  // A type part of -1 makes the size -1, so an unknown type and a record too long for its i32
  // length word are refused by the same test.
  const i64 size = part < 0 ? -1 : kObjectNameFieldBase + nameCapacity + part;
  if (size < 0 || size > INT32_MAX) {
    ReportTechError(me, "TypePartSize()", kFailed);
    return kFailed;
  }
  // The zero fill matters: short keys, vertex masks and bytes that no case below writes keep this
  // 0.
  out->assign((size_t)size, 0);
  uint8_t* r = out->data();
  // The length word does not count its own 4 bytes: a record of 100 bytes stores 96.
  PutBE32(r + kObjectLengthOffset, (i32)size - 4);
  PutText(r + kObjectKey1Offset, o.key1, 4);
  PutText(r + kObjectKey2Offset, o.key2, 4);
  PutText(r + kObjectKey3Offset, o.key3, 5);
  PutBE32(r + kObjectTimeOffset, (i32)o.time);
  PutBE32(r + kObjectVersionOffset, kObjectVersionReadable | kObjectVersionEditable);
  r[kObjectTypeOffset] = o.type;
  ObjectIDToDisk(o.id, r + kObjectIDOffset);
  if (o.type == kObjectAlias) {
    ObjectIDToDisk(o.aliasTarget, r + kObjectRectOffset);
    ObjectIDToDisk(o.aliasTarget, r + kObjectRectOffset + kObjectIDSize);
  } else {
    WRectToDisk(o.rect, r + kObjectRectOffset);
  }
  PutBE32(r + kObjectScaleOffset, o.digitizationScale);
  memcpy(r + kObjectCFCCOffset, o.cfcc, 4);
  PutBE32(r + kObjectPlaceOffset, o.place);
  PutBE32(r + kObjectColourOffset, o.colourWord);
  r[kObjectAliasCountOffset] = o.aliasCount;
  uint8_t* field = r + kObjectPrefixLengthOffset;
  // Each length byte stands directly before its text. Prefix "N" and name "Main" give 1, N, 4, M,
  // a, i, n.
  field[0] = (uint8_t)prefixLength;
  PutQuotedText(field + 1, o.prefix, prefixLength);
  field[1 + prefixLength] = (uint8_t)nameLength;
  PutQuotedText(field + 2 + prefixLength, o.name, nameLength);
  uint8_t* n = r + kObjectNameFieldBase + nameCapacity;
  PackObjectGraphics(o.type, o.graphics, n);
  switch (o.type) {
    case kObjectPolyline:
    case kObjectPolygon:
      PutBE32(n + 2, o.vertexCount);
      PutVertices(o, n + 6);
      break;
    case kObjectText:
      PutBE16(n + 4, textCapacity);
      PutQuotedText(n + 6, o.text, textCapacity);
      break;
    // One byte less than the field is offered, so a file name that is too long is cut and still
    // ends in a zero.
    case kObjectPicture: PutText(n + 1, o.text, kPictFileFieldSize - 1); break;
    default: break;
  }
  return noErr;
}

SummaryRecord ComposeSummaryRecord(const WholeObjectFields& o, i32 position, const WRect& bounds) {
  SummaryRecord s = {};
  s.position = position;
  s.rect = o.type == kObjectAlias ? ZeroWRect : bounds;
  s.id = o.id;
  MakeNameKey(o.name, s.nameKey);
  return s;
}
