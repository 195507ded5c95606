#include "exchange/search/name_key_order.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "exchange/search/collection_rows.h"
#include "resources/message_numbers.h"
#include "store/tables/store_hooks.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

char gLabels[10][20];
bool gLabelsLoaded = false;
char gUntitled[kResourceStringSize];

const char* SpecialKeyLabel(int kind) {
  if (!gLabelsLoaded) {
    for (int k = 1; k < 10; ++k) {
      char text[kResourceStringSize] = "";
      GetIndStringQuiet(text, (i16)kSpecialKeyLabelBase, (i16)k);
      std::snprintf(gLabels[k], sizeof gLabels[k], "%s", text);
    }
    gLabelsLoaded = true;
  }
  return gLabels[kind];
}

struct KeyValue {
  int tier;  // 0 text, 1 special, 2 empty
  u32 number;
  char text[5];
};

KeyValue ValueOfKey(const char* key) {
  KeyValue v = {};
  u8 b0 = (u8)key[0];
  if (b0 == 0) {
    v.tier = 2;
  } else if (b0 <= 9) {
    v.tier = 1;
    v.number = (u32)b0 + 256u * (u8)key[1] + 65536u * (u8)key[2];
    std::memcpy(v.text, SpecialKeyLabel(b0), 4);
  } else {
    std::memcpy(v.text, key, 4);
  }
  return v;
}

i32 CompareValues(const KeyValue& a, const KeyValue& b) {
  bool emptyA = a.tier == 2, emptyB = b.tier == 2;
  if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? 1 : -1);
  i32 c = CompareCollated(a.text, b.text, 4, 0);
  if (c) return c < 0 ? -1 : 1;
  if (a.tier != b.tier) return a.tier < b.tier ? -1 : 1;
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  return 0;
}

u32 KeyWord(const char* key) {
  u32 w;
  std::memcpy(&w, key, 4);
  return w;
}

// Each byte's accent level less one, in the 3 bits NameKeySortValue has
// for it (the table's levels run from 1 to 8).
const u8* LevelsLessOne() {
  static u8 levels[256];
  static bool made = false;
  if (made) return levels;
  const CollationTable* table = GetCollationTable();
  for (int c = 0; c < 256; ++c) levels[c] = (u8)((table->entry[c].level - 1) & 7);
  made = true;
  return levels;
}

// CompareCollated over the 4 characters as a number: the weights' ranks,
// first character most significant, 0 from the first weight 0 on; then,
// for a text that ends within the 4 (only there does an accent decide),
// the accent levels of the characters before its end. Texts of equal
// ranks end at the same character, so the levels are compared only
// between texts that both have them or both lack them. 41 bits.
u64 CollatedTextValue(const u8* text) {
  const u8* ranks = CollationRanks();
  const u8* levels = LevelsLessOne();
  u64 primary = 0;
  int end = 4;
  for (int i = 0; i < 4; ++i) {
    u8 r = i < end ? ranks[text[i]] : 0;
    if (r == 0 && end == 4) end = i;
    primary = primary << 8 | r;
  }
  u64 accents = 0;
  for (int i = 0; i < 3; ++i) accents = accents << 3 | (end < 4 && i < end ? levels[text[i]] : 0);
  return primary << 9 | accents;
}

}  // namespace

const u8* CollationRanks() {
  static u8 ranks[256];
  static bool made = false;
  if (made) return ranks;
  const CollationTable* table = GetCollationTable();
  std::vector<float> weights;
  for (int c = 0; c < 256; ++c)
    if (table->entry[c].weight != 0) weights.push_back(table->entry[c].weight);
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  for (int c = 0; c < 256; ++c) {
    float w = table->entry[c].weight;
    ranks[c] = w == 0 ? 0 : (u8)(1 + (std::lower_bound(weights.begin(), weights.end(), w) - weights.begin()));
  }
  made = true;
  return ranks;
}

// CompareValues as one number: the collated text (41 bits), then the tier
// (text before special), then a special key's number with its bytes in the
// order the number weighs them (b0 is at most 9: 4 bits); an empty key is
// the largest number of all.
u64 NameKeySortValue(const char* key) {
  KeyValue v = ValueOfKey(key);
  if (v.tier == 2) return ~0ull;
  const u8* k = (const u8*)key;
  u64 number = v.tier == 1 ? (u64)k[2] << 12 | (u64)k[1] << 4 | k[0] : 0;
  return CollatedTextValue((const u8*)v.text) << 21 | (u64)v.tier << 20 | number;
}

i32 CompareNameKeyBytes(const char* a, const char* b) { return CompareValues(ValueOfKey(a), ValueOfKey(b)); }

i32 CompareNameKeys(const CollectionEntry* a, const CollectionEntry* b) {
  return CompareNameKeyBytes(a->nameKey, b->nameKey);
}

void NameKeyText(const CollectionEntry& row, char out[5]) {
  std::memcpy(out, row.nameKey, 4);
  out[4] = 0;
}

const char* UntitledText() {
  if (!gUntitled[0]) GetMessageString(kUntitledMessage, gUntitled);
  return gUntitled;
}

