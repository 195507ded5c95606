#include <gtest/gtest.h>

#include "toolbox/memory/memory.h"

namespace {

// Segment lists live in handles: one slot table for the whole executable.
class HandleTable : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(InitWindowsHandles(), 0); }
};

}  // namespace

static ::testing::Environment* const gHandleTable = ::testing::AddGlobalTestEnvironment(new HandleTable);
