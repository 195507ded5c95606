// The one edit-permission check: refusals in their order of precedence,
// each shown as one stop alert only when asked.
#include "hit_test_fixture.h"

#include "render/hit_test/edit_permission.h"
#include "store/tables/layer_lock.h"

namespace {

// Starts with nothing in the way of an edit: permission granted, the one layer unlocked. Each case
// then puts its own obstacles in place.
class EditPermissionCheck : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    MakeHitMap({{"Roads", 0}});
    EditSettings().EditPermission = 1;
    SetLayerLockState(LayerRow("Roads"), kLockOwnUnlocked);
  }
  // Looks the record up by ID and returns it for writing, so a test sets the map's flags directly.
  MapRecord* Map() { return EditMapAt(MapIDToIndex(map_)); }
};

TEST_F(EditPermissionCheck, RefusalsInOrderOfPrecedence) {
  struct Case {
    const char* what;
    i32 layerLock, indexed, mapLocked, permission;
    const char* message;  // null: allowed
  };
  // Apart from the first and last, each case also sets obstacles of lower rank, so its message
  // proves the order: layer lock, indexed map, locked map, permission. The partner's layer has all
  // four at once and still reports the layer.
  const Case cases[] = {
      {"nothing stands in the way", 0, 0, 0, 1, nullptr},
      {"a locked layer of a locked map", 1, 0, 1, 1,
       "The selected object could not be changed because its layer is locked."},
      {"a partner's layer", 3, 1, 1, 0, "The selected object could not be changed because its layer is locked."},
      {"an indexed map that is locked", 0, 1, 1, 0,
       "The selected object could not be changed because its map is an indexed map or CDMap."},
      {"a locked map", 0, 0, 1, 0, "The selected object could not be changed because its map is locked."},
      {"no edit-level permission", 0, 0, 0, 0,
       "The selected object could not be changed because you do not have edit-level permission."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four states are written on each pass, so no case inherits an obstacle from the one
    // before.
    SetLayerLockState(LayerRow("Roads"), c.layerLock);
    Map()->indexed = c.indexed;
    Map()->locked = c.mapLocked;
    EditSettings().EditPermission = c.permission;
    AlertScript quiet;
    EXPECT_EQ(CanEditLayer(map_, Layer("Roads"), 0), c.message ? 0 : 1);
    EXPECT_TRUE(quiet.boxes.empty());
    AlertScript shown;
    CanEditLayer(map_, Layer("Roads"), 1);
    // This must stop the test on a mismatch, because the next line reads the first box.
    ASSERT_EQ(shown.boxes.size(), c.message ? 1u : 0u);
    if (c.message) EXPECT_EQ(shown.boxes[0].text, c.message);
  }
}

TEST_F(EditPermissionCheck, UnknownLayerIsRefused) {
  AlertScript script;
  EXPECT_EQ(CanEditLayer(map_, 99999, 0), 0);
  EXPECT_EQ(CanEditLayer(123456, Layer("Roads"), 0), 0);
}

}  // namespace
