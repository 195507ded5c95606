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
