// The name-key order and the sorts built on it: a strict weak order over
// text, special, empty and accented keys; the stable collection sort; and
// run sorts that agree whichever way a run is sorted.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "exchange/search/run_sort.h"
#include "search_fixture.h"

namespace {

CollectionEntry Row(const char* key, i32 position = 0) {
  CollectionEntry e = {1000, 1000, 0, position, {0, 0, 0, 0}};
  std::memcpy(e.nameKey, key, 4);
  return e;
}

const char kKeys[][4] = {
    {'M', 'a', 'i', 'n'}, {'M', 'A', 'I', 'N'}, {'M', '\xE1', 'i', 'n'}, {'E', 'l', 'm', ' '}, {1, 2, 0, 0},
    {1, 1, 5, 0},         {1, 1, 5, 9},         {2, 'a', 'b', 0},        {9, 0, 0, 0},         {0, 0, 0, 0},
    {0, 'x', 0, 0},       {'~', '~', '~', '~'}, {'b', 'l', 'o', 'c'},    {'u', 'n', 't', 'i'}, {'M', 'a', 0, 0},
    {'z', 0, 0, 0},
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(NameKeyOrder, IsAStrictWeakOrder) {
  const size_t n = sizeof kKeys / sizeof kKeys[0];
  for (size_t a = 0; a < n; ++a) {
    CollectionEntry ra = Row(kKeys[a]);
    EXPECT_EQ(CompareNameKeys(&ra, &ra), 0) << a;
    for (size_t b = 0; b < n; ++b) {
      CollectionEntry rb = Row(kKeys[b]);
      int ab = CompareNameKeys(&ra, &rb);
      EXPECT_EQ(Sign(ab), -Sign(CompareNameKeys(&rb, &ra))) << a << " " << b;
      for (size_t c = 0; c < n; ++c) {
        CollectionEntry rc = Row(kKeys[c]);
        int bc = CompareNameKeys(&rb, &rc), ac = CompareNameKeys(&ra, &rc);
        if (ab <= 0 && bc <= 0) EXPECT_LE(ac, 0) << a << " " << b << " " << c;
        if (ab == 0 && bc == 0) EXPECT_EQ(ac, 0) << a << " " << b << " " << c;
      }
    }
  }
  // Comparing never rewrites a row's key.
  CollectionEntry special = Row(kKeys[4]), text = Row(kKeys[0]);
  CompareNameKeys(&special, &text);
  EXPECT_EQ(std::memcmp(special.nameKey, kKeys[4], 4), 0);
}

// The sort value stands for the comparison: for every pair of keys, the
// smaller value sorts first and equal values compare equal. The keys: every
// byte alone; pairs and triples of letters in every case and accent (keys
// that end within their 4 characters, where the first accent difference
// decides); full keys that differ only in accents (where none decides);
// special keys of every kind and number order; empty keys with bytes after
// their first.
TEST(NameKeyOrder, SortValueOrdersEveryPairOfKeysAsTheComparison) {
  std::vector<std::string> keys;
  for (int b = 0; b < 256; ++b) keys.push_back(std::string(1, (char)b) + std::string(3, '\0'));
  const char letters[] = "aAeE\xE0\xC0\xE1\xC1\xE9\xC9\xF1\xD1nNoO\xF6\xD6\xDF\x8Ass\x9F\xFFyY\x91\x92'\"\xAB\xBB \xA0.1";
  const size_t count = sizeof letters - 1;
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < count; ++j) {
      keys.push_back(std::string{letters[i], letters[j], 0, 0});
      keys.push_back(std::string{letters[i], letters[j], 'n', 0});
      keys.push_back(std::string{letters[i], letters[j], 'n', 'e'});
      keys.push_back(std::string{'M', letters[i], 'i', letters[j]});
    }
  for (int kind = 1; kind <= 9; ++kind)
    for (int b1 : {0, 1, 5, 255})
      for (int b2 : {0, 1, 255}) keys.push_back(std::string{(char)kind, (char)b1, (char)b2, (char)(b1 ^ 3)});
  for (const char* label : {"~~~~", "bloc", "rese", "resf", "blob"}) keys.push_back(std::string(label, 4));
  keys.push_back(std::string("\0x\0\0", 4));
  keys.push_back(std::string("\0\0\0y", 4));
  std::vector<u64> values;
  for (const std::string& k : keys) values.push_back(NameKeySortValue(k.data()));
  size_t wrong = 0;
  for (size_t a = 0; a < keys.size(); ++a)
    for (size_t b = 0; b < keys.size(); ++b) {
      int expected = Sign(CompareNameKeyBytes(keys[a].data(), keys[b].data()));
      int got = (values[a] > values[b]) - (values[a] < values[b]);
      if (got != expected && ++wrong <= 10)
        ADD_FAILURE() << "keys " << a << " and " << b << ": comparison " << expected << ", values " << got;
    }
  EXPECT_EQ(wrong, 0u) << "of " << keys.size() * keys.size() << " pairs";
}

TEST(NameKeyOrder, SpecialKeysOfOneLabelSortByTheirNumber) {
  CollectionEntry a = Row("\x01\x02\x00\x00"), b = Row("\x01\x01\x05\x00");  // 513 and 327,937
  EXPECT_LT(CompareNameKeys(&a, &b), 0);
  CollectionEntry empty = Row("\0\0\0\0"), text = Row("Zulu");
  EXPECT_GT(CompareNameKeys(&empty, &text), 0) << "an empty key sorts last";
  CollectionEntry upper = Row("MAIN"), lower = Row("main");
  EXPECT_EQ(CompareNameKeys(&upper, &lower), 0) << "case is ignored";
}

TEST(NameKeyOrder, CollectionSortIsStableAndOrdered) {
  ASSERT_EQ(CreateObjectLists(), 0);
  std::mt19937 random(7);
  const size_t n = sizeof kKeys / sizeof kKeys[0];
  ClearSearchCollection();
  // One at a time, not in bulk: the rows keep their insertion order (bulk
  // mode would end in a de-duplication by IDs).
  for (i32 i = 0; i < 2000; ++i) {
    CollectionEntry r = Row(kKeys[random() % n], i);
    ASSERT_EQ(AddCollectedObject(r.mapID, r.layerID, r.position, r.nameKey, kCollectedRunSorted), 1);
  }
  SortSearchCollection();
  const CollectionEntry* rows = (const CollectionEntry*)*SearchCollection;
  ASSERT_EQ(CountCollectedObjects(), 2000);
  for (i32 i = 1; i < 2000; ++i) {
    int c = CompareNameKeys(&rows[i - 1], &rows[i]);
    EXPECT_LE(c, 0) << i;
    if (c == 0) EXPECT_LT(rows[i - 1].position, rows[i].position) << "equal keys keep their order";
    EXPECT_EQ(rows[i].flags & kCollectedRunSorted, 0);
  }
  DisposeObjectLists();
}

// The sort equals the stable sort by CompareNameKeys, row for row: with
// keys drawn from many thousands of distinct byte patterns (special,
// accented and empty ones among them), with rows already in key order,
// and with equal keys met again after others.
TEST(NameKeyOrder, CollectionSortEqualsTheStableSortByKey) {
  ASSERT_EQ(CreateObjectLists(), 0);
  std::mt19937 random(13);
  const size_t fixed = sizeof kKeys / sizeof kKeys[0];
  auto randomKey = [&](char key[4]) {
    if (random() % 4 == 0) return (void)std::memcpy(key, kKeys[random() % fixed], 4);
    for (int k = 0; k < 4; ++k) key[k] = (char)(random() % 3 == 0 ? "aAM\xE1"[random() % 4] : random() % 256);
  };
  std::vector<CollectionEntry> input;
  for (i32 i = 0; i < 20000; ++i) {
    CollectionEntry r = Row("\0\0\0\0", i);
    randomKey(r.nameKey);
    input.push_back(r);
  }
  std::vector<CollectionEntry> ordered(input);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CollectionEntry& a, const CollectionEntry& b) { return CompareNameKeys(&a, &b) < 0; });
  std::vector<CollectionEntry> repeated;
  for (i32 i = 0; i < 3000; ++i) repeated.push_back(Row(kKeys[(i / 7) % fixed], i));
  struct Case {
    const char* what;
    std::vector<CollectionEntry> rows;
  } cases[] = {{"many distinct keys", input}, {"already in key order", ordered}, {"keys met again", repeated}};
  for (const Case& c : cases) {
    std::vector<CollectionEntry> expected(c.rows);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CollectionEntry& a, const CollectionEntry& b) { return CompareNameKeys(&a, &b) < 0; });
    ClearSearchCollection();
    MySetHandleSize(SearchCollection, (i32)(c.rows.size() * kCollectionEntrySize));
    std::memcpy(*SearchCollection, c.rows.data(), c.rows.size() * kCollectionEntrySize);
    SortSearchCollection();
    const CollectionEntry* rows = (const CollectionEntry*)*SearchCollection;
    ASSERT_EQ(CountCollectedObjects(), (i32)expected.size()) << c.what;
    i32 wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i)
      if (rows[i].position != expected[i].position || std::memcmp(rows[i].nameKey, expected[i].nameKey, 4)) ++wrong;
    EXPECT_EQ(wrong, 0) << c.what;
  }
  DisposeObjectLists();
}

