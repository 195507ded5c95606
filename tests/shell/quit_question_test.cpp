// The way out when the user's map holds objects on the Temporary Layer:
// the question "Delete Temporary Objects?" and what each answer leaves in
// the map's files.
#include <gtest/gtest.h>

#include <string>

#include "editing_fixture.h"
#include "resources/resource.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"

namespace {

struct QuitAnswer {
  const char* what;
  i16 answer;
  i32 quit;       // what the quit path returns: 1 when the program ends
  i32 leftOver;   // the temporary objects in the files afterwards
  i32 lockState;  // the Temporary Layer's, as the run left it
};

class QuitQuestion : public EditingTest, public ::testing::WithParamInterface<QuitAnswer> {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    saved_ = gSettings;
  }
  void TearDown() override {
    EditSettings() = saved_;
    EditingTest::TearDown();
  }
  // The objects of the layer on the user's map, as its files hold them.
  i32 ObjectsOn(i32 layerID) {
    FlushBufferedFiles();
    i32 objects = 0, files = 0;
    CountLayerObjects(layerID, UserMapID(), &objects, &files);
    return objects;
  }
  SettingsBlock saved_;
};

TEST_P(QuitQuestion, TheAnswerDecidesBetweenStayingWithTheObjectsAndEndingWithoutThem) {
  const QuitAnswer& c = GetParam();
  MakeRect(user_, temporary_, {1000, 1000}, {2000, 2000});
  MakeRect(user_, temporary_, {3000, 3000}, {4000, 4000});
  MakeRect(user_, roads_, {5000, 5000}, {6000, 6000});
  ASSERT_EQ(ObjectsOn(temporary_), 2);
  // Every start locks the user's layers; a partner's temporary layer is
  // locked by the partner. Neither keeps the exit from emptying it.
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = c.lockState;
  AlertScript script;
  script.Dialog(kTemporaryObjectsAlert).Click(c.answer);
  EXPECT_EQ(RunQuitPath(), c.quit);
  ASSERT_EQ(script.dialogs.size(), 1u) << "the question was not asked";
  EXPECT_EQ(IsQuitting() != 0, c.quit == 1);
  if (c.quit) {
    // The run has ended: its files are read again as the next start reads them.
    ResetTables();
    LoadTree();
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
  }
  EXPECT_EQ(ObjectsOn(temporary_), c.leftOver);
  EXPECT_EQ(ObjectsOn(roads_), 1) << "the user's other objects stay";
  if (c.quit) {
    // The next quit has nothing to ask.
    AlertScript again;
    EXPECT_EQ(OkToQuit(), 1);
    EXPECT_TRUE(again.dialogs.empty()) << "the question came back";
  }
}

TEST_F(QuitQuestion, ATemporaryLayerOnAMapThatMayNotBeWrittenIsToldAndTheQuitGoesOn) {
  MakeRect(user_, temporary_, {1000, 1000}, {2000, 2000});
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnLocked;
  SetMapLocked(MapIDToIndex(user_), 1);
  AlertScript script;
  script.Dialog(kTemporaryObjectsAlert).Click(kTemporaryObjectsExit);
  EXPECT_EQ(RunQuitPath(), 1);
  ASSERT_EQ(script.boxes.size(), 1u) << "the objects stayed without a word";
  EXPECT_EQ(script.boxes[0].text,
            "The objects on the temporary layer \"Temporary Layer\" could not be deleted because its map is locked.  "
            "They stay on the map until it can be changed.");
  ResetTables();
  LoadTree();
  ASSERT_EQ(CreateObjectLists(), 0);
  ASSERT_EQ(CreateUndoList(), 0);
  EXPECT_EQ(ObjectsOn(temporary_), 1) << "the files are as they were";
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion,
                         ::testing::Values(QuitAnswer{"Cancel", kTemporaryObjectsCancel, 0, 2, kLockOwnLocked},
                                           QuitAnswer{"Exit", kTemporaryObjectsExit, 1, 0, kLockOwnLocked},
                                           QuitAnswer{"ExitOwnUnlocked", kTemporaryObjectsExit, 1, 0, kLockOwnUnlocked},
                                           QuitAnswer{"ExitPartnerLocked", kTemporaryObjectsExit, 1, 0,
                                                      kLockPartnerLocked}),
                         [](const ::testing::TestParamInfo<QuitAnswer>& info) { return std::string(info.param.what); });

}  // namespace
