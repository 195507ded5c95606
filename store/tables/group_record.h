// The group table's row and its 100-byte stored form in GROUPS.VDN.
#pragma once
#include <cstdint>

struct GroupRecord {
  char name[32];  // at most 31 characters each
  char firstLayer[32];
  char lastLayer[32];
  int32_t collapsed;  // 0 or 1
};

constexpr int kGroupRecordSize = 100;

// The stored 100 bytes to memory; any non-zero stored flag reads as 1.
void GroupRecordFromDisk(const uint8_t* in, GroupRecord* rec);

// Memory to the stored 100 bytes; the flag is written as it is.
void GroupRecordToDisk(const GroupRecord& rec, uint8_t* out);
