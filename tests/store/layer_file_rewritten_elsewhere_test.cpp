// A layer file that another program rewrites while the program has its
// files closed (as the idle step leaves them) is read again before the next
// creation counts into its .LYR: with fewer objects and with more on the
// disk than the program last knew, the .LYR after the creation counts the
// live records of the .SUM, the new object among them.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_list.h"
#include "toolbox/files/buffered_file.h"
#include "support/file_change_faults.h"
#include "support/two_maps.h"

namespace {

class LayerFileRewrittenElsewhere : public TwoMapTest, public ::testing::WithParamInterface<i32> {
 protected:
  void SetUp() override {
    TwoMapTest::SetUp();
    MakeTwoMaps({{"Trees", 0}});
    trees_ = LayerNameToID("Trees");
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    TwoMapTest::TearDown();
  }

  // Points k along a diagonal, the position or -1.
  i32 CreatePoint(i32 map, const char* name, i32 k) {
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = trees_;
    p.type = kObjectPoint;
    p.prefix = "";
    p.name = name;
    i32 x = 100000000 + 1000 * k, y = 40000000 + 500 * k;
    p.rect = WRect{y, x, y, x};
    return CreateTestObject(p).position;
  }

  std::string PathIn(i32 map, const char* extension) {
    i32 mi = MapIDToIndex(map);
    i32 fi = LayerIDToFileIndex(mi, trees_);
    return fi < 0 ? "" : Folder(map) + LayerFileAt(mi, fi)->baseName + extension;
  }

  i32 trees_ = 0;
};

}  // namespace

// Alpha's Trees holds 7 objects; the other program leaves fewer or more
// there, written as Beta's Trees are and copied over Alpha's files.
TEST_P(LayerFileRewrittenElsewhere, ACreationCountsTheObjectsOnTheDiskNotThoseLastKnown) {
  const i32 elsewhere = GetParam();
  for (i32 k = 0; k < 7; ++k) ASSERT_GE(CreatePoint(alpha_, "Oak", k), 0);
  for (i32 k = 0; k < elsewhere; ++k) ASSERT_GE(CreatePoint(beta_, "Elm", k), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  for (const char* extension : {".LYR", ".SUM", ".OBJ"})
    WriteFile(PathIn(alpha_, extension), ReadFile(PathIn(beta_, extension)));

  ASSERT_GE(CreatePoint(alpha_, "Ash", 20), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);

  const FolderImage image = TakeFolderImage(PathOf(""));
  EXPECT_EQ(DescribeLayerFileFaults(image), "");
  EXPECT_EQ(ImageBE32(image.at(PathIn(alpha_, ".LYR")), 48), (uint32_t)elsewhere + 1);
  const i32 mi = MapIDToIndex(alpha_);
  EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, trees_))->objectCount, elsewhere + 1);
  // The new object went in beside the other program's, none of Alpha's own.
  const std::string& obj = image.at(PathIn(alpha_, ".OBJ"));
  EXPECT_NE(obj.find("Ash"), std::string::npos);
  EXPECT_EQ(obj.find("Oak"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FewerAndMore, LayerFileRewrittenElsewhere, ::testing::Values(6, 9));

// Drawings read a layer file's .SUM and .OBJ from copies in memory and
// spend one look at each file's size and time per drawing, the look shared
// by the copy's check and the layer file's stamp. Another program replaces
// some of Alpha's files by rename between two drawings, after a drawing
// that read both files or only the .SUM (nothing of the layer file in
// view), or while that drawing has them open: the next drawing reads what
// the disk holds now, and the layer file's count is the one in the .LYR on
// the disk.
namespace {

class LayerFileReplacedBetweenDrawings : public LayerFileRewrittenElsewhere {
 protected:
  // Sets the file's write and creation times, minutes ago, as another
  // program's clock left them: files this old are read into copies.
  void SetMinutesAgo(const std::string& rel, int minutes) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= (unsigned long long)minutes * 60 * 10000000ull;
    const FILETIME when = {t.LowPart, t.HighPart};
    HANDLE h = CreateFileA(PathOf(rel).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, &when, nullptr, &when));
    CloseHandle(h);
  }
  static std::string ReadWhole(BufferedFile* f) {
    std::string out((size_t)f->fileLength, '\0');
    if (SetFPosBuf(f, 0) != 0) return "<seek failed>";
    for (i32 at = 0; at < f->fileLength; at += f->bufferSize) {
      i32 count = f->fileLength - at < f->bufferSize ? f->fileLength - at : f->bufferSize;
      if (FSReadBuf(f, &count, &out[(size_t)at]) != 0) return "<read failed>";
    }
    return out;
  }
  // What a drawing of Alpha's Trees reads: the .SUM whole and (when
  // withObj) the .OBJ through the window a drawing asks for, the .OBJ
  // first when objFirst.
  // meanwhile runs before the drawing's end closes the files.
  void Draw(bool withObj, std::string* sum, std::string* obj, bool objFirst = false,
            const std::function<void()>& meanwhile = nullptr) {
    BeginReadOnlyFiles();
    i32 mi, fi;
    for (int step = 0; step < 2; ++step) {
      if ((step == 0) == objFirst) {
        if (!withObj) continue;
        ASSERT_EQ(AllocateSpaceForFile(alpha_, trees_, kObjFileType, -100000, &mi, &fi), 0);
        *obj = ReadWhole(CurrentObjFile());
      } else {
        ASSERT_EQ(AllocateSpaceForFile(alpha_, trees_, kSumFileType, 0, &mi, &fi), 0);
        *sum = ReadWhole(CurrentSumFile());
      }
    }
    if (meanwhile) meanwhile();
    EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  }
  static std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
};

}  // namespace

