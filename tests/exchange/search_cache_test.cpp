// The name search keeps what it read between searches: after every kind of
// change to a layer file its results equal, row for row and in order, those
// of the plain walk over the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <string>

#include "exchange/search/name_search_cache.h"
#include "geometry/distance_units.h"
#include "render/view.h"
#include "search_fixture.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/tables/layer_file_stamp.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "support/crash_restart.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_look.h"

namespace {

class SearchCache : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    DropNameSearchCache();
    UseNameSearchCache(true);
    mainSt_ = Make(alpha_, roads_, "", "Main St");
    maple_ = Make(alpha_, roads_, "", "MAPLE AVE");
    Make(alpha_, roads_, "Ma", "Mill Road");
    Make(alpha_, roads_, "N", "Main St");
    Make(alpha_, roads_, "", "");
    Make(alpha_, county_, "", "County Road 7");
    betaMain_ = Make(beta_, roads_, "", "Main St");
    Make(beta_, places_, "", "Mapleton");
    SearchEverything();
  }
  void TearDown() override {
    UseNameSearchCache(true);
    DropNameSearchCache();
    SearchTest::TearDown();
  }

  struct Query {
    i16 criterion;
    const char* text;
    i16 mode;
  };
  // A search that finds nothing leaves the object files unchecked, and one
  // whose text fits in the key may take the key test for the name test:
  // neither may hide a change from the searches after it.
  static constexpr Query kQueries[] = {{kCriterionStartsWith, "Zq", kSearchReplace},
                                       {kCriterionStartsWith, "Ma", kSearchReplace},
                                       {kCriterionStartsWith, "MAP", kSearchReplace},
                                       {kCriterionStartsWith, "unt", kSearchReplace},
                                       {kCriterionContains, "e", kSearchReplace},
                                       {kCriterionStartsWith, "N Main", kSearchReplace},
                                       {kCriterionContains, "ROAD", kSearchAdd},
                                       {kCriterionAnyName, "", kSearchAdd}};

  std::vector<CollectionEntry> Search(const Query& q, bool cached) {
    UseNameSearchCache(cached);
    if (q.mode == kSearchAdd) {
      Criteria(kCriterionStartsWith, "Mi");
      EXPECT_EQ(RunSearch(), 0);
    }
    Criteria(q.criterion, q.text, q.mode);
    EXPECT_EQ(RunSearch(), 0);
    UseNameSearchCache(true);
    return Rows();
  }

  static std::string Describe(const std::vector<CollectionEntry>& rows) {
    std::string s;
    for (const CollectionEntry& e : rows)
      s += std::to_string(e.mapID) + "/" + std::to_string(e.layerID) + "/" + std::to_string(e.position) + "/" +
           std::to_string(e.flags) + "/" + Key(e) + " ";
    return s;
  }

  // Every query, cached and plain, gives the same rows in the same order.
  void ExpectCachedEqualsPlain(const char* change) {
    for (const Query& q : kQueries) {
      std::string cached = Describe(Search(q, true)), plain = Describe(Search(q, false));
      EXPECT_EQ(cached, plain) << change << ": " << q.text;
    }
  }

  std::string ObjPathOf(i32 mapID, i32 layerID) {
    LayerFileStamp s;
    EXPECT_EQ(TakeLayerFileStamp(mapID, layerID, &s), 0);
    return s.objPath;
  }

  // Replaces the first occurrence of from by to in the file, as another
  // program would, outside the program's file calls.
  static void PatchFileOutside(const std::string& path, const std::string& from, const std::string& to) {
    CloseBufferedFiles();
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD size = GetFileSize(h, nullptr), got = 0;
    std::string bytes(size, 0);
    ::ReadFile(h, &bytes[0], size, &got, nullptr);
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, to.size(), to);
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), size, &put, nullptr);
    // A write-time change alone must be enough, even inside one tick.
    FILETIME t;
    GetFileTime(h, nullptr, nullptr, &t);
    t.dwLowDateTime += 10000000;
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
  }

 public:
  ObjectRef mainSt_, maple_, betaMain_;
};

constexpr SearchCache::Query SearchCache::kQueries[];

