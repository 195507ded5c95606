#include <gtest/gtest.h>

#include "toolbox/files/temporary_notes.h"

// Compiled into every test executable: an earlier test's start noted the
// temporaries outside its program folder in a record of that folder; a
// test's own writes are noted only after a start of its own.
namespace {

class FreshTemporaryNotes : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SetTemporaryRecordFolder(""); }
};

const bool gFreshTemporaryNotes = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshTemporaryNotes);
  return true;
}();

}  // namespace
