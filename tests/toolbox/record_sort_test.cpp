/*
 * Sorts and filters files of fixed-size records in a temporary folder and checks the result, the
 * progress reports and the files left behind. The fixture makes a source and a destination folder,
 * writes numbered records to data.sum and runs a RecordFileJob on it. SetRecordSortBudget sets the
 * memory a job may use, and so decides whether a sort is done in one run or split in halves and
 * merged. The callbacks are plain functions, so what they see is gathered in globals that SetUp
 * clears before each test.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/record_sort.h"
#include "support/temp_folder.h"

namespace {

const i32 kSize = 32;

// The key is what gets sorted; seq is the record's place in the source, so a test can tell records
// with equal keys apart.
struct Rec {
  u32 key;
  u32 seq;
  char fill[24];
};
// Records are written and read back as raw bytes in steps of kSize, so any padding would shift
// every record after the first.
static_assert(sizeof(Rec) == kSize, "test record size");

// Compares instead of subtracting, since the difference of two u32 values need not fit in an int.
int ByKey(const void* a, const void* b) {
  u32 x = ((const Rec*)a)->key, y = ((const Rec*)b)->key;
  return x < y ? -1 : x > y ? 1 : 0;
}
// Greater and smaller told by results beyond 16 bits.
int ByKeyWide(const void* a, const void* b) { return ByKey(a, b) * 65536; }

std::vector<std::string> gStatus;
std::vector<int> gPercents;
// The number of percent reports after which Stop is pressed; a negative value means no press.
int gStopAfter = -1;
std::string gDstFolder;
std::vector<std::string> gTempsSeen;

// Lists the destination folder at each status report, while the sort is still under way, because
// the temporary files are gone once it returns. Each name is noted once, however often it is seen.
void NoteStatus(const char* text) {
  gStatus.push_back(text);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((gDstFolder + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string n = fd.cFileName;
    if (n.rfind("srttemp", 0) == 0 && std::find(gTempsSeen.begin(), gTempsSeen.end(), n) == gTempsSeen.end())
      gTempsSeen.push_back(n);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}
// Presses Stop from inside the callback, at one exact report, so a stopped job ends at the same
// point in each run.
void NotePercent(i16 p) {
  gPercents.push_back(p);
  if (gStopAfter >= 0 && (int)gPercents.size() == gStopAfter) PressProgressStop();
}

class RecordSort : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(CreateDirectoryA(In("src").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("dst").c_str(), nullptr));
    ASSERT_EQ(GetIDFromDirectory(&src_, In("src\\").c_str(), 1), 1);
    ASSERT_EQ(GetIDFromDirectory(&dst_, In("dst\\").c_str(), 1), 1);
    gStatus.clear();
    gPercents.clear();
    gTempsSeen.clear();
    gStopAfter = -1;
    gDstFolder = In("dst\\");
  }
  // The budget and the dialog outlive the fixture, so both are put back here, even when a test
  // ends early on a failed ASSERT.
  void TearDown() override {
    SetRecordSortBudget(0);
    CloseProgressDialog(nullptr);
    TempFolderTest::TearDown();
  }

  // The generator is seeded with the count, so the same arguments give the same records each time.
  // Keys lie in 0 to keys - 1; a small range forces many equal keys.
  std::vector<Rec> MakeRecords(int n, u32 keys) {
    std::mt19937 rng(n);
    std::vector<Rec> recs(n);
    for (int i = 0; i < n; i++) {
      // Clears the whole record first, as snprintf writes fill only as far as its terminator and
      // all 32 bytes go to the file.
      recs[i] = Rec();
      recs[i].key = (u32)(rng() % keys);
      recs[i].seq = (u32)i;
      snprintf(recs[i].fill, sizeof recs[i].fill, "r%d", i);
    }
    return recs;
  }
  void WriteSource(const std::vector<Rec>& recs, const std::string& tail = "") {
    WriteRaw("src\\data.sum", std::string((const char*)recs.data(), recs.size() * kSize) + tail);
  }
  std::vector<Rec> ReadDest(const char* name = "sorted.sum") {
    std::string bytes = ReadRaw(std::string("dst\\") + name);
    std::vector<Rec> recs(bytes.size() / kSize);
    if (!recs.empty()) memcpy(recs.data(), bytes.data(), recs.size() * kSize);
    return recs;
  }
  // data.sum of the source folder into the named file, records of kSize.
  RecordFileJob Job(const char* name) const {
    RecordFileJob job;
    job.srcFolder = src_;
    job.srcName = "data.sum";
    job.dstFolder = dst_;
    job.dstName = name;
    job.recordSize = kSize;
    return job;
  }
  i32 Sort(RecordCompare compare = ByKey, const char* name = "sorted.sum") {
    RecordFileJob job = Job(name);
    job.compare = compare;
    job.status = NoteStatus;
    job.percent = NotePercent;
    return SortRecordFile(job);
  }
  i32 Filter(RecordPredicate keep, PercentProc percent) {
    RecordFileJob job = Job("kept.sum");
    job.keep = keep;
    job.percent = percent;
    return FilterRecordFile(job);
  }
  static std::vector<u32> Keys(const std::vector<Rec>& recs) {
    std::vector<u32> k;
    for (const Rec& r : recs) k.push_back(r.key);
    return k;
  }
  static std::vector<u32> SortedKeys(const std::vector<Rec>& recs) {
    std::vector<u32> k = Keys(recs);
    std::sort(k.begin(), k.end());
    return k;
  }
  // Matching keys alone would miss one record lost and another of the same key written twice;
  // matching seq lists show that each record came through once.
  static std::vector<u32> SortedSeqs(const std::vector<Rec>& recs) {
    std::vector<u32> s;
    for (const Rec& r : recs) s.push_back(r.seq);
    std::sort(s.begin(), s.end());
    return s;
  }

  DirRef src_ = -1, dst_ = -1;
};

TEST_F(RecordSort, EmptySourceGivesEmptyDestinationWithoutCallbacks) {
  WriteSource({}, "short");  // a tail shorter than a record is ignored
  ASSERT_EQ(Sort(), 0);
  EXPECT_EQ(ReadRaw("dst\\sorted.sum"), "");
  EXPECT_TRUE(gStatus.empty());
  EXPECT_TRUE(gPercents.empty());
}

TEST_F(RecordSort, SixteenThousandRecordsAreOneRun) {
  SetRecordSortBudget(kSortRunRecords * kSize);  // exactly one full run
  std::vector<Rec> recs = MakeRecords(16000, 1u << 30);
  WriteSource(recs);
  ASSERT_EQ(Sort(), 0);
  EXPECT_EQ(gStatus, std::vector<std::string>{"Sorting 'data.sum' from record 1 to record 16000."});
  EXPECT_EQ(Keys(ReadDest()), SortedKeys(recs));
}

// One record over the budget halves the file: 16001 / 2 gives 8000, and the odd record goes to the
// second half.
TEST_F(RecordSort, OneRecordMoreSplitsIntoTwoRunsAndMerges) {
  SetRecordSortBudget(kSortRunRecords * kSize);  // exactly one full run
  std::vector<Rec> recs = MakeRecords(16001, 1u << 30);
  WriteSource(recs);
  ASSERT_EQ(Sort(), 0);
  EXPECT_EQ(gStatus, (std::vector<std::string>{"Sorting 'data.sum' from record 1 to record 8000.",
                                               "Sorting 'data.sum' from record 8001 to record 16001.",
                                               "Merging files (8000 + 8001 records)."}));
  std::vector<Rec> out = ReadDest();
  EXPECT_EQ(Keys(out), SortedKeys(recs));
  EXPECT_EQ(SortedSeqs(out), SortedSeqs(recs));
  EXPECT_EQ(gPercents.front(), 0);
  EXPECT_GE(gPercents.back(), 99);
  EXPECT_EQ(Listing("dst\\"), std::vector<std::string>{"sorted.sum"});
}

TEST_F(RecordSort, ExternalMergeOfManyRunsMatchesTheInMemorySort) {
  std::vector<Rec> recs = MakeRecords(9000, 500);  // many equal keys
  WriteSource(recs);
  // 9000 records are halved until they fit in 2000: 4500, 2250, 1125. That makes eight runs, and
  // joining eight runs in pairs takes seven merges, the counts checked below.
  SetRecordSortBudget(64000);  // runs of 2,000 records
  ASSERT_EQ(Sort(), 0);
  std::vector<Rec> merged = ReadDest();
  EXPECT_EQ(Keys(merged), SortedKeys(recs));
  EXPECT_EQ(SortedSeqs(merged), SortedSeqs(recs));
  // Equal records keep the first half before the second.
  for (size_t i = 1; i < merged.size(); i++) {
    // Checks the order between the two halves of the source, not among all equal records: after a
    // record with seq 4500 or more, one of the same key from the first half would be an error.
    bool sameKeyAfterSecondHalf = merged[i].key == merged[i - 1].key && merged[i - 1].seq >= 4500;
    EXPECT_TRUE(!sameKeyAfterSecondHalf || merged[i].seq >= 4500) << i;
  }
  int sorts = 0, merges = 0;
  for (const std::string& s : gStatus) (s.rfind("Sorting", 0) == 0 ? sorts : merges)++;
  EXPECT_EQ(sorts, 8);
  EXPECT_EQ(merges, 7);
  for (int p : gPercents) EXPECT_TRUE(p >= 0 && p <= 100) << p;
  // Every temporary lived beside the destination and is gone.
  std::sort(gTempsSeen.begin(), gTempsSeen.end());
  EXPECT_EQ(gTempsSeen, (std::vector<std::string>{"srttempA.0", "srttempA.1", "srttempA.2", "srttempB.0", "srttempB.1",
                                                  "srttempB.2"}));
  EXPECT_EQ(Listing("dst\\"), std::vector<std::string>{"sorted.sum"});
  EXPECT_EQ(Listing("src\\"), std::vector<std::string>{"data.sum"});

  // Lifts the small budget so the same source is sorted in memory. Keys alone are compared,
  // because equal records may come out in another order.
  SetRecordSortBudget(0);
  ASSERT_EQ(Sort(ByKey, "inmemory.sum"), 0);
  EXPECT_EQ(Keys(ReadDest("inmemory.sum")), Keys(merged));
}

TEST_F(RecordSort, MergeHonoursCompareResultsBeyondSixteenBits) {
  // At 64000 bytes, 5000 records do not fit and must be merged. ByKeyWide returns multiples of
  // 65536, whose low 16 bits are zero, so a merge that cut the result to 16 bits would take all
  // keys as equal.
  std::vector<Rec> recs = MakeRecords(5000, 1u << 30);
  WriteSource(recs);
  SetRecordSortBudget(64000);
  ASSERT_EQ(Sort(ByKeyWide), 0);
  EXPECT_EQ(Keys(ReadDest()), SortedKeys(recs));
}

// A budget smaller than one record (0 is what a failed budget query gives)
// still ends: a lone record is sorted, and more records need a merge that
// such a budget cannot hold.
TEST_F(RecordSort, BudgetBelowOneRecordEndsWithoutLeavingFiles) {
  SetRecordSortBudget(kSize - 1);
  std::vector<Rec> one = MakeRecords(1, 10);
  WriteSource(one);
  ASSERT_EQ(Sort(), 0);
  EXPECT_EQ(Keys(ReadDest()), Keys(one));

  WriteSource(MakeRecords(100, 10));
  EXPECT_EQ(Sort(ByKey, "more.sum"), -1);
  EXPECT_EQ(Listing("dst\\"), std::vector<std::string>{"sorted.sum"});
}

TEST_F(RecordSort, MergeWithoutRoomForItsBuffersFailsAndLeavesNothing) {
  // 1000 records take 32000 bytes, more than the budget below, so the sort cannot avoid a merge.
  // The stale merge1 must be gone afterwards too, since the folder is expected to be empty.
  WriteSource(MakeRecords(1000, 100));
  WriteRaw("dst\\merge1", "stale");
  SetRecordSortBudget(20000);  // merge buffers of 6,656 bytes
  EXPECT_EQ(Sort(), -1);
  EXPECT_TRUE(Listing("dst\\").empty());
}

TEST_F(RecordSort, StopEndsTheSortAndLeavesNothing) {
  std::vector<Rec> recs = MakeRecords(6000, 1000);
  WriteSource(recs);
  SetRecordSortBudget(64000);
  OpenProgressDialog("Please wait...", nullptr);
  // The press needs the open dialog. The 40th report is the last one, so the sort must notice the
  // stop before it reports again.
  gStopAfter = 40;
  EXPECT_EQ(Sort(), kRecordSortStopped);
  EXPECT_EQ(kRecordSortStopped, kUserCancelled);
  EXPECT_EQ((int)gPercents.size(), 40);  // nothing more after Stop
  EXPECT_TRUE(Listing("dst\\").empty());
  EXPECT_EQ(Listing("src\\"), std::vector<std::string>{"data.sum"});
}

TEST_F(RecordSort, ProgressDialogCallbacksShowTheWork) {
  WriteSource(MakeRecords(3000, 1000));
  SetRecordSortBudget(64000);
  OpenProgressDialog("Please wait...", nullptr);
  RecordFileJob job = Job("sorted.sum");
  job.compare = ByKey;
  job.status = ShowProgressStatus;
  job.percent = SetProgressPercent;
  ASSERT_EQ(SortRecordFile(job), 0);
  // 3000 records exceed the 2000 that fit, so two runs of 1500 are merged. ShowProgressStatus
  // empties the bar at each new status, so the percent read next is the merge's own.
  EXPECT_STREQ(GetProgressText(2), "Merging files (1500 + 1500 records).");
  EXPECT_GE(GetProgressPercent(), 98);
}

TEST_F(RecordSort, SortOntoItsOwnSourceIsRefused) {
  std::vector<Rec> recs = MakeRecords(10, 5);
  WriteSource(recs);
  // Differs from data.sum in case alone, which names the same file on Windows. The check has to
  // see through that before the destination is opened, or the source would be overwritten.
  RecordFileJob job = Job("DATA.SUM");
  job.dstFolder = src_;
  job.compare = ByKey;
  EXPECT_EQ(SortRecordFile(job), -1);
  EXPECT_EQ(ReadRaw("src\\data.sum"), std::string((const char*)recs.data(), recs.size() * kSize));
}

TEST_F(RecordSort, MissingSourceFailsWithoutTouchingTheDestination) {
  WriteRaw("dst\\sorted.sum", "keep");
  EXPECT_EQ(Sort(), -1);
  EXPECT_EQ(ReadRaw("dst\\sorted.sum"), "keep");
}

i32 KeepEven(const void* r) { return ((const Rec*)r)->seq % 2 == 0; }
i32 KeepNone(const void*) { return 0; }

TEST_F(RecordSort, FilterKeepsRecordsInTheirOrder) {
  std::vector<Rec> recs = MakeRecords(5001, 1000);
  WriteSource(recs);
  // 5001 records in chunks of 312 make 16 full chunks (4992 records) and one of 9, hence 17
  // percent reports, one for each chunk. The even seq values from 0 to 5000 are 2501 records.
  SetRecordSortBudget(20000);  // chunks of 312 records
  ASSERT_EQ(Filter(KeepEven, NotePercent), 0);
  std::vector<Rec> kept = ReadDest("kept.sum");
  ASSERT_EQ(kept.size(), 2501u);
  for (size_t i = 0; i < kept.size(); i++) EXPECT_EQ(kept[i].seq, 2 * i);
  EXPECT_EQ(gPercents.size(), 17u);
  EXPECT_EQ(gPercents.front(), 0);
  EXPECT_TRUE(std::is_sorted(gPercents.begin(), gPercents.end()));
  EXPECT_LE(gPercents.back(), 100);
}

TEST_F(RecordSort, FilterKeepingNothingGivesAnEmptyFile) {
  WriteSource(MakeRecords(100, 10));
  ASSERT_EQ(Filter(KeepNone, nullptr), 0);
  EXPECT_EQ(ReadRaw("dst\\kept.sum"), "");
  // An empty source has no chunks, so the filter succeeds without a single percent report.
  WriteSource({});
  gPercents.clear();
  ASSERT_EQ(Filter(KeepEven, NotePercent), 0);
  EXPECT_EQ(ReadRaw("dst\\kept.sum"), "");
  EXPECT_TRUE(gPercents.empty());
}

TEST_F(RecordSort, StoppedFilterLeavesNoDestination) {
  WriteSource(MakeRecords(5000, 10));
  SetRecordSortBudget(20000);
  OpenProgressDialog("Please wait...", nullptr);
  // Stops at the third of the 17 reports this size would give, with the work under way, so a
  // partly written kept.sum must be removed.
  gStopAfter = 3;
  EXPECT_EQ(Filter(KeepEven, NotePercent), kRecordSortStopped);
  EXPECT_TRUE(Listing("dst\\").empty());
}

}  // namespace