TEST_F(SearchCache, ResultsEqualThePlainWalkAfterEveryKindOfChange) {
  i32 mi = MapIDToIndex(beta_);
  i32 fi = LayerIDToFileIndex(mi, roads_);
  VolumeIndex betaVolume = LayerFileAt(mi, fi)->volume;
  DirRef betaFolder = LayerFileAt(mi, fi)->folder;
  struct Change {
    const char* name;
    std::function<void()> apply;
  } changes[] = {
      {"nothing", [] {}},
      {"object created", [&] { Make(alpha_, roads_, "", "Mast Road"); }},
      {"name rewritten in the object file",
       [&] {
         i32 a, b;
         ASSERT_EQ(AllocateSpaceForFile(alpha_, roads_, kObjFileType, 5000, &a, &b), 0);
         ASSERT_EQ(FSSetObjectName(CurrentObjFile(), maple_.position, "", "Mangrove", 0), 0);
       }},
      {"object deleted", [&] { ASSERT_EQ(DeleteOneObject(alpha_, roads_, mainSt_.position), 0); }},
      {"deletion undone", [&] { Undo(); }},
      {"layer file compacted",
       [&] {
         ASSERT_EQ(DeleteOneObject(alpha_, roads_, mainSt_.position), 0);
         CloseBufferedFiles();
         i32 m = MapIDToIndex(alpha_);
         EXPECT_EQ(CompactLayerFile(*LayerFileAt(m, LayerIDToFileIndex(m, roads_)), nullptr), 0);
       }},
      {"object file changed by another program", [&] { PatchFileOutside(ObjPathOf(beta_, roads_), "Main", "Mbin"); }},
      // The files of a layer file are named anew: what is looked at, and
      // what a later change is noted against, must be the new files.
      {"layer's files renamed",
       [&] {
         const std::string before = ObjPathOf(alpha_, roads_);
         ASSERT_EQ(RenameLayerFiles(roads_, "Streets"), 0);
         EXPECT_NE(ObjPathOf(alpha_, roads_), before);
       }},
      {"object created in the renamed files", [&] { Make(alpha_, roads_, "", "Mast Lane"); }},
      {"renamed object file changed by another program",
       [&] { PatchFileOutside(ObjPathOf(alpha_, roads_), "Mast", "Mbst"); }},
      {"map removed", [&] { ASSERT_EQ(RemoveMap(MapIDToIndex(beta_), 0), 0); }},
      {"map added again",
       [&] {
         ASSERT_EQ(AddMap(betaVolume, betaFolder), 0);
         SearchEverything();
       }},
  };
  for (const Change& c : changes) {
    // Warm: every query has been answered once before the change.
    for (const Query& q : kQueries) Search(q, true);
    c.apply();
    ExpectCachedEqualsPlain(c.name);
  }
}

TEST_F(SearchCache, AChangeIsSeenByTheNextSearch) {
  Criteria(kCriterionStartsWith, "Ma");
  ASSERT_EQ(RunSearch(), 0);
  i32 before = CountCollectedObjects();
  ObjectRef mast = Make(alpha_, roads_, "", "Mast Road");
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), before + 1);
  EXPECT_TRUE(Holds(mast));
  ASSERT_EQ(DeleteOneObject(alpha_, roads_, mast.position), 0);
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), before);
  EXPECT_FALSE(Holds(mast));
}

// A text longer than the 4-character key cannot be decided by the key: a
// search after one that read the names (the same layer files, warm)
// still compares every character of the text with the name, and texts
// that only share their first four characters find different objects.
TEST_F(SearchCache, StartsWithTextsLongerThanTheKeyCompareTheWholeName) {
  struct Case {
    const char* text;
    std::vector<const char*> found;  // names, by the objects made in SetUp
  } cases[] = {
      {"Ma", {"Main St", "MAPLE AVE", "N Main St", "beta Main St", "Mapleton"}},
      {"Maple", {"MAPLE AVE", "Mapleton"}},
      {"Mapls", {}},
      {"Maplet", {"Mapleton"}},
      {"MAPLE A", {"MAPLE AVE"}},
      {"Maple Avenue", {}},  // longer than the name: no match
      {"Mapl", {"MAPLE AVE", "Mapleton"}},
      {"Mapleton", {"Mapleton"}},
      {"Maplets", {}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      Criteria(kCriterionStartsWith, c.text);
      ASSERT_EQ(RunSearch(), 0);
      std::vector<std::string> names;
      for (const CollectionEntry& e : Rows()) {
        i32 a, b;
        ASSERT_EQ(AllocateSpaceForFile(e.mapID, e.layerID, kObjFileType, 1024, &a, &b), 0);
        char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
        ASSERT_EQ(FSGetObjectName(CurrentObjFile(), e.position, prefix, name, nullptr), 0);
        std::string full = prefix[0] ? std::string(prefix) + " " + name : std::string(name);
        if (e.mapID == beta_ && full == "Main St") full = "beta Main St";
        names.push_back(full);
      }
      std::vector<std::string> expected(c.found.begin(), c.found.end());
      std::sort(names.begin(), names.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names, expected) << "round " << round << ": " << c.text;
    }
  }
}

