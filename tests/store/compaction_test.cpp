// Compaction of a layer file: the live objects only, read back byte for
// byte in spatial order, the .SM2 exactly when there are full blocks, and a
// layer file that survives a failure at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "geometry/world_coords.h"
#include "store/compaction/block_bounds.h"
#include "store/compaction/compact_files.h"
#include "store/records/big_endian.h"
#include "store/records/summary_record.h"
#include "store/records/wrect_disk.h"
#include "support/alert_script.h"
#include "support/layer_file_fixture.h"
#include "support/temp_folder.h"
#include "toolbox/files/record_sort.h"
#include "toolbox/files/volumes.h"

namespace {

// The step at which the hook reports failure, shared by the tests and FailAtStep. It is 0 for a
// compaction that is to go through.
i32 gFailAt = 0;
i32 FailAtStep(i32 step) { return step == gFailAt ? -1 : 0; }

// Each test runs on one layer file, ROADS, in a temporary folder. WriteLayerFile makes it and
// keeps the bytes of the live objects in live_, Compact rewrites it, and ExpectCompacted compares
// the new files with live_.
class CompactionTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    volume_ = GetPathVolume(Folder().c_str());
    gFailAt = 0;
    InstallCompactFault(FailAtStep);
  }
  // The fault hook and the sort budget are settings outside the fixture object, so they are reset
  // here. This also holds for a test that a failed ASSERT ended early.
  void TearDown() override {
    InstallCompactFault(nullptr);
    SetRecordSortBudget(0);
    TempFolderTest::TearDown();
  }

  // n objects, every deletedEvery-th one deleted (0: none).
  void WriteLayerFile(int n, int deletedEvery) {
    FixtureLayerFile file;
    for (int k = 0; k < n; ++k) {
      FixtureObject o;
      o.id = ObjectID{0x51000000u, (uint32_t)k};
      o.rect = FixtureRect(k, n);
      o.name = "Obj" + std::to_string(k);
      // Object 0 is among the deleted ones: with n = 300 and deletedEvery = 3, objects 0, 3, ...
      // 297 are deleted and 200 stay live.
      o.deleted = deletedEvery > 0 && k % deletedEvery == 0;
      int32_t at = file.Add(o);
      // The key k is also the id's word1, by which ExpectCompacted finds the object again after
      // sorting has moved it. Entries are only added or overwritten, so a test that writes several
      // layer files clears live_ between them.
      if (!o.deleted) live_[k] = RecordAt(file.obj, at);
    }
    ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  }
  // The big-endian length at the start of a record does not count its own 4 bytes, so the whole
  // record is 4 + length bytes. The caller must pass a position where a sound record begins.
  static std::string RecordAt(const std::vector<uint8_t>& obj, int32_t at) {
    int32_t length = GetBE32(obj.data() + at);
    return std::string((const char*)obj.data() + at, 4 + length);
  }
  std::vector<SummaryRecord> ReadSum() const {
    std::vector<uint8_t> bytes = ReadBytes("ROADS.SUM");
    std::vector<SummaryRecord> recs(bytes.size() / 32);
    for (size_t i = 0; i < recs.size(); ++i) SummaryRecordFromDisk(bytes.data() + 32 * i, &recs[i]);
    return recs;
  }
  // Every record of the new .SUM names its object's old bytes, in spatial order.
  void ExpectCompacted() {
    std::vector<SummaryRecord> recs = ReadSum();
    std::vector<uint8_t> obj = ReadBytes("ROADS.OBJ");
    ASSERT_EQ(recs.size(), live_.size());
    int32_t expected = 0;
    u32 lastKey = 0;
    i16 lastDepth = 0;
    for (const SummaryRecord& r : recs) {
      // The first record must be at 0 and each next one where the previous object ended. A gap, an
      // overlap or a negative position of a deleted record therefore fails here.
      ASSERT_EQ(r.position, expected) << "objects are copied back to back in record order";
      ASSERT_TRUE(live_.count((int)r.id.word1));
      std::string bytes = RecordAt(obj, r.position);
      ASSERT_EQ(bytes, live_[(int)r.id.word1]);
      expected += (int32_t)bytes.size();
      i16 depth = 0;
      u32 key = WRectToSpatialKey(r.rect, &depth);
      // Records with equal keys are ordered by depth, and a tie in both is accepted in either
      // order.
      ASSERT_TRUE(key > lastKey || (key == lastKey && depth >= lastDepth)) << "spatial order";
      lastKey = key;
      lastDepth = depth;
    }
    // Nothing may follow the last object, such as bytes of deleted objects left at the end.
    EXPECT_EQ((size_t)expected, obj.size());
  }
  i32 Compact() { return CompactLayerFileSet(volume_, Dir(), "ROADS", nullptr); }

  VolumeIndex volume_ = kNoVolume;
  std::map<int, std::string> live_;
};

