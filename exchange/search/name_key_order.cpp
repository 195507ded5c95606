#include "exchange/search/name_key_order.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "exchange/search/collection_rows.h"
#include "exchange/search/row_merge_sort.h"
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

int CompareDistinctKeys(const void* a, const void* b, void*) {
  return CompareNameKeyBytes((const char*)a, (const char*)b);
}

}  // namespace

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
// an open-addressed table from the bytes to that order.
class DistinctKeys {
 public:
  std::vector<u32> words;
  u32 IndexOf(u32 word) {
    if (slots_.empty()) Rehash(64);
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
  u32 mask_ = 0;
  u32 Hash(u32 word) const { return (word * 2654435761u) >> 7 & mask_; }
  void Rehash(size_t size) {
    slots_.assign(size, 0);
    mask_ = (u32)size - 1;
    for (u32 k = 0; k < (u32)words.size(); ++k) {
      u32 at = Hash(words[k]);
      while (slots_[at]) at = (at + 1) & mask_;
      slots_[at] = k + 1;
    }
  }
};

}  // namespace

// The whole collection is sorted by rank: the distinct keys (few, even in a
// large collection) are sorted with the key order, and the rows then follow
// their key's rank in one stable counting pass, so the result is the stable
// sort by CompareNameKeys without a collated comparison per row pair. Rows
// already in that order stay where they are.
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
    static std::vector<u32> rowRank;  // kept for the same reason as RowScratch
    rowRank.resize((size_t)n);
    DistinctKeys keys;
    u32 lastWord = KeyWord(rows[0].nameKey), lastIndex = keys.IndexOf(lastWord);
    for (i32 i = 0; i < n; ++i) {
      u32 word = KeyWord(rows[i].nameKey);
      if (word != lastWord) {
        lastWord = word;
        lastIndex = keys.IndexOf(word);
      }
      rowRank[(size_t)i] = lastIndex;
    }
    std::vector<u32> distinct(keys.words);
    MergeSortRows(distinct.data(), distinct.size(), sizeof(u32), &CompareDistinctKeys, nullptr);
    std::vector<u32> rankOf(distinct.size());
    u32 rank = 0;
    for (size_t k = 0; k < distinct.size(); ++k) {
      if (k && CompareNameKeyBytes((const char*)&distinct[k - 1], (const char*)&distinct[k]) != 0) ++rank;
      rankOf[keys.IndexOf(distinct[k])] = rank;
    }
    std::vector<u32> start((size_t)rank + 2, 0);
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
  }
  StoreSetMessageText("");
}
