// NAME and DELO from the test partner: renaming and deleting objects, and
// every rung of the rights ladder refusing them with the map files left
// byte for byte as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "partner_map_fixture.h"
#include "partners/friend_list.h"
#include "store/tables/layer_lock.h"

namespace {

// Sends commands as the test partner and then inspects the map. NAME and DELO answer "none"
// whether they worked or not, so the reply alone proves nothing.
class PartnerEdits : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    harbor_ = EditMapAt(MapNameToIndex("Harbor"));
  }
  bool Exists(const char* id) { return Find(id).mapID != -1; }
  // Reads the name through MYOD, whose object line carries it last: the text between the last tab
  // and the line end after it. A line ending in a tab, "E Yard" and ^r^n gives "E Yard"; a reply
  // without such a line gives "(none)".
  std::string FullName(const char* id) {
    std::string reply = Ask("MYOD", std::string("OPTN=IDS NAME ANYMAP ANYLAYER|LST2=") + id + "^tRoads^tHarbor");
    size_t start = reply.rfind('\t');
    size_t end = reply.find("^r^n", start);
    return start == std::string::npos || end == std::string::npos ? "(none)" : reply.substr(start + 1, end - start - 1);
  }
  MapRecord* harbor_ = nullptr;
};

const char kLot[] = "33B2C8A1000A0004";

TEST_F(PartnerEdits, DeleteTakesObjectLinesAFileOfThemOrALayersIDs) {
  // The unreadable middle line is skipped and the lines around it still count.
  EXPECT_EQ(Ask("DELO", "LST2=33B2C8A1000A0004^tRoads^tHarbor^r^nbad line^r^n33B2C8A1000A0001^tSites^tNowhere"),
            "none");
  EXPECT_FALSE(Exists(kLot));
  EXPECT_FALSE(Exists("33B2C8A1000A0001")) << "a map not found means every map";
  EXPECT_TRUE(Exists("33B2C8A1000A0002"));

  WriteText("gone.txt", "33B2C8A1000A0002\tRoads\tHarbor\r\n");
  // The word FILE in place of an ID makes the second field the path of a file with the object
  // lines.
  EXPECT_EQ(Ask("DELO", "LST2=FILE^t" + In("gone.txt")), "none");
  EXPECT_FALSE(Exists("33B2C8A1000A0002"));

  EXPECT_EQ(Ask("DELO", "LAYR=Sites|MAP_=user|IDS_=33B2C8A1000A0009"), "none")
      << "lower-case user is a map name; no map has it, so every map";
  EXPECT_FALSE(Exists("33B2C8A1000A0009"));
}

// "USER" (in capitals) and an empty map name are the user's own map, never
// a map name to look for: the same layer's objects on other maps stay.
TEST_F(PartnerEdits, DeleteOnTheUserWordTakesOnlyTheUsersMap) {
  AddUserMap();
  const std::string text = std::string("\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n\"\" \"Well\" 0 \"Sites\" \"") +
                           kUserMapName +
                           "\" POINT \"33B2C8A1000A000A\" 0 \"X00\" 0 ONLY 0\r\nRED 1 LANDMARK -100.5 40.5\r\n\r\n"
                           "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n\"\" \"Spring\" 0 \"Sites\" \"" +
                           kUserMapName + "\" POINT \"33B2C8A1000A000B\" 0 \"X00\" 0 ONLY 0\r\nRED 1 LANDMARK -100.6 40.6\r\n\r\n";
  WriteText("user.QIE", text);
  ASSERT_EQ(ImportFile(GetPathVolume(Folder().c_str()), Dir(), "user.QIE", nullptr), 0);
  // Makes sure the import put the object on the user's map, since the checks below would mean
  // little if it were elsewhere.
  ASSERT_EQ(Find("33B2C8A1000A000A").mapID, MapIDOf(kUserMapName));
  // Each case has its own object on the user's map, because the first case deletes the one it
  // names.
  struct Case {
    const char* map;
    const char* userObject;
  } cases[] = {{"MAP_=USER|", "33B2C8A1000A000A"}, {"", "33B2C8A1000A000B"}};
  for (const Case& c : cases) {
    // All three IDs are on the layer Sites, and the map alone decides which of them goes.
    EXPECT_EQ(Ask("DELO", std::string("LAYR=Sites|") + c.map + "IDS_=33B2C8A1000A0001^r33B2C8A1000A0009^r" +
                              c.userObject),
              "none");
    EXPECT_FALSE(Exists(c.userObject)) << c.map;
    EXPECT_TRUE(Exists("33B2C8A1000A0001")) << c.map << ": Harbor's object is not on the user's map";
    EXPECT_TRUE(Exists("33B2C8A1000A0009")) << c.map << ": Inland's object is not on the user's map";
  }
}

