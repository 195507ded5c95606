// The summary file's 32-byte index entry of one object.
#pragma once
#include <cstdint>

#include "geometry/world_coords.h"
#include "store/records/object_id.h"

struct SummaryRecord {
  int32_t position;  // in the .OBJ; its complement (negative) when deleted
  WRect rect;        // ZeroWRect for an ALIAS and a just-created object
  ObjectID id;
  uint8_t nameKey[kNameKeySize];
};

constexpr int kSummaryRecordSize = 32;

// The stored 32 bytes to memory; the name key is copied as text (up to its
// first zero byte, zero-padded).
void SummaryRecordFromDisk(const uint8_t* in, SummaryRecord* rec);

// Memory to the stored 32 bytes.
void SummaryRecordToDisk(const SummaryRecord& rec, uint8_t* out);

// 1 when the record marks its object deleted (a complemented position).
int IsSummaryRecordDeleted(const SummaryRecord& rec);

// The object's position whether or not it is deleted.
int32_t SummaryRecordPosition(const SummaryRecord& rec);