// Add mode skips what the collection holds: the same search added twice,
// by name from the warm cache and by the plain walk, and by distance,
// leaves each object once.
TEST_F(SearchCache, AddModeSearchesRunTwiceLeaveEachObjectOnce) {
  auto expectEachOnce = [](const char* what) {
    std::vector<CollectionEntry> rows = Rows();
    std::sort(rows.begin(), rows.end(), [](const CollectionEntry& x, const CollectionEntry& y) {
      return std::tie(x.mapID, x.layerID, x.position) < std::tie(y.mapID, y.layerID, y.position);
    });
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_FALSE(rows[i - 1].mapID == rows[i].mapID && rows[i - 1].layerID == rows[i].layerID &&
                   rows[i - 1].position == rows[i].position)
          << what << ": an object twice";
  };
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cached" : "plain");
    UseNameSearchCache(cached);
    Criteria(kCriterionStartsWith, "Zq");
    ASSERT_EQ(RunSearch(), 0);
    ASSERT_EQ(CountCollectedObjects(), 0);
    const struct {
      i16 criterion;
      const char* text;
      i32 count;  // after the first add and after the second alike
    } adds[] = {{kCriterionStartsWith, "Ma", 5},
                {kCriterionStartsWith, "Maple", 5},
                {kCriterionContains, "ROAD", 7},
                {kCriterionStartsWith, "Mapleton", 7},
                {kCriterionAnyName, "", 8}};
    for (const auto& a : adds) {
      for (int run = 0; run < 2; ++run) {
        Criteria(a.criterion, a.text, kSearchAdd);
        ASSERT_EQ(RunSearch(), 0);
        EXPECT_EQ(CountCollectedObjects(), a.count) << a.text << " run " << run;
        expectEachOnce(a.text);
      }
    }
  }
  // Every object lies at the same place: within a mile of the focus point
  // there, "Ma" first, then the distance search added twice.
  UseNameSearchCache(true);
  Criteria(kCriterionStartsWith, "Ma");
  ASSERT_EQ(RunSearch(), 0);
  ASSERT_EQ(CountCollectedObjects(), 5);
  ObjectLayout at;
  SetFocusPoint(WPoint{at.x + at.size / 2, at.y + at.size / 2});
  SearchCriteriaRecord criteria = SearchCriteria;
  criteria.criterion = kCriterionWithin;
  criteria.units = kUnitMiles;
  criteria.reference = kReferenceFocusPoint;
  std::snprintf(criteria.distanceText, sizeof criteria.distanceText, "%s", "1");
  criteria.mode = kSearchAdd;
  SetSearchCriteria(criteria);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_EQ(CountCollectedObjects(), 8) << "distance, run " << run;
    expectEachOnce("distance");
  }
}

