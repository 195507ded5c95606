// What an import asks of the window system: in Wine every cursor change and
// every look at the message queue is a round trip to the server, dearer
// than storing a point, so their number must follow the time an import
// takes (the watch cursor kept up, the queue looked at every half second),
// never its objects.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "exchange/import_fixture.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/system_glue.h"

namespace {

// n Simple Point lines on the layer Roads of the map Bench.
std::string SimplePoints(int n) {
  std::string text;
  char line[96];
  for (int k = 0; k < n; ++k) {
    snprintf(line, sizeof line, "%.6f\t%.6f\tPoint %d\tRoads\tBench\r\n", -100.0 + (k % 100) * 0.001,
             40.0 + (k / 100) * 0.001, k);
    text += line;
  }
  return text;
}

}  // namespace

TEST_F(ImportTest, AnImportsCursorAndQueueCallsFollowItsTimeNotItsObjects) {
  for (int n : {1000, 4000}) {
    StartEmpty();
    i32 cursors = CountCursorCalls(), polls = CountAbortPolls(), draws = CountProgressDraws();
    i32 windowPolls = CountProgressPolls();
    DWORD start = GetTickCount();
    ASSERT_EQ(Import(SimplePoints(n), "points.TXT"), 0) << n;
    DWORD took = GetTickCount() - start;
    ASSERT_EQ(LiveObjects().size(), (size_t)n);
    // A few for the import's own steps, then one each tenth of a second for
    // the cursor and each half second for the queue (each tick count can be
    // 16 ms off).
    EXPECT_LE(CountCursorCalls() - cursors, (i32)(8 + (took + 32) / 100)) << n << " objects in " << took << " ms";
    EXPECT_LE(CountAbortPolls() - polls, (i32)(4 + (took + 32) / 500)) << n << " objects in " << took << " ms";
    // The progress bar is drawn when its percent changes; the dialog's
    // window is polled (its queue and its state) once a tenth of a second.
    EXPECT_LE(CountProgressDraws() - draws, 101) << n;
    EXPECT_LE(CountProgressPolls() - windowPolls, (i32)(2 + (took + 32) / 100)) << n << " objects in " << took << " ms";
  }
}

// Making the progress dialog's windows costs more under Wine than storing a
// thousand points: the imports of a session make it once, and each shows it
// and takes it down again.
TEST_F(ImportTest, TheImportsOfASessionMakeTheirProgressDialogOnce) {
  StartEmpty();
  const i32 made = CountProgressDialogsMade();
  for (int k = 0; k < 3; ++k) {
    const i32 polls = CountProgressPolls();
    ASSERT_EQ(Import(SimplePoints(50), "points.TXT"), 0) << k;
    EXPECT_GT(CountProgressPolls(), polls) << "import " << k << " showed its dialog";
    EXPECT_EQ(IsProgressDialogOpen(), 0) << k;
  }
  EXPECT_EQ(LiveObjects().size(), 150u);
  EXPECT_LE(CountProgressDialogsMade() - made, 1);
}

// An import that makes its map and layer file asks the system whether the
// volume takes long names (a look at the mount tables under Wine, about a
// millisecond) once, not for each name it forms; and what it puts on the
// disk itself (each flush a write of the disk's own) is the same number of
// flushes for a few objects as for thousands: the batch's files and the
// files it replaces, never a window or an object.
TEST_F(ImportTest, AnImportsVolumeLooksAndFlushesAreTheSameForAFewObjectsAsForThousands) {
  i32 flushesOfFew = -1;
  for (int n : {10, 3000}) {
    StartEmpty();
    ASSERT_LT(MapNameToIndex("Bench"), 0) << "the import makes its map";
    const i32 asked = VolumeAnswersAsked(), flushes = CountFileFlushes();
    ASSERT_EQ(Import(SimplePoints(n), "points.TXT"), 0) << n;
    ASSERT_EQ(LiveObjects().size(), (size_t)n);
    ASSERT_GE(MapNameToIndex("Bench"), 0) << n;
    EXPECT_LE(VolumeAnswersAsked() - asked, 1) << n << " objects";
    const i32 flushed = CountFileFlushes() - flushes;
    EXPECT_GT(flushed, 0) << n << " objects: the import's files reach the disk";
    if (flushesOfFew < 0) {
      flushesOfFew = flushed;
    } else {
      EXPECT_EQ(flushed, flushesOfFew) << n << " objects";
    }
  }
}

// The answer kept while an import holds it is forgotten after it: a volume
// swapped between two imports is asked again.
TEST_F(ImportTest, TheVolumeIsAskedAgainByTheNextImport) {
  for (int k = 0; k < 2; ++k) {
    StartEmpty();
    const i32 asked = VolumeAnswersAsked();
    ASSERT_EQ(Import(SimplePoints(5), "points.TXT"), 0) << k;
    EXPECT_EQ(VolumeAnswersAsked() - asked, 1) << "import " << k;
  }
}