TEST_F(PartnerEdits, RenameGivesPrefixNameAndAFreeIDAndShowsTheObject) {
  // The prefix is put before the name with a space between: E and Yard give "E Yard". The next
  // rename has no PFIX.
  EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|PFIX=E|NAME=Yard"), "none");
  EXPECT_EQ(FullName(kLot), "E Yard");
  EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard|ID__=33B2C8A1000A0001"), "none");
  EXPECT_TRUE(Exists(kLot)) << "the ID is another object's";
  EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard|ID__=12XY"), "none");
  EXPECT_TRUE(Exists(kLot)) << "not an ID";
  // This ID is well formed and unused, so the object takes it and can no longer be found under the
  // old one.
  EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard|ID__=00000000000000AB"), "none");
  EXPECT_FALSE(Exists(kLot));
  EXPECT_TRUE(Exists("00000000000000AB"));

  AlertScript script;
  // The failure is shown to the user in a box; the partner still gets no reply.
  EXPECT_EQ(Ask("NAME", "OBJ_=FFFFFFFFFFFFFFFF^tRoads^tHarbor|NAME=Yard"), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Object to be renamed not found on map.");
}

TEST_F(PartnerEdits, EveryRungOfTheRightsLadderRefusesWithFilesUnchanged) {
  struct {
    const char* rung;
    std::function<void()> set;
  } rungs[] = {
      {"browse-only user", [] { EditSettings().EditPermission = 0; }},
      {"locked map", [this] { harbor_->locked = 1; }},
      {"indexed map", [this] { harbor_->indexed = 1; }},
      {"another partner's map that says no",
       [this] {
         strcpy(harbor_->code, "OTHR");
         harbor_->permissions[0] = 1;
       }},
      {"the sender's class under another signature",
       [this] {
         // The map's class fits the sender, but the friend registered for it is ELSE, not PART.
         // The sender therefore isn't taken for the owner, and the user's missing edit permission
         // applies to it.
         strcpy(harbor_->code, "PRTC");
         AddPartner("ELSE", "PRTC");
         EditSettings().EditPermission = 0;
       }},
  };
  for (const auto& rung : rungs) {
    rung.set();
    // Closing the buffered files before each snapshot gets pending writes onto the disk. Otherwise
    // an edit still in a buffer could escape the comparison, or an older write could look like a
    // change.
    CloseBufferedFiles();
    auto before = MapFiles();
    EXPECT_EQ(Ask("DELO", std::string("LST2=") + kLot + "^tRoads^tHarbor"), "none") << rung.rung;
    EXPECT_EQ(Ask("DELO", std::string("LAYR=Roads|MAP_=Harbor|IDS_=") + kLot), "none") << rung.rung;
    EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard"), "none") << rung.rung;
    CloseBufferedFiles();
    EXPECT_TRUE(MapFiles() == before) << rung.rung;
    EXPECT_TRUE(Exists(kLot)) << rung.rung;
    // Each rung must refuse by itself, so the map goes back to an ordinary one before the next is
    // set.
    RestoreOrdinaryMap(harbor_);
  }
}

TEST_F(PartnerEdits, OnlyTheProgramsLockedLayerHoldsRenamesAndNoLockHoldsDeletions) {
  LayerRecord* roads = EditLayerAt(LayerNameToIndex("Roads"));
  struct {
    i32 lock;
    bool partnersMap;
    // The new name carries the lock number, so a refused rename shows the name from the case
    // before: with lock 1 on an ordinary map "Yard 1" is refused and "Yard 0" stays. The order of
    // the cases matters for this.
    const char* name;  // the name after the rename
  } cases[] = {
      {0, false, "Yard 0"},
      {1, false, "Yard 0"},  // locked by the program on a map no partner owns
      {1, true, "Yard 1"},
      {2, false, "Yard 2"},
      {3, false, "Yard 3"},  // the partner's own locked layer
  };
  for (const auto& c : cases) {
    roads->lockState = c.lock;
    if (c.partnersMap) {
      strcpy(harbor_->code, "OTHR");
      // Renaming is governed by this permission, not by the one for deleting at index 0.
      harbor_->permissions[4] = 2;  // adding and changing objects: yes
    }
    std::string name = std::string("Yard ") + std::to_string(c.lock);
    EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=" + name), "none");
    EXPECT_EQ(FullName(kLot), c.name) << c.lock << (c.partnersMap ? " on a partner's map" : "");
    // Makes the map ordinary again, so that the following locks are tried without an owner.
    strcpy(harbor_->code, "00000");
    harbor_->permissions[4] = 0;
  }
  // Two locks are tried with the two forms of DELO, object lines here and a layer's IDs below, and
  // neither form is held back.
  roads->lockState = kLockOwnLocked;
  EXPECT_EQ(Ask("DELO", "LST2=33B2C8A1000A0002^tRoads^tHarbor"), "none");
  EXPECT_FALSE(Exists("33B2C8A1000A0002")) << "deletions make no lock check";
  roads->lockState = kLockPartnerLocked;
  EXPECT_EQ(Ask("DELO", std::string("LAYR=Roads|MAP_=Harbor|IDS_=") + kLot), "none");
  EXPECT_FALSE(Exists(kLot));
}

TEST_F(PartnerEdits, TheSendersOwnMapTakesItsEditsWithoutTheUsersRights) {
  // Both halves of the ownership are in place here: the map has the sender's class, and the friend
  // with that class has the sender's signature, PART. That is what lets the edits through while
  // the user's own edit permission is 0.
  strcpy(harbor_->code, "PRTC");
  AddPartner("PART", "PRTC");
  EditSettings().EditPermission = 0;
  EXPECT_EQ(Ask("NAME", std::string("OBJ_=") + kLot + "^tRoads^tHarbor|NAME=Yard"), "none");
  EXPECT_EQ(FullName(kLot), "Yard");
  EXPECT_EQ(Ask("DELO", std::string("LST2=") + kLot + "^tRoads^tHarbor"), "none");
  EXPECT_FALSE(Exists(kLot));
}

}  // namespace