// A later search asks the system about each file it needs once: the .SUM
// of every searched layer file, and the .OBJ of those whose keys can pass
// the text. The four layer files hold Alpha's Main St, MAPLE AVE, Ma Mill
// Road, N Main St and an unnamed object (Roads) and County Road 7 (Roads
// (County)), and Beta's Main St (Roads) and Mapleton (Places).
TEST_F(SearchCache, ALaterSearchLooksOnceAtEachFileItNeeds) {
  const struct {
    i16 criterion;
    const char* text;
    bool roadsOnly;  // only the Roads layer searched
    u32 looks;
  } cases[] = {
      {kCriterionStartsWith, "Zq", false, 4},     // no key passes: the four .SUM
      {kCriterionStartsWith, "Ma", false, 7},     // and both Roads' and Beta's Places' .OBJ
      {kCriterionStartsWith, "Maple", false, 6},  // Alpha's Roads and Beta's Places
      {kCriterionStartsWith, "Co", false, 5},     // Alpha's Roads (County)
      {kCriterionStartsWith, "Ma", true, 4},      // the two Roads' .SUM and .OBJ
      {kCriterionContains, "e", false, 8},        // every layer file's .OBJ
  };
  // As a search from the dialog begins: the objects' writes are on disk.
  CloseBufferedFiles();
  for (const auto& c : cases) {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->searchFlag = !c.roadsOnly || LayerAt(i)->layerID == roads_;
    Criteria(c.criterion, c.text);
    ASSERT_EQ(RunSearch(), 0);
    const u32 before = CountFileLooks();
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_EQ(CountFileLooks() - before, c.looks) << c.text << (c.roadsOnly ? ", Roads only" : "");
  }
  SearchEverything();
}

// Files last written long ago are searched from copies in memory: another
// program that rewrites one in place at its size, changing only its write
// time, is seen by the next search.
TEST_F(SearchCache, AnObjectFileRewrittenInPlaceLongAgoIsSearchedAnew) {
  CloseBufferedFiles();
  LayerFileStamp stamp;
  ASSERT_EQ(TakeLayerFileStamp(beta_, roads_, &stamp), 0);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto minutesAgo = [&](int minutes) {
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= (unsigned long long)minutes * 60 * 10000000ull;
    return FILETIME{t.LowPart, t.HighPart};
  };
  const FILETIME long_ago = minutesAgo(20);
  for (const char* path : {stamp.objPath, stamp.sumPath}) {
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    ASSERT_TRUE(SetFileTime(h, &long_ago, nullptr, &long_ago));
    CloseHandle(h);
  }
  for (int i = 0; i < 2; ++i) {  // the second search reads from the copies
    Criteria(kCriterionStartsWith, "Ma");
    ASSERT_EQ(RunSearch(), 0);
    ASSERT_TRUE(Holds(betaMain_));
  }
  CloseBufferedFiles();
  HANDLE h = CreateFileA(stamp.objPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << stamp.objPath;
  DWORD size = GetFileSize(h, nullptr), got = 0;
  std::string bytes(size, 0);
  ::ReadFile(h, &bytes[0], size, &got, nullptr);
  size_t at = bytes.find("Main St");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 7, "Mbin St");
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  DWORD put = 0;
  ::WriteFile(h, bytes.data(), size, &put, nullptr);
  const FILETIME written = minutesAgo(19);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
  CloseHandle(h);
  for (bool cached : {true, false}) {
    UseNameSearchCache(cached);
    Criteria(kCriterionStartsWith, "Ma");
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_FALSE(Holds(betaMain_)) << (cached ? "cached" : "plain");
    EXPECT_TRUE(Holds(mainSt_)) << (cached ? "cached" : "plain");
  }
  UseNameSearchCache(true);
}