namespace {

// The distinct keys met, by their bytes: each once, in the order met, with
// an open-addressed table from the bytes to that order. Kept from sort to
// sort with its room (a search sorts its rows every time).
class DistinctKeys {
 public:
  std::vector<u32> words;
  // Room for the distinct keys of n rows without growing, up to 4,096 of
  // them (many more rows usually share a few keys).
  void Clear(size_t n) {
    words.clear();
    size_t size = 64;
    while (size < 2 * std::min<size_t>(n, 4096)) size *= 2;
    Size(size);
  }
  u32 IndexOf(u32 word) {
    for (u32 at = Hash(word);; at = (at + 1) & mask_) {
      u32 slot = slots_[at];
      if (slot == 0) {
        words.push_back(word);
        slots_[at] = (u32)words.size();
        if (words.size() * 2 > slots_.size()) Rehash(slots_.size() * 2);
        return (u32)words.size() - 1;
      }
      if (words[slot - 1] == word) return slot - 1;
    }
  }

 private:
  std::vector<u32> slots_;  // index in words + 1; 0 for none
  u32 mask_ = 0, shift_ = 32;
  // The product's top bits, which every byte of the key moves: its low
  // bits follow the key's first bytes alone, which the keys of a prefix
  // search share, and chained them all into a few slots.
  u32 Hash(u32 word) const { return (word * 2654435761u) >> shift_; }
  void Size(size_t size) {
    slots_.assign(size, 0);
    mask_ = (u32)size - 1;
    shift_ = 32;
    for (size_t s = size; s > 1; s >>= 1) --shift_;
  }
  void Rehash(size_t size) {
    Size(size);
    for (u32 k = 0; k < (u32)words.size(); ++k) {
      u32 at = Hash(words[k]);
      while (slots_[at]) at = (at + 1) & mask_;
      slots_[at] = k + 1;
    }
  }
};

}  // namespace

// The whole collection is sorted by rank: the distinct keys (few, even in a
// large collection) are ordered by their sort values, and the rows then
// follow their key's rank in one stable counting pass, so the result is the
// stable sort by CompareNameKeys without a collated comparison per row
// pair. Rows already in that order stay where they are.
void SortSearchCollection() {
  i32 n = CountCollectedObjects();
  CollectionEntry* rows = n ? EditCollectionRows() : nullptr;
  for (i32 i = 0; i < n; ++i) rows[i].flags &= ~kCollectedRunSorted;
  if (n >= 2) {
    char text[kResourceStringSize], line[kResourceStringSize + 16];
    GetMessageString(kMsgSortingCollection, text);
    std::snprintf(line, sizeof line, text, (long)n);
    StoreSetMessageText(line);

    // Each row's distinct key, then the distinct keys in key order; keys
    // that compare equal share a rank, whatever order they were met in.
    // All kept for the same reason as RowScratch.
    static std::vector<u32> rowRank, rankOf, start;
    static std::vector<std::pair<u64, u32>> order;
    static DistinctKeys keys;
    rowRank.resize((size_t)n);
    keys.Clear((size_t)n);
    u32 lastWord = KeyWord(rows[0].nameKey), lastIndex = keys.IndexOf(lastWord);
    for (i32 i = 0; i < n; ++i) {
      u32 word = KeyWord(rows[i].nameKey);
      if (word != lastWord) {
        lastWord = word;
        lastIndex = keys.IndexOf(word);
      }
      rowRank[(size_t)i] = lastIndex;
    }
    const size_t distinct = keys.words.size();
    order.resize(distinct);
    for (size_t k = 0; k < distinct; ++k) order[k] = {NameKeySortValue((const char*)&keys.words[k]), (u32)k};
    std::sort(order.begin(), order.end());
    rankOf.resize(distinct);
    u32 rank = 0;
    for (size_t k = 0; k < distinct; ++k) {
      if (k && order[k].first != order[k - 1].first) ++rank;
      rankOf[order[k].second] = rank;
    }
    start.assign((size_t)rank + 2, 0);
    bool inOrder = true;
    for (i32 i = 0; i < n; ++i) {
      u32 r = rankOf[rowRank[(size_t)i]];
      rowRank[(size_t)i] = r;
      if (i && r < rowRank[(size_t)i - 1]) inOrder = false;
      ++start[r + 1];
    }
    if (!inOrder) {
      for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
      std::vector<CollectionEntry>& sorted = RowScratch();
      sorted.resize((size_t)n);
      for (i32 i = 0; i < n; ++i) sorted[start[rowRank[(size_t)i]]++] = rows[i];
      std::memcpy(rows, sorted.data(), (size_t)n * sizeof(CollectionEntry));
      sorted.clear();
    }
    rowRank.clear();
    // The room of a collection of many distinct keys is not kept for the
    // next sort, which is usually of a few.
    if (distinct > 65536) {
      keys = DistinctKeys();
      std::vector<std::pair<u64, u32>>().swap(order);
      std::vector<u32>().swap(rankOf);
    }
  }
  StoreSetMessageText("");
}
