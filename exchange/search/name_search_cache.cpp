/*
 * Keeps the summary records of layer files in memory, so that repeated name searches need not read
 * them again. EntryOfLayerFile returns a kept entry while its stamp holds, and otherwise reads a
 * new one. RecordsWithKeyRanks narrows the records by their first characters, and the two text
 * functions build the strings to compare on first use; both need a record's nameAt to lead to its
 * prefix and name in the entry's pool. Entry pointers last until the entry is replaced, dropped or
 * pruned.
 */
#include "exchange/search/name_search_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "exchange/search/name_key_order.h"
#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_table.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/text/collation.h"

namespace {

std::map<std::pair<i32, i32>, std::unique_ptr<CachedLayerFile>>& Entries() {
  static std::map<std::pair<i32, i32>, std::unique_ptr<CachedLayerFile>> entries;
  return entries;
}
bool gInUse = true;

// Reads every summary record of the layer file in blocks; false when a
// read fails (nothing reported: the plain walk will meet and report it).
bool ReadSummaries(CachedLayerFile* e, i32* status) {
  i32 mi, fi;
  *status = AllocateSpaceForFile(e->mapID, e->layerID, kSumFileType, 0, &mi, &fi);
  if (*status != 0) return false;
  BufferedFile* f = CurrentSumFile();
  i32 n = f->fileLength / kSummaryRecordSize;
  // A failure from here on returns false with *status still 0, so the caller gets a null entry and
  // no error.
  if (SetFPosBuf(f, 0) != 0) return false;
  e->records.clear();
  e->records.reserve(n);
  const char* untitled = UntitledText();
  const i32 per = std::max<i32>(1, std::min<i32>(f->bufferSize / kSummaryRecordSize, 512));
  std::vector<u8> chunk((size_t)per * kSummaryRecordSize);
  for (i32 done = 0; done < n;) {
    i32 take = std::min(n - done, per), count = take * kSummaryRecordSize;
    if (FSReadBuf(f, &count, chunk.data()) != 0 || count != take * kSummaryRecordSize) return false;
    for (i32 k = 0; k < take; ++k) {
      SummaryRecord rec;
      SummaryRecordFromDisk(chunk.data() + k * kSummaryRecordSize, &rec);
      CachedNameRecord r = {};
      r.position = rec.position;
      std::memcpy(r.key, rec.nameKey, 4);
      // A record with an empty key gets the first 4 bytes of the untitled text, the same text the
      // two text functions give for an empty name, so key and text agree.
      if (!r.key[0]) std::memcpy(r.key, untitled, 4);
      u32 mask;
      r.keyRanks = KeyRanksOf(r.key, 4, &mask);
      r.zeroRect = EqualWRects(rec.rect, ZeroWRect) ? 1 : 0;
      r.hayAt = -1;
      r.fullAt = -1;
      e->records.push_back(r);
      // A record with a negative position stays in the array, so indexes keep following the file,
      // but it is not counted and SortByKeyRanks passes it over.
      if (r.position >= 0) e->unread++;
      if (r.position >= 0) e->live++;
    }
    done += take;
  }
  return true;
}

}  // namespace

// The first character's rank goes into the lowest byte: ranks 5 and 9 with n 2 give 0x0905 and
// mask 0xFFFF. After a rank of 0 the rest become 0 too, as a collated comparison stops there, yet
// the mask still covers them.
u32 KeyRanksOf(const char* text, i32 n, u32* mask) {
  const u8* ranks = CollationRanks();
  u32 packed = 0, m = 0;
  bool ended = false;
  for (i32 i = 0; i < n && i < 4; ++i) {
    u8 r = ended ? 0 : ranks[(u8)text[i]];
    if (r == 0) ended = true;
    packed |= (u32)r << (8 * i);
    m |= 0xFFu << (8 * i);
  }
  *mask = m;
  return packed;
}