// Another program, in a process of its own, changes one of Beta's Roads
// files so that "Main St" reads "Mbin St" (the .OBJ's name, or the .SUM's
// key) and leaves it at its old size with its old write and creation
// times: in place, by a new file renamed over it, and by a delete and a
// create, also under its name in small letters. The program holds none of
// the files between searches, so each of the other program's steps
// succeeds, and the next search sees the change and then the change back,
// cached as the plain walk does.
TEST_F(SearchCache, AnotherProgramsChangeAtTheOldSizeAndTimesIsSeenByTheNextSearch) {
  CloseBufferedFiles();
  LayerFileStamp stamp;
  ASSERT_EQ(TakeLayerFileStamp(beta_, roads_, &stamp), 0);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= 20ull * 60 * 10000000ull;
  // Written long ago: the searches read both files from copies in memory.
  const FILETIME longAgo = {t.LowPart, t.HighPart};
  for (const char* path : {stamp.objPath, stamp.sumPath}) {
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    ASSERT_TRUE(SetFileTime(h, &longAgo, nullptr, &longAgo));
    CloseHandle(h);
  }
  const std::string sumBytes = ReadTextFile(stamp.sumPath);
  const char* sumKey = sumBytes.find("Main") != std::string::npos ? "Main" : "MAIN";
  ASSERT_NE(sumBytes.find(sumKey), std::string::npos);
  const struct {
    const char* how;
    bool sum;
  } cases[] = {{"inplace", false}, {"rename", false}, {"recreate", false}, {"recase", false},
               {"inplace", true},  {"rename", true},  {"recreate", true},  {"recase", true}};
  // As the search dialog runs a search: the files read are all closed at its end.
  auto found = [&](bool cached) {
    UseNameSearchCache(cached);
    Criteria(kCriterionStartsWith, "Ma");
    BeginReadOnlyFiles();
    EXPECT_EQ(RunSearch(), 0);
    EndReadOnlyFiles(CloseBufferedFilesAtEnd);
    UseNameSearchCache(true);
    return Holds(betaMain_);
  };
  for (const auto& c : cases) {
    const char* path = c.sum ? stamp.sumPath : stamp.objPath;
    const std::string from = c.sum ? sumKey : "Main St", to = c.sum ? (sumKey[1] == 'a' ? "Mbin" : "MBIN") : "Mbin St";
    SCOPED_TRACE(std::string(c.how) + " " + path);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(found(true));  // the second from what was kept
    ASSERT_EQ(RunTestChild("SearchCacheOtherProgram.DISABLED_ChangesAFileAtItsOldSizeAndTimes",
                           std::string(c.how) + "|" + path + "|" + from + "|" + to),
              0);
    EXPECT_FALSE(found(true));
    EXPECT_FALSE(found(false));
    EXPECT_TRUE(Holds(mainSt_));
    ASSERT_EQ(RunTestChild("SearchCacheOtherProgram.DISABLED_ChangesAFileAtItsOldSizeAndTimes",
                           std::string(c.how) + "|" + path + "|" + to + "|" + from),
              0);
    EXPECT_TRUE(found(true));
    EXPECT_TRUE(found(false));
  }
}

// The other program of the test above: "how|path|from|to" replaces the
// first "from" in the file by "to" (as long) and puts the file's old
// write and creation times back, each step required to succeed.
TEST(SearchCacheOtherProgram, DISABLED_ChangesAFileAtItsOldSizeAndTimes) {
  const std::string value = CrashChildValue();
  size_t a = value.find('|'), b = value.find('|', a + 1), c = value.find('|', b + 1);
  ASSERT_NE(c, std::string::npos) << value;
  const std::string how = value.substr(0, a), path = value.substr(a + 1, b - a - 1);
  const std::string from = value.substr(b + 1, c - b - 1), to = value.substr(c + 1);
  ASSERT_EQ(from.size(), to.size());
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path << " " << GetLastError();
  FILETIME created, written;
  ASSERT_TRUE(GetFileTime(h, &created, nullptr, &written));
  DWORD size = GetFileSize(h, nullptr), got = 0, put = 0;
  std::string bytes(size, 0);
  ASSERT_TRUE(::ReadFile(h, &bytes[0], size, &got, nullptr) && got == size);
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, to.size(), to);
  if (how == "inplace") {
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    ASSERT_TRUE(::WriteFile(h, bytes.data(), size, &put, nullptr) && put == size);
    ASSERT_TRUE(SetFileTime(h, &created, nullptr, &written));
    CloseHandle(h);
    return;
  }
  CloseHandle(h);
  std::string made = how == "rename" ? path + ".NEW" : path;
  if (how == "recase") {
    // Created again under its name in small letters, which the system
    // finds at the old path by matching another case than the disk's.
    const size_t slash = made.rfind('\\') + 1;
    for (size_t i = slash; i < made.size(); ++i) made[i] = (char)std::tolower((unsigned char)made[i]);
    ASSERT_NE(made, path);
  }
  if (how == "recreate" || how == "recase") {
    ASSERT_TRUE(DeleteFileA(path.c_str())) << GetLastError();
  }
  h = CreateFileA(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << made << " " << GetLastError();
  ASSERT_TRUE(::WriteFile(h, bytes.data(), size, &put, nullptr) && put == size);
  ASSERT_TRUE(SetFileTime(h, &created, nullptr, &written));
  CloseHandle(h);
  if (how == "rename") {
    ASSERT_TRUE(MoveFileExA(made.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) << GetLastError();
  }
}

}  // namespace
