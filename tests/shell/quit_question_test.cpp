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

namespace {

struct QuitAnswer {
  const char* what;
  i16 answer;
  i32 quit;      // what the quit path returns: 1 when the program ends
  i32 leftOver;  // the temporary objects in the files afterwards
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
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion,
                         ::testing::Values(QuitAnswer{"Cancel", kTemporaryObjectsCancel, 0, 2},
                                           QuitAnswer{"Exit", kTemporaryObjectsExit, 1, 0}),
                         [](const ::testing::TestParamInfo<QuitAnswer>& info) { return std::string(info.param.what); });

}  // namespace