namespace {

// The entry kept for the layer file when the given parts are unchanged
// (both when objects is true), else the file read afresh.
CachedLayerFile* EntryOfLayerFile(i32 mapID, i32 layerID, bool objects, i32* status) {
  *status = 0;
  auto& entries = Entries();
  auto key = std::make_pair(mapID, layerID);
  auto it = entries.find(key);
  if (it != entries.end()) {
    const LayerFileStamp& stamp = it->second->stamp;
    bool changed = LayerFilePartChangedSince(mapID, layerID, stamp, kSumFileType) ||
                   (objects && LayerFilePartChangedSince(mapID, layerID, stamp, kObjFileType));
    if (!changed) return it->second.get();
    // Frees the old entry, so pointers to it, its records or its pool end here, even if the new
    // read then fails.
    entries.erase(it);
  }
  std::unique_ptr<CachedLayerFile> e(new CachedLayerFile);
  e->mapID = mapID;
  e->layerID = layerID;
  // The stamp comes first: a change while reading makes the entry stale.
  if (TakeLayerFileStamp(mapID, layerID, &e->stamp) != 0) return nullptr;
  if (!ReadSummaries(e.get(), status)) return nullptr;
  CachedLayerFile* kept = e.get();
  entries[key] = std::move(e);
  return kept;
}

}  // namespace

CachedLayerFile* NamesOfLayerFile(i32 mapID, i32 layerID, i32* status) {
  return EntryOfLayerFile(mapID, layerID, true, status);
}

CachedLayerFile* KeysOfLayerFile(i32 mapID, i32 layerID, i32* status) {
  return EntryOfLayerFile(mapID, layerID, false, status);
}

// Brings an entry from KeysOfLayerFile up to what NamesOfLayerFile gives. The result may be
// another entry, with e already freed, or null, so the caller must go on with the result and look
// its records up again.
CachedLayerFile* ObjectsOfLayerFile(CachedLayerFile* e, i32* status) {
  *status = 0;
  if (!LayerFilePartChangedSince(e->mapID, e->layerID, e->stamp, kObjFileType)) return e;
  return EntryOfLayerFile(e->mapID, e->layerID, true, status);
}

// The text is put together in a local buffer because appending can move the pool that prefix and
// name point into. For the same reason the returned pointer holds only until the next append to
// the pool.
const char* ContainsHayOf(CachedLayerFile* e, CachedNameRecord* r) {
  if (r->hayAt < 0) {
    const char* prefix = e->pool.data() + r->nameAt;
    const char* name = prefix + std::strlen(prefix) + 1;
    char full[256];
    if (!name[0])
      std::snprintf(full, sizeof full, "%s", UntitledText());
    else
      std::snprintf(full, sizeof full, "%s %s", prefix, name);
    UppercaseText(full);
    r->hayAt = (i32)e->pool.size();
    e->pool.append(full).push_back(0);
  }
  return e->pool.data() + r->hayAt;
}

// Reverses the bytes so that plain number order is character order: 0x0905 becomes 0x05090000.
static u32 MostSignificantFirst(u32 ranks) {
  return (ranks & 0xFF) << 24 | (ranks & 0xFF00) << 8 | (ranks & 0xFF0000) >> 8 | ranks >> 24;
}

// The live records by their key ranks, ties in file order: each record's
// ranks and place as one number, sorted 16 bits at a time from the lowest,
// each pass stable, so that a million records take two passes over them
// rather than twenty comparisons each. A pass whose 16 bits are the same
// in every record is left out.
static void SortByKeyRanks(CachedLayerFile* e) {
  std::vector<u64> order, other;
  order.reserve(e->live);
  for (u32 i = 0; i < e->records.size(); ++i)
    if (e->records[i].position >= 0) order.push_back((u64)MostSignificantFirst(e->records[i].keyRanks) << 32 | i);
  other.resize(order.size());
  std::vector<u32> start(65537);
  for (int shift : {32, 48}) {
    std::fill(start.begin(), start.end(), 0);
    for (u64 v : order) ++start[((v >> shift) & 0xFFFF) + 1];
    if (!order.empty() && start[((order[0] >> shift) & 0xFFFF) + 1] == order.size()) continue;
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (u64 v : order) other[start[(v >> shift) & 0xFFFF]++] = v;
    order.swap(other);
  }
  e->byKey.resize(order.size());
  e->byKeyRanks.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    e->byKey[k] = (u32)order[k];
    e->byKeyRanks[k] = (u32)(order[k] >> 32);
  }
}

