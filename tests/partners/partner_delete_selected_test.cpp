// Edit > Clear on the selection: ordinary maps delete, a partner's map
// deletes, refuses or asks its running owner with MAPA by its delete
// permission, and the user's locks and rights refuse with their messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "partner_map_fixture.h"
#include "partners/commands/delete_selected.h"
#include "partners/friend_list.h"
#include "store/tables/layer_lock.h"

namespace {

class DeleteSelection : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    harbor_ = EditMapAt(MapNameToIndex("Harbor"));
  }
  void Select(const char* id) {
    ObjectRef ref = Find(id);
    ASSERT_EQ(AddSelectedObject(ref.mapID, ref.layerID, ref.position), 1);
  }
  // Ties Harbor to a partner by giving both the code PRTC. The permission decides what Clear does:
  // 1 refuses, 2 deletes, 3 asks the partner. The signature decides whether that partner is
  // running: the tests use PART for the one that is and GONE for one that isn't.
  void OwnedBy(const char* sign, i16 permission) {
    strcpy(harbor_->code, "PRTC");
    harbor_->permissions[0] = permission;
    AddPartner(sign, "PRTC");
  }
  bool Exists(const char* id) { return Find(id).mapID != -1; }
  MapRecord* harbor_ = nullptr;
};

const char kLot[] = "33B2C8A1000A0004";
const char kStreet[] = "33B2C8A1000A0002";

TEST_F(DeleteSelection, AnOwnerThatAsksToBeAskedGetsMAPAAndNothingIsDeleted) {
  OwnedBy("PART", 3);
  Select(kStreet);
  Select(kLot);
  // The result is 0 whether objects were deleted, refused or left to the partner, so the tests
  // look for the objects themselves.
  EXPECT_EQ(DeleteSelectedObjects(), 0);
  EXPECT_EQ(partner_->WaitForMessage("PART", 2000), "MSSG|MAPA|SIGN|VLD1|PSIG|DRAN|XTRA||ACTN|DELETE|LSTA|" +
                                                        std::string(kStreet) + "\tRoads\tHarbor^r^n" + kLot +
                                                        "\tRoads\tHarbor^r^n|LSTB|");
  EXPECT_TRUE(Exists(kStreet));
  EXPECT_TRUE(Exists(kLot));
}

TEST_F(DeleteSelection, EachRefusalShowsItsMessageAndDeletesNothing) {
  // Each change is a function so that it runs inside the loop, after the selection is made. The
  // case with two maps needs this, because it adds a third object to that selection, which an
  // earlier call would lose when the loop clears it.
  struct {
    const char* why;
    std::function<void()> set;
    std::string message;
  } cases[] = {
      {"owner not running", [this] { OwnedBy("GONE", 3); },
       "The selected objects cannot be deleted because the application associated with their map is not running."},
      {"owner says no", [this] { OwnedBy("PART", 1); },
       "The selected objects could not be deleted because the application associated with their layer does not "
       "allow it."},
      {"locked layer of a partner map",
       [this] {
         OwnedBy("PART", 2);
         EditLayerAt(LayerNameToIndex("Roads"))->lockState = kLockPartnerLocked;
       },
       "One or more of the selected objects could not be deleted because their layers are locked."},
      {"locked map", [this] { harbor_->locked = 1; },
       "The selected objects could not be deleted because their map is locked."},
      {"indexed map", [this] { harbor_->indexed = 1; },
       "The selected objects could not be deleted because their map is an indexed map or CDMap."},
      {"browse-only user", [] { EditSettings().EditPermission = 0; },
       "One or more of the selected objects could not be deleted because you do not have edit-level permission."},
      {"two maps", [this] { Select("33B2C8A1000A0009"); }, "You can only delete objects from one map at a time."},
  };
  for (const auto& c : cases) {
    // Starts every case from the same two objects; the extra one from another map would otherwise
    // bring up the wrong refusal.
    RemoveAllSelectedObjects();
    Select(kStreet);
    Select(kLot);
    c.set();
    AlertScript script;
    EXPECT_EQ(DeleteSelectedObjects(), 0) << c.why;
    ASSERT_EQ(script.boxes.size(), 1u) << c.why;
    EXPECT_EQ(script.boxes[0].text, c.message) << c.why;
    EXPECT_TRUE(Exists(kStreet) && Exists(kLot)) << c.why;
    // Undoes the case's change to the map, so that the next message comes from its own cause.
    RestoreOrdinaryMap(harbor_);
  }
  // Checked once for all the cases: no refusal sent the partner a MAPA. The wait is short because
  // it has to run out in full when nothing comes.
  EXPECT_EQ(partner_->WaitForMessage("PART", 300), "none");
}

TEST_F(DeleteSelection, OrdinaryMapsAndWillingOwnersDelete) {
  Select(kLot);
  AlertScript script;
  EXPECT_EQ(DeleteSelectedObjects(), 0);
  EXPECT_FALSE(Exists(kLot));
  // With permission 2 the owner's objects are deleted directly, and the check below confirms that
  // the partner isn't asked.
  OwnedBy("PART", 2);
  Select(kStreet);
  EXPECT_EQ(DeleteSelectedObjects(), 0);
  EXPECT_FALSE(Exists(kStreet));
  EXPECT_EQ(partner_->WaitForMessage("PART", 300), "none");
}

}  // namespace
