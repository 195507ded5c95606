// The order of collection rows by their 4-byte name keys, and the sort of
// the whole collection by it. Each key has one sort value: an empty key
// sorts last; a special key (first byte 1-9) sorts by its kind's label
// (messages 25181-25189) and, among special keys of one label, by its
// number b0 + 256 b1 + 65536 b2; a text key by its 4 characters, collated.
// Rows are never rewritten, so the order is the same at every comparison.
#pragma once
#include "resources/message_numbers.h"
#include "store/tables/object_lists.h"

enum : i32 {
  kSpecialKeyLabelBase = 25180,
};

// -1, 0 or 1 as a sort takes them.
i32 CompareNameKeys(const CollectionEntry* a, const CollectionEntry* b);
// The same over bare 4-byte keys.
i32 CompareNameKeyBytes(const char* a, const char* b);
// The key's place in that order as one number: of two keys, the smaller
// number sorts first, and equal keys have equal numbers.
u64 NameKeySortValue(const char* key);
// Each Windows-1252 byte's rank among the collation table's distinct
// weights, 0 for weight 0 (where a collated comparison stops).
const u8* CollationRanks();
// The text a row's key is typed ahead with: its 4 bytes and a NUL.
void NameKeyText(const CollectionEntry& row, char out[5]);
// "untitled" (message 25190), loaded once.
const char* UntitledText();
// Clears flag 1 of every row and sorts the rows by key, stably (equal keys
// keep their order and form the runs the drawing sorts later).
void SortSearchCollection();
