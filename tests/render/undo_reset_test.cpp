/*
 * Checks that SetUndoNothing leaves the undo list empty and UndoKind zero, both with a list
 * allocated and after the list has been disposed.
 */
#include <gtest/gtest.h>

#include "render/undo_reset.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "support/alert_script.h"
#include "toolbox/memory/memory.h"

namespace {

TEST(UndoReset, EmptiesTheListAndClearsTheKind) {
  ASSERT_EQ(CreateUndoList(), 0);
  // Room for three entries gives the reset something to shrink; their bytes are left unset.
  MySetHandleSize(UndoList, 3 * kUndoEntrySize);
  ASSERT_EQ(MemError(), 0);
  EditSettings().UndoKind = 2;

  SetUndoNothing();

  EXPECT_EQ(GetHandleSize(UndoList), 0);
  EXPECT_EQ(gSettings.UndoKind, 0);
  DisposeUndoList();
}

TEST(UndoReset, ClearsTheKindWhenThereIsNoList) {
  DisposeUndoList();
  EditSettings().UndoKind = 9;
  SetUndoNothing();
  EXPECT_EQ(gSettings.UndoKind, 0);
}

}  // namespace
