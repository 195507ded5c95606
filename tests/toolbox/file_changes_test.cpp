#include <gtest/gtest.h>

#include <string>

#include "toolbox/files/file_changes.h"

namespace {

// What a reader learnt at a clock reading is stale exactly when the file
// changed after it: the quick answer while nothing changed at all must
// agree with the file's own last change in every case.
TEST(FileChanges, ChangedSinceAgreesWithTheLastChangeOfTheFile) {
  const std::string a = "C:\\MAPS\\USA\\STATES.OBJ", b = "C:\\MAPS\\USA\\STATES.SUM";
  const u32 start = FileChangeClock();
  EXPECT_FALSE(FileChangedSince(a.c_str(), start)) << "nothing changed since";
  NoteFileChanged("c:/maps/usa/states.obj;1");  // the same file in another spelling
  const u32 afterA = FileChangeClock();
  ASSERT_GT(afterA, start);
  NoteFileChanged(b.c_str());
  const u32 afterB = FileChangeClock();

  struct Case {
    const std::string* path;
    u32 clock;
    bool stale;
  } cases[] = {
      {&a, start, true}, {&a, afterA, false}, {&a, afterB, false},
      {&b, start, true}, {&b, afterA, true},  {&b, afterB, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileChangedSince(c.path->c_str(), c.clock), c.stale) << *c.path << " at " << c.clock;
    EXPECT_EQ(FileChangedSince(c.path->c_str(), c.clock), FileLastChanged(c.path->c_str()) > c.clock);
  }
  EXPECT_FALSE(FileChangedSince("C:\\MAPS\\OTHER.OBJ", start)) << "another file";

  // A change that may touch any file makes everything learnt before it stale.
  NoteFilesChanged();
  EXPECT_TRUE(FileChangedSince("C:\\MAPS\\OTHER.OBJ", afterB));
  EXPECT_FALSE(FileChangedSince("C:\\MAPS\\OTHER.OBJ", FileChangeClock()));
}

}  // namespace