class RunSort : public SearchTest {
 protected:
  // Objects sharing the key "Same", differing in name, prefix, braces, place and CFCC.
  void MakeRun(int count) {
    std::mt19937 random(11);
    const char* prefixes[] = {"", "N", "S", "East"};
    const char* cfccs[] = {"A41", "A31", "B11"};
    for (int i = 0; i < count; ++i) {
      std::string name = "Same " + std::string(1, (char)('a' + random() % 5));
      if (random() % 3 == 0) name += " {" + std::to_string(random() % 4) + "}";
      if (random() % 4 == 0) name += " a name long enough to be cut at twenty-three";
      const char* prefix = prefixes[random() % 4];
      ObjectLayout varied;
      varied.place = (i32)(random() % 3);
      varied.cfcc = cfccs[random() % 3];
      Make(alpha_, roads_, prefix, name.c_str(), varied);
    }
  }
  std::vector<i32> SortedPositions() {
    SortSearchCollection();
    CompleteLocalSCSort(nullptr, 0);
    return Positions();
  }
};

TEST_F(RunSort, ShortAndLongRunsSortAlike) {
  MakeRun(301);
  SearchEverything();
  Criteria(kCriterionStartsWith, "Same");
  ASSERT_EQ(RunSearch(), 0);
  ASSERT_EQ(CountCollectedObjects(), 301);
  std::vector<i32> longOrder = SortedPositions();
  EXPECT_EQ(SearchStopped, 0);
  for (const CollectionEntry& e : Rows()) EXPECT_NE(e.flags & kCollectedRunSorted, 0);

  // Without one row the run has 300 rows and is sorted by reading the objects.
  i32 dropped = longOrder[150];
  const CollectionEntry* rows = (const CollectionEntry*)*SearchCollection;
  ASSERT_EQ(RemoveCollectedObjectI(FindCollectedObject(rows[0].mapID, rows[0].layerID, dropped)), 0);
  // Scramble the run before sorting it again.
  std::reverse((CollectionEntry*)*SearchCollection, (CollectionEntry*)*SearchCollection + 300);
  std::vector<i32> shortOrder = SortedPositions();
  longOrder.erase(longOrder.begin() + 150);
  EXPECT_EQ(shortOrder, longOrder);

  // The order is by name, then prefix: check adjacent rows by reading them.
  rows = (const CollectionEntry*)*SearchCollection;
  for (i32 i = 1; i < 300; ++i) EXPECT_LE(CompareCollectedNames(&rows[i - 1], &rows[i]), 0) << i;
}

TEST_F(RunSort, FailedReadLeavesTheRunInKeyOrderAndSaysSo) {
  AlertScript script;
  MakeRun(5);
  SearchEverything();
  Criteria(kCriterionStartsWith, "Same");
  ASSERT_EQ(RunSearch(), 0);
  // A row whose object cannot be read.
  ASSERT_EQ(AddCollectedObject(alpha_, roads_, 999999, "Same", 0), 1);
  SortSearchCollection();
  std::vector<i32> before = Positions();
  HWND dialog = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND note =
      CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 5, 5, dialog, (HMENU)(INT_PTR)kSortStoppedNoteItem, nullptr, nullptr);
  CompleteLocalSCSort(dialog, 2);
  EXPECT_EQ(Positions(), before);
  EXPECT_EQ(SearchStopped, 1);
  EXPECT_TRUE(GetWindowLongA(note, GWL_STYLE) & WS_VISIBLE) << "the stopped note shows";
  for (const CollectionEntry& e : Rows()) EXPECT_NE(e.flags & kCollectedRunSorted, 0);
  DestroyWindow(dialog);
}

}  // namespace