// The mask must cover leading characters without a gap; the matches are then one unbroken range.
// Ranks 0x0905 with mask 0xFFFF give lo 0x05090000 and span 0xFFFF, so 0x05090000 to 0x0509FFFF
// match; mask 0 takes all live records.
void RecordsWithKeyRanks(CachedLayerFile* e, u32 ranks, u32 mask, std::vector<u32>* out) {
  if (e->byKey.empty()) SortByKeyRanks(e);
  u32 lo = MostSignificantFirst(ranks & mask), span = ~MostSignificantFirst(mask);
  auto first = std::lower_bound(e->byKeyRanks.begin(), e->byKeyRanks.end(), lo);
  auto last = std::upper_bound(first, e->byKeyRanks.end(), lo + span);
  auto from = e->byKey.begin() + (first - e->byKeyRanks.begin()), to = e->byKey.begin() + (last - e->byKeyRanks.begin());
  const size_t count = (size_t)(to - from), records = e->records.size();
  // Back in file order: by sorting when they are few, else by marking them
  // in a bit per record and reading the marks in order.
  if (count < 64 || count * 16 < records / 64) {
    out->assign(from, to);
    std::sort(out->begin(), out->end());
    return;
  }
  static std::vector<u64> marks;
  marks.assign((records + 63) / 64, 0);
  for (auto it = from; it != to; ++it) marks[*it >> 6] |= 1ull << (*it & 63);
  out->resize(count);
  u32* put = out->data();
  for (size_t k = 0; k < marks.size(); ++k)
    for (u64 m = marks[k]; m; m &= m - 1) *put++ = (u32)(k * 64 + (u32)__builtin_ctzll(m));
}

// Puts two strings side by side in the pool, the full text and, after its NUL, the name alone; the
// pointer is to the first and holds until the next append.
const char* StartsWithTextsOf(CachedLayerFile* e, CachedNameRecord* r) {
  if (r->fullAt < 0) {
    const char* prefix = e->pool.data() + r->nameAt;
    const char* name = prefix + std::strlen(prefix) + 1;
    char full[256], cut[128];
    if (!name[0]) {
      std::snprintf(full, sizeof full, "%s", UntitledText());
      std::snprintf(cut, sizeof cut, "%s", UntitledText());
    } else {
      std::snprintf(full, sizeof full, "%s %s", prefix, name);
      std::snprintf(cut, sizeof cut, "%s", name);
    }
    r->fullAt = (i32)e->pool.size();
    e->pool.append(full).push_back(0);
    e->pool.append(cut).push_back(0);
    r->keyStartsName = 1;
    // keyStartsName stays 1 when key and name agree over 4 bytes, or up to and including the
    // name's NUL; bytes of the key after that are not looked at.
    for (int i = 0; i < 4 && r->keyStartsName; ++i) {
      if (cut[i] != r->key[i]) r->keyStartsName = 0;
      if (!cut[i]) break;
    }
  }
  return e->pool.data() + r->fullAt;
}

void DropNameSearchCache() { Entries().clear(); }

void PruneNameSearchCache() {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();) {
    i32 mi = MapIDToIndex(it->first.first);
    if (mi < 0 || LayerIDToFileIndex(mi, it->first.second) < 0)
      it = entries.erase(it);
    else
      ++it;
  }
}

// Sets a flag for callers to ask about; the lookups above do not test it, and turning it off frees
// no entries.
void UseNameSearchCache(bool on) { gInUse = on; }

bool NameSearchCacheInUse() { return gInUse; }
