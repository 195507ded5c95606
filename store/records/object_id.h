// Object identity: the persistent 8-byte ObjectID with its 16-digit text
// form, the in-memory ObjectRef (map, layer, record position) and the
// 4-byte name key kept in summary records and collection rows.
#pragma once
#include <cstdint>

struct ObjectID {
  uint32_t word0;  // creation time in program seconds
  uint32_t word1;  // (tick base << 16) + the run's counter
};

struct ObjectRef {
  int32_t mapID;
  int32_t layerID;
  int32_t position;  // byte offset of the object's record in its .OBJ file
};

constexpr int kObjectIDSize = 8;
constexpr int kObjectIDTextSize = 17;  // 16 digits and a terminator
constexpr int kNameKeySize = 4;

// Makes a new ID from the program time and the run's tick base and counter.
void NewObjectID(ObjectID* id);
// The run's counter, read and put back only by tests that run one writer
// again and again as the same run would (the program never sets it).
uint32_t ObjectIDCounter();
void SetObjectIDCounter(uint32_t counter);

// Writes the 16 upper-case hex digits of id (word 0 first) into text (at
// least 17 bytes) and returns text.
char* ObjectIDToText(const ObjectID& id, char* text);

// Reads an ID from text: the first word up to a blank, left-padded with '0'
// to 16 digits; a half that does not start with a hex digit leaves that word
// of *id as it was. Returns id.
ObjectID* TextToObjectID(const char* text, ObjectID* id);

// 1 when both words are equal, else 0.
int EqualObjectIDs(const ObjectID& a, const ObjectID& b);

// Fills ref and returns it.
ObjectRef* MakeObjectRef(ObjectRef* ref, int32_t mapID, int32_t layerID, int32_t position);

// The ref (-1, -1, -1) that stands for no object.
ObjectRef NoObjectRef();

// 1 when all three values are equal, else 0.
int EqualObjectRefs(const ObjectRef& a, const ObjectRef& b);

// The name key of a name: its first four characters, zero-padded.
void MakeNameKey(const char* name, uint8_t key[kNameKeySize]);

// The stored 8 bytes (both words big-endian, word 0 first) to memory.
void ObjectIDFromDisk(const uint8_t* in, ObjectID* id);

// Memory to the stored 8 bytes.
void ObjectIDToDisk(const ObjectID& id, uint8_t* out);
