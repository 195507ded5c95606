// What name searches learn from a layer file, kept for the next search:
// every summary record's position, key and alias-row mark, read in large
// blocks, and each object's alias count, prefix and name once a search has
// read them. A layer file's entry is trusted only while the store says the
// file has not changed since (LayerFileChangedSince); otherwise it is read
// again. Reads the search would report go through the uncached walk, so
// the alerts and results are those of the plain walk.
#pragma once
#include <string>
#include <vector>

#include "store/tables/layer_file_stamp.h"

struct CachedNameRecord {
  i32 position;    // below 0: deleted
  char key[4];     // as stored; an empty key is replaced by the untitled key
  u32 keyRanks;    // collation ranks of the 4 key characters, for the pre-filter
  u8 zeroRect;     // the summary rectangle equals ZeroWRect
  u8 aliasesRead;  // 1 when aliases holds the object's alias count
  u8 aliases;
  u8 nameRead;     // 1 when the prefix and name are in the pool at nameAt
  i32 nameAt;
  i32 hayAt;   // the upper-cased full text that "contains" looks in, or -1
  i32 fullAt;  // the full text and the name that "starts with" compares, or -1
  // Set with fullAt: the compared name starts with the 4 key characters
  // (both ending together when the key is shorter), so a text of at most 4
  // characters that passes the key test passes the name test too.
  u8 keyStartsName;
};

struct CachedLayerFile {
  i32 mapID = 0, layerID = 0;
  LayerFileStamp stamp;
  std::vector<CachedNameRecord> records;
  std::string pool;  // prefix NUL name NUL, per record read
  i32 unread = 0;    // live records whose name is not read yet
  i32 live = 0;      // records that are not deleted
  // The live records by their key ranks, first character most significant
  // (ties in file order), made by the first prefix search that needs them.
  std::vector<u32> byKey, byKeyRanks;
};

// The live records whose key ranks start with the text's, in file order:
// the only ones the key pre-filter can pass.
void RecordsWithKeyRanks(CachedLayerFile* e, u32 ranks, u32 mask, std::vector<u32>* out);

// The text a "contains" search looks in, for a record whose name is read:
// the full text of the walk's name test (prefix, blank, name; "untitled"
// for an empty name), cut and upper-cased as ContainsNoCase does. Kept.
const char* ContainsHayOf(CachedLayerFile* e, CachedNameRecord* r);
// The full text and then the name as the walk's "starts with" compares
// them ("untitled" for both when the name is empty), one after the other.
const char* StartsWithTextsOf(CachedLayerFile* e, CachedNameRecord* r);

// The entry of the layer file, read again when the file changed; null when
// its .SUM cannot be read in one go (the caller walks it as before), with
// *status the failure the store has already reported, or 0.
CachedLayerFile* NamesOfLayerFile(i32 mapID, i32 layerID, i32* status);
// The same with only the .SUM looked at: its records, keys and marks are
// good, its alias counts and names only after ObjectsOfLayerFile.
CachedLayerFile* KeysOfLayerFile(i32 mapID, i32 layerID, i32* status);
// The entry from KeysOfLayerFile when its .OBJ has not changed either,
// else the layer file read again (as NamesOfLayerFile answers).
CachedLayerFile* ObjectsOfLayerFile(CachedLayerFile* e, i32* status);

// Collation ranks of the first n characters of text packed as keyRanks is,
// each character's rank 0 after the first with weight 0; and the mask of
// those n characters.
u32 KeyRanksOf(const char* text, i32 n, u32* mask);

// Forgets everything kept (memory is short, or a test wants a cold start).
void DropNameSearchCache();
// Forgets what was kept of layer files that no map holds any more.
void PruneNameSearchCache();
// Whether the cache is in use; tests switch it off to get the plain walk
// (what is kept stays for when it is switched on again).
void UseNameSearchCache(bool on);
bool NameSearchCacheInUse();