TEST_P(LayerFileReplacedBetweenDrawings, TheNextDrawingReadsTheFilesOnTheDisk) {
  const i32 elsewhere = GetParam();  // 7: the other program's files are as long as Alpha's
  for (i32 k = 0; k < 7; ++k) ASSERT_GE(CreatePoint(alpha_, "Oak", k), 0);
  for (i32 k = 0; k < elsewhere; ++k) ASSERT_GE(CreatePoint(beta_, "Elm", k), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  const char* kAll[] = {".LYR", ".SUM", ".OBJ"};
  const struct Case {
    const char* replaced;  // extensions, by rename
    bool firstReadsObj;    // the drawing before the replacement read the .OBJ
    bool whileOpen;        // replaced while that drawing has the files open
  } cases[] = {
      {".OBJ", true, false},        {".OBJ", false, false},        {".SUM", true, false},
      {".SUM", false, false},       {".LYR.SUM.OBJ", true, false}, {".LYR.SUM.OBJ", false, false},
      {".LYR.SUM.OBJ", true, true}, {".LYR.SUM.OBJ", false, true}, {".OBJ", true, true},
  };
  const std::string original[] = {Text(ReadFile(PathIn(alpha_, ".LYR"))), Text(ReadFile(PathIn(alpha_, ".SUM"))),
                                  Text(ReadFile(PathIn(alpha_, ".OBJ")))};
  // sameTimes: each new file carries the write and creation times of the
  // file it replaces, as a copy restored from a backup may.
  for (bool sameTimes : {false, true})
  for (const Case& c : cases)
    for (bool objFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.replaced) +
                   (c.firstReadsObj ? ", after a drawing of both" : ", after one of the .SUM") +
                   (c.whileOpen ? " (while it has them open)" : "") +
                   (objFirst ? ", the .OBJ read first" : ", the .SUM read first") +
                   (sameTimes ? ", at the old times" : ""));
      // Alpha's own files again, the layer file read afresh, as at a start.
      for (int e = 0; e < 3; ++e) {
        WriteFile(PathIn(alpha_, kAll[e]), std::vector<uint8_t>(original[e].begin(), original[e].end()));
        SetMinutesAgo(PathIn(alpha_, kAll[e]), 10);
      }
      const i32 mi = MapIDToIndex(alpha_);
      ASSERT_EQ(ReadLayerFileImage(EditLayerFileAt(mi, LayerIDToFileIndex(mi, trees_))), 0);
      std::string sum, obj;
      Draw(true, &sum, &obj);  // the stamp of a drawing
      ASSERT_EQ(sum, original[1]);
      ASSERT_EQ(obj, original[2]);
      auto replace = [&]() {
        for (const char* e : kAll) {
          if (!std::strstr(c.replaced, e)) continue;
          const std::string fresh = Folder(alpha_) + "NEW" + e;
          WriteFile(fresh, ReadFile(PathIn(beta_, e)));
          SetMinutesAgo(fresh, 5);
          if (sameTimes) {
            FILETIME created, written;
            HANDLE old = CreateFileA(PathOf(PathIn(alpha_, e)).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
            ASSERT_NE(old, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(GetFileTime(old, &created, nullptr, &written));
            CloseHandle(old);
            HANDLE made = CreateFileA(PathOf(fresh).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
            ASSERT_NE(made, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(SetFileTime(made, &created, nullptr, &written));
            CloseHandle(made);
          }
          EXPECT_TRUE(MoveFileExA(PathOf(fresh).c_str(), PathOf(PathIn(alpha_, e)).c_str(), MOVEFILE_REPLACE_EXISTING));
        }
      };
      if (c.whileOpen) {
        Draw(c.firstReadsObj, &sum, &obj, false, replace);
      } else {
        Draw(c.firstReadsObj, &sum, &obj);
        replace();
      }
      Draw(true, &sum, &obj, objFirst);
      EXPECT_EQ(sum, Text(ReadFile(PathIn(alpha_, ".SUM"))));
      EXPECT_EQ(obj, Text(ReadFile(PathIn(alpha_, ".OBJ"))));
      const std::string lyr = Text(ReadFile(PathIn(alpha_, ".LYR")));
      EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, trees_))->objectCount, (i32)ImageBE32(lyr, 48));
    }
}

INSTANTIATE_TEST_SUITE_P(AsLongAndLonger, LayerFileReplacedBetweenDrawings, ::testing::Values(7, 9));
