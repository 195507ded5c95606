#include "store/records/object_id.h"

#include <cstdio>
#include <cstring>

#include "store/records/big_endian.h"
#include "toolbox/text/program_time.h"

namespace {

// Run state: the tick base is taken at the first ID of the run.
uint32_t gTickBase = 0;
uint32_t gCounter = 0;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one 8-character half the way "%lx" would: leading white space is
// skipped, reading stops at the first non-digit. Returns 0 when the half has
// no digit to start with (the caller's word is then left alone).
int ReadHexHalf(const char* half, uint32_t* out) {
  int i = 0;
  while (i < 8 && (half[i] == ' ' || half[i] == '\t' || half[i] == '\r' || half[i] == '\n' || half[i] == '\v' ||
                   half[i] == '\f'))
    ++i;
  if (i >= 8 || HexDigitValue(half[i]) < 0) return 0;
  uint32_t v = 0;
  for (; i < 8 && HexDigitValue(half[i]) >= 0; ++i) v = (v << 4) | (uint32_t)HexDigitValue(half[i]);
  *out = v;
  return 1;
}

}  // namespace

void NewObjectID(ObjectID* id) {
  if (gTickBase == 0) gTickBase = TickCount();
  gCounter += 1;
  id->word1 = (gTickBase << 16) + gCounter;
  uint32_t now = 0;
  GetDateTime(&now);
  id->word0 = now;
}

uint32_t ObjectIDCounter() { return gCounter; }
void SetObjectIDCounter(uint32_t counter) { gCounter = counter; }

char* ObjectIDToText(const ObjectID& id, char* text) {
  snprintf(text, kObjectIDTextSize, "%08lX%08lX", (unsigned long)id.word0, (unsigned long)id.word1);
  return text;
}

ObjectID* TextToObjectID(const char* text, ObjectID* id) {
  char word[30] = {};
  strncpy(word, text ? text : "", 29);
  char* blank = strchr(word, ' ');
  if (blank) *blank = 0;
  size_t len = strlen(word);

  // An ID word longer than 16 characters is read from its first 16.
  char digits[17] = {};
  size_t pad = len < 16 ? 16 - len : 0;
  memset(digits, '0', pad);
  memcpy(digits + pad, word, 16 - pad);

  uint32_t v;
  if (ReadHexHalf(digits + 8, &v)) id->word1 = v;
  if (ReadHexHalf(digits, &v)) id->word0 = v;
  return id;
}

int EqualObjectIDs(const ObjectID& a, const ObjectID& b) { return a.word0 == b.word0 && a.word1 == b.word1; }

ObjectRef* MakeObjectRef(ObjectRef* ref, int32_t mapID, int32_t layerID, int32_t position) {
  ref->mapID = mapID;
  ref->layerID = layerID;
  ref->position = position;
  return ref;
}

ObjectRef NoObjectRef() { return ObjectRef{-1, -1, -1}; }

int EqualObjectRefs(const ObjectRef& a, const ObjectRef& b) {
  return a.mapID == b.mapID && a.layerID == b.layerID && a.position == b.position;
}

void MakeNameKey(const char* name, uint8_t key[kNameKeySize]) {
  int i = 0;
  for (; i < kNameKeySize && name && name[i] != 0; ++i) key[i] = (uint8_t)name[i];
  for (; i < kNameKeySize; ++i) key[i] = 0;
}

void ObjectIDFromDisk(const uint8_t* in, ObjectID* id) {
  id->word0 = (uint32_t)GetBE32(in);
  id->word1 = (uint32_t)GetBE32(in + 4);
}

void ObjectIDToDisk(const ObjectID& id, uint8_t* out) {
  PutBE32(out, (int32_t)id.word0);
  PutBE32(out + 4, (int32_t)id.word1);
}
