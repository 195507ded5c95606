// OVX?, SLAT, MKOV and DLOV from the test partner: the layer rows and
// layer files they leave, the keyword numbers, the owner and lock that
// SLAT sets, and the program's own layers that MKOV never takes.
#include <gtest/gtest.h>

#include <string>

#include "partner_map_fixture.h"
#include "partners/commands/layer_commands.h"
#include "store/tables/layer_lock.h"

namespace {

class PartnerLayers : public PartnerMapTest {
 protected:
  // Looks the name up anew on each call, since adding a layer shifts the indexes of those below
  // it. An unknown name gives null, so a test asserts on the result before reading a layer that a
  // request should have made.
  LayerRecord* Layer(const char* name) {
    i32 index = LayerNameToIndex(name);
    return index >= 0 ? EditLayerAt(index) : nullptr;
  }
  // Builds the whole expected OVL! answer. An id of -1 leaves the OVID field empty, so OVL("N",
  // -1) expects "ANSR|N|OVID||ATBS|"; ATBS is expected empty in both outcomes.
  static std::string OVL(const char* answer, i32 id) {
    return Reply("OVL!", std::string("ANSR|") + answer + "|OVID|" + (id == -1 ? "" : std::to_string(id)) + "|ATBS|");
  }
};

TEST_F(PartnerLayers, KeywordNumbersFollowTheirKeywordAndSaturate) {
  // Results are held between 500 and 262144000: 100 and 9 come back as 500, and 300,000,000 is
  // read through its commas and then cut to the upper limit. The 23-digit number must stop at that
  // limit too instead of wrapping round. A missing keyword, or one followed by something other
  // than a number, gives -1.
  struct {
    const char* keyword;
    const char* text;
    i32 number;
  } cases[] = {
      {"LOVISSCALE", "LOVISSCALE 100", 500},
      {"HIVISSCALE", "HIVISSCALE, 300,000,000", 262144000},
      {"NAMESSCALE", "NAMESSCALE\t24000 DOTSSCALE 9", 24000},
      {"DOTSSCALE", "NAMESSCALE\t24000 DOTSSCALE 9", 500},
      {"NAMESSCALE", "NAMESSCALE x24000", -1},
      {"NAMESSCALE", "SHOWMODE", -1},
      {"NAMESSCALE", "NAMESSCALE 99999999999999999999999", 262144000},
  };
  for (const auto& c : cases) EXPECT_EQ(GetKeywordNumber(c.keyword, c.text), c.number) << c.text;
}

TEST_F(PartnerLayers, OverlaysAreMadeAtTheTopAskedForAndSet) {
  // The request spells the name "roads" and still gets the ID of "Roads", so the lookup ignores
  // case.
  i32 roads = Layer("Roads")->layerID;
  EXPECT_EQ(Ask("OVX?", "NAME=roads"), OVL("Y", roads));
  EXPECT_EQ(Ask("OVX?", "NAME=Rivers"), OVL("N", -1));

  // Both values are taken before MKOV, because the new layer at index 0 pushes the old first layer
  // to index 1.
  i32 count = LayerCount;
  std::string first = LayerAt(0)->name;
  std::string reply = Ask("MKOV", "NAME=Routes|FLAG=T");
  ASSERT_NE(Layer("Routes"), nullptr);
  EXPECT_EQ(reply, OVL("Y", Layer("Routes")->layerID));
  EXPECT_EQ(LayerNameToIndex("Routes"), 0) << "at the top";
  EXPECT_EQ(LayerCount, count + 1);
  EXPECT_EQ(LayerNameToIndex(first.c_str()), 1) << "the rest shift down";
  EXPECT_EQ(Layer("Routes")->lockState, kLockPartnerLocked);
  EXPECT_EQ(Layer("Routes")->temporary, 1);

  EXPECT_EQ(Ask("SLAT", "NAME=Routes|ATBS=LOCKEDNO SHOWMODE LOVISSCALE 100 COMMON PERMANENT"), "none");
  // The pointer is kept across the next SLAT, which changes this record in place and adds no layer
  // that could move it.
  LayerRecord* routes = Layer("Routes");
  EXPECT_EQ(routes->lockState, kLockPartnerUnlocked);
  EXPECT_EQ(routes->flags & 1, 1) << "no DELETEOK: not deletable";
  EXPECT_EQ(routes->showMode, 2);
  EXPECT_EQ(routes->lowScale, 500);
  EXPECT_EQ(routes->commonGraphics, 1);
  EXPECT_EQ(routes->temporary, 0);
  // With no lock keyword the layer changes owner but stays unlocked. HIDEMODE beats SHOWMODE
  // although it is written first, so the result does not follow the order of words in ATBS.
  EXPECT_EQ(Ask("SLAT", "NAME=Routes|ATBS=VELDRANOWNED DELETEOK HIDEMODE SHOWMODE"), "none");
  EXPECT_EQ(routes->lockState, kLockOwnUnlocked);
  EXPECT_EQ(routes->flags & 1, 0);
  EXPECT_EQ(routes->showMode, 0) << "the last mode tested wins";

  AlertScript script;
  // An unknown layer is told to the user in an alert; the partner gets the same "none" as after a
  // success.
  EXPECT_EQ(Ask("SLAT", "NAME=Rivers|ATBS=SHOWMODE"), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Layer not found.");
}

TEST_F(PartnerLayers, OwnerAndLockKeywordsMoveTheLayerBetweenProgramAndPartner) {
  LayerRecord* roads = Layer("Roads");
  // The state holds owner and lock together: 0 and 1 are the program's, 2 and 3 the partner's, and
  // the odd ones are locked. An owner keyword moves the state by 2 and keeps the lock, so 3 with
  // VELDRANOWNED becomes 1; a lock keyword changes only the odd or even part, so 3 with UNLOCKED
  // becomes 2.
  struct {
    i32 before;
    const char* attributes;
    i32 after;
  } cases[] = {
      {1, "APPOWNED LOCKEDNO", 2},     // the program's locked layer handed to the partner, unlocked
      {0, "APPOWNED LOCKEDYES", 3},
      {0, "APPOWNED", 2},              // the lock stays as it was
      {1, "LOCKEDNO", 0},              // the owner stays
      {3, "UNLOCKED", 2},
      {2, "LOCKEDYES LOCKEDNO", 3},    // LOCKEDYES wins
      {3, "VELDRANOWNED", 1},
      {3, "VELDRANOWNED APPOWNED", 3}, // APPOWNED wins
      {2, "SHOWMODE", 2},
  };
  for (const auto& c : cases) {
    roads->lockState = c.before;
    EXPECT_EQ(Ask("SLAT", std::string("NAME=Roads|ATBS=") + c.attributes), "none");
    EXPECT_EQ(roads->lockState, c.after) << c.before << " " << c.attributes;
  }
  EditSettings().EditPermission = 0;
  roads->lockState = kLockOwnLocked;
  EXPECT_EQ(Ask("SLAT", "NAME=Roads|ATBS=APPOWNED LOCKEDNO"), "none");
  EXPECT_EQ(roads->lockState, kLockOwnLocked) << "a browse-only user";
}

TEST_F(PartnerLayers, MakingAnOverlayNeverTakesTheProgramsLayer) {
  LayerRecord* roads = Layer("Roads");
  for (i32 lock : {0, 1}) {
    roads->lockState = lock;
    // The refusal still carries the ID of the existing layer, whereas the browse-only refusal
    // below has no layer to name and leaves OVID empty.
    EXPECT_EQ(Ask("MKOV", "NAME=Roads"), OVL("N", roads->layerID));
    EXPECT_EQ(roads->lockState, lock);
  }
  EditSettings().EditPermission = 0;
  EXPECT_EQ(Ask("MKOV", "NAME=Routes"), OVL("N", -1)) << "a browse-only user";
  EXPECT_EQ(Layer("Routes"), nullptr);
}

TEST_F(PartnerLayers, DeletingALayersFilesKeepsToTheMapsAndRights) {
  i32 sites = Layer("Sites")->layerID;
  MapRecord* harbor = EditMapAt(MapNameToIndex("Harbor"));
  harbor->locked = 1;
  // Buffered files are closed before each of the two snapshots, so that both compare finished
  // files and not writes still held back.
  CloseBufferedFiles();
  auto before = MapFiles();
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=Harbor|OPTN=REMOVELAYER"), "none");
  CloseBufferedFiles();
  EXPECT_TRUE(MapFiles() == before) << "a locked map holds the layer";
  EXPECT_NE(Layer("Sites"), nullptr);

  harbor->locked = 0;
  // ALLMAPS counts as the keyword only in capitals. In lower case it is taken for a map's name,
  // and the objects on both maps must survive.
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=allmaps"), "none") << "no map has that name";
  EXPECT_NE(Find("33B2C8A1000A0001").mapID, -1);
  EXPECT_NE(Find("33B2C8A1000A0009").mapID, -1);
  // Naming one map removes the layer's objects there and leaves those on Harbor. Only the later
  // ALLMAPS request with REMOVELAYER takes the layer itself away.
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=Inland"), "none");
  EXPECT_EQ(Find("33B2C8A1000A0009").mapID, -1);
  EXPECT_NE(Find("33B2C8A1000A0001").mapID, -1);
  EXPECT_EQ(Ask("DLOV", "LAYR=Sites|MAP_=ALLMAPS|OPTN=REMOVELAYER"), "none");
  EXPECT_EQ(Find("33B2C8A1000A0001").mapID, -1);
  EXPECT_EQ(LayerNameToID("Sites"), -1);
  (void)sites;
}

}  // namespace