TEST_F(CompactionTest, LiveObjectsReadBackIdenticalInSpatialOrder) {
  WriteLayerFile(300, 3);
  ASSERT_EQ(Compact(), 0);
  ExpectCompacted();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ROADS.OBJ", "ROADS.SUM"}));  // no temporaries, no .SM2
}

TEST_F(CompactionTest, ExternalMergeSortGivesTheSameOrder) {
  // 650 of the 2600 objects are deleted. The 1950 live ones are more than one run of 1000 can
  // hold, so there is something to merge.
  WriteLayerFile(2600, 4);
  SetRecordSortBudget(32 * 1000);  // runs of 1000 records, merged through files
  ASSERT_EQ(Compact(), 0);
  ExpectCompacted();
}

TEST_F(CompactionTest, BlockBoundsFileHoldsOneEntryPerFullBlock) {
  // Only full blocks of 1000 live records get a 16-byte entry: 999 records give none, 1000 give
  // one, and 2500 give two, the last 500 having no entry.
  const struct {
    int live;
    size_t sm2Bytes;  // 0: no .SM2
  } kCases[] = {{999, 0}, {1000, 16}, {2500, 32}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.live);
    live_.clear();
    // Twice as many records, every other one deleted.
    WriteLayerFile(2 * c.live, 2);
    // 48 bytes is a size that no case expects, so an old file left in place cannot pass for a new
    // one.
    WriteRaw("ROADS.SM2", std::string(48, 'x'));  // an old one goes in every case
    ASSERT_EQ(Compact(), 0);
    ExpectCompacted();
    if (c.sm2Bytes == 0) {
      EXPECT_FALSE(Exists("ROADS.SM2"));
      continue;
    }
    std::vector<uint8_t> sm2 = ReadBytes("ROADS.SM2");
    ASSERT_EQ(sm2.size(), c.sm2Bytes);
    std::vector<SummaryRecord> recs = ReadSum();
    for (size_t block = 0; block < sm2.size() / 16; ++block) {
      WRect expected = EmptyWRect;
      // The expected bounds are computed from the sorted .SUM as read back, since a block is 1000
      // neighbours in the new order, not in the old one.
      for (size_t i = block * 1000; i < block * 1000 + 1000; ++i) expected = UnionWRect(expected, recs[i].rect);
      WRect stored;
      WRectFromDisk(sm2.data() + 16 * block, &stored);
      EXPECT_TRUE(EqualWRects(stored, expected)) << "block " << block;
    }
  }
}

TEST_F(CompactionTest, BlockOfOnlyDeletedAndAliasRecordsKeepsTheEmptyRect) {
  BlockBoundsBuild build = {};
  ASSERT_EQ(BeginBlockBounds(&build), 0);
  for (i32 i = 0; i < 1000; ++i) {
    SummaryRecord rec = {};
    // ~i is negative for each odd i, for example -2 for 1, while the even records keep a position
    // of 0 or more.
    rec.position = i % 2 ? ~i : i;
    rec.rect = i % 2 ? WRect{1, 1, 5, 5} : ZeroWRect;  // deleted, or an alias
    ASSERT_EQ(UpdateSM2Bounds(rec, i, &build), 0);
  }
  // The 1000th record completes the block, so exactly one entry is there. It is still empty
  // because neither the deleted records' real rectangle nor the zero one was added to it.
  ASSERT_EQ(GetHandleSize(build.sm2Bounds), (i32)sizeof(WRect));
  EXPECT_TRUE(EqualWRects(*(WRect*)*build.sm2Bounds, EmptyWRect));
  EndBlockBounds(&build);
}

