// Vertex records of POLYLINE and POLYGON objects: the stored SegRecord
// (x with the part-start bit, y, attribute mask, one i32 per set mask bit
// 0-14) and the in-memory AttributeRecord with all 16 attribute values.
#pragma once
#include <cstdint>

constexpr int kSegRecordBaseSize = 10;  // x, y, mask
constexpr int kFullSegRecordSize = 70;  // every value 0-14 present
constexpr int kAttributeCount = 16;
constexpr int kInvisibleAttribute = 15;  // mask bit only, no stored value
constexpr uint32_t kPartStartBit = 0x80000000u;

// Attribute numbers that carry a keyword in the interchange text.
enum {
  kAttrTLID = 0,
  kAttrCFCC = 1,
  kAttrVERS = 2,
  kAttrSAL = 5,
  kAttrSAR = 6,
  kAttrEAL = 7,
  kAttrEAR = 8,
  kAttrZCL = 9,
  kAttrZCR = 10,
  kAttrINVIS = 15,
};

struct AttributeRecord {
  int16_t partStart;  // 1 = this vertex starts a part
  int32_t x;          // bit 31 clear
  int32_t y;
  int16_t mask;
  int32_t values[kAttributeCount];  // 0 when absent; [15] is 1 when mask bit 15 is set
};

// The stored size of a vertex with this mask: 10 + 4 per set bit 0-14.
int32_t SegRecordSize(int16_t mask);

// x clamped to 1..359,999,999 and y to 1..179,999,999 the way every stored
// vertex is (a stored 0 would read back as a different point after offsets).
void ClampSegPoint(int32_t* x, int32_t* y);

// Reads one stored vertex of at most avail bytes into rec. Returns the bytes
// it takes, or -1 when the vertex would run past avail.
int32_t SegRecordFromDisk(const uint8_t* in, int32_t avail, AttributeRecord* rec);

// Writes rec as a full-form vertex (70 bytes, mask 0xFFFF when value 15 is
// set, else 0x7FFF), its point clamped.
void SegRecordToDisk(const AttributeRecord& rec, uint8_t* out);

// Writes rec in its short form: the attribute values of its mask only,
// its point clamped. Returns the bytes written (SegRecordSize of the mask).
int32_t SegRecordToDiskShort(const AttributeRecord& rec, uint8_t* out);
// One step of the full-form conversion. A vertex that does not start a part
// takes, for each attribute 0-14 its mask lacks, the last value seen on an
// earlier vertex; its own present values (zeros included) become the values
// seen. The invisible flag is the vertex's own and is never carried.
// Part-start vertices keep their values and change nothing.
void CarryAttributesForward(AttributeRecord* rec, int32_t carried[kAttributeCount]);