// The status and the state of the files are checked apart, because they can differ: a failure at
// kCompactBlockBounds is returned as an error although the new .SUM and .OBJ are already in place.
TEST_F(CompactionTest, FailureAtAnyStepLosesNothing) {
  const struct {
    i32 step;
    bool compacted;  // the new files are in despite the failure
  } kCases[] = {{kCompactFilter, false},     {kCompactSort, false},       {kCompactCopy, false},
                {kCompactFlush, false},      {kCompactBackupSum, false},  {kCompactBackupObj, false},
                {kCompactInstallSum, false}, {kCompactInstallObj, false}, {kCompactDeleteBackups, true},
                {kCompactBlockBounds, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.step);
    live_.clear();
    WriteLayerFile(1200, 5);
    WriteRaw("ROADS.SM2", std::string(16, 'o'));
    const std::vector<uint8_t> sum = ReadBytes("ROADS.SUM"), obj = ReadBytes("ROADS.OBJ");
    gFailAt = c.step;
    AlertScript alerts;  // the failure's report
    i32 status = Compact();
    // Cleared before the recovery below, which is to run without the fault.
    gFailAt = 0;
    if (c.step == kCompactDeleteBackups) {
      EXPECT_EQ(status, 0);  // a backup left over is no loss
    } else {
      EXPECT_NE(status, 0);
    }
    if (c.compacted) {
      ExpectCompacted();
      // 960 live records fill no block: the old .SM2 went and no new one is made.
      EXPECT_FALSE(Exists("ROADS.SM2")) << "a stale .SM2";
    } else {
      EXPECT_EQ(ReadBytes("ROADS.SUM"), sum);
      EXPECT_EQ(ReadBytes("ROADS.OBJ"), obj);
      EXPECT_EQ(ReadRaw("ROADS.SM2"), std::string(16, 'o'));  // still describes the old files
      // Temporaries and backups must be gone before any recovery has run. The compacted cases are
      // checked for left-overs only after it, since a failed deletion may leave a backup until
      // then.
      EXPECT_EQ(Listing(), (std::vector<std::string>{"ROADS.OBJ", "ROADS.SM2", "ROADS.SUM"}));
    }
    // A later run finds nothing to recover and leaves no left-overs.
    RecoverInterruptedCompaction(volume_, Dir(), "ROADS");
    for (const std::string& name : Listing())
      EXPECT_TRUE(name == "ROADS.OBJ" || name == "ROADS.SUM" || name == "ROADS.SM2") << name;
    // The next case starts from an empty folder, so no file of this one can affect its listing.
    for (const std::string& name : Listing()) DeleteFileA(In(name).c_str());
  }
}

// This is the state of a compaction cut off between moving the old .SUM away and putting the new
// one in. Recovery must rename ROADS.CB1 back and drop the unfinished ROADS.CM2.
TEST_F(CompactionTest, BackupWithoutItsOriginalIsPutBack) {
  WriteLayerFile(20, 0);
  const std::vector<uint8_t> sum = ReadBytes("ROADS.SUM");
  ASSERT_TRUE(MoveFileA(In("ROADS.SUM").c_str(), In("ROADS.CB1").c_str()));
  WriteRaw("ROADS.CM2", "half-written");
  RecoverInterruptedCompaction(volume_, Dir(), "ROADS");
  EXPECT_EQ(ReadBytes("ROADS.SUM"), sum);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ROADS.OBJ", "ROADS.SUM"}));
}

// A result other than 0 asks the compaction to stop, here at the first call.
i32 StopAtOnce(i16) { return 1; }

// A stop has a status of its own, kCompactStopped, and must leave neither changes nor temporaries.
TEST_F(CompactionTest, StoppedCopyLeavesTheLayerFileAsItWas) {
  WriteLayerFile(500, 2);
  const std::vector<uint8_t> sum = ReadBytes("ROADS.SUM"), obj = ReadBytes("ROADS.OBJ");
  CompactProgress progress = {nullptr, nullptr, StopAtOnce};
  EXPECT_EQ(CompactLayerFileSet(volume_, Dir(), "ROADS", &progress), kCompactStopped);
  EXPECT_EQ(ReadBytes("ROADS.SUM"), sum);
  EXPECT_EQ(ReadBytes("ROADS.OBJ"), obj);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ROADS.OBJ", "ROADS.SUM"}));
}

TEST_F(CompactionTest, RecordRunningPastTheObjectFileStopsWithoutChange) {
  WriteLayerFile(50, 0);
  std::vector<uint8_t> obj = ReadBytes("ROADS.OBJ");
  PutBE32(obj.data(), 1 << 20);  // the first record claims a megabyte
  // obj already holds the false length, so the comparison at the end is with the damaged file:
  // compaction must not alter it either.
  WriteBytes("ROADS.OBJ", obj);
  const std::vector<uint8_t> sum = ReadBytes("ROADS.SUM");
  AlertScript alerts;
  EXPECT_NE(Compact(), 0);
  EXPECT_EQ(ReadBytes("ROADS.SUM"), sum);
  EXPECT_EQ(ReadBytes("ROADS.OBJ"), obj);
}

}  // namespace
