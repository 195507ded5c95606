// SRCH from the test partner: a search by the partner's criteria answered
// in YROD while the user's collection stays as it was, the waiting search
// that becomes the collection, and the requests refused.
#include <gtest/gtest.h>

#include <string>

#include "exchange/search/external_search.h"
#include "partner_map_fixture.h"
#include "partners/commands/search_command.h"

namespace {

// Checks that SRCH either answers the partner and leaves the user's collection alone, or, with
// SHOWINCOLLECTION, waits as a pending search that later fills the collection. The pending search
// and the InBackground setting are globals, cleared again after each test. This counter stands in
// for the collection dialog; it is at file scope because the installed procedure captures nothing.
i32 sDialogs = 0;

class PartnerSearch : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    sDialogs = 0;
    InstallCollectionDialogProc([](i32) -> i32 {
      sDialogs++;
      return 0;
    });
    ClearPendingExternalSearch();
  }
  void TearDown() override {
    InstallCollectionDialogProc(nullptr);
    ClearPendingExternalSearch();
    EditSettings().InBackground = 0;
    PartnerMapTest::TearDown();
  }
};

TEST_F(PartnerSearch, FindsByThePartnersCriteriaAndLeavesTheUsersCollection) {
  ObjectRef farm = Find("33B2C8A1000A0009");
  ASSERT_EQ(AddCollectedObject(farm.mapID, farm.layerID, farm.position, "Farm", 0), 1);
  // The function word is accepted in small letters, and LYRS may be empty but is still sent.
  EXPECT_EQ(Ask("SRCH", "FUNC=namestarts|NAME=Main|LYRS=|MAPS=SEARCHALLMAPS|OPTN=TYPE", 2000),
            Reply("YROD", "NUM |1|LST2|33B2C8A1000A0002\tRoads\tHarbor\tPOLYLINE^r^n|TYPE|SRCH"));
  ASSERT_EQ(CountCollectedObjects(), 1);
  // The farm must still be row 0, so the search's own result did not pass through the user's list.
  EXPECT_EQ(FindCollectedObject(farm.mapID, farm.layerID, farm.position), 0);

  std::string reply = Ask("SRCH", "FUNC=NAMECONTAINS|NAME=Lot|LYRS=Roads|MAPS=Harbor|OPTN=FILE QIE", 2000);
  std::string file = Folder() + "FRIENDS\\PART\\YRODLST2.TXT";
  EXPECT_EQ(reply, Reply("YROD", "NUM |1|LST2|" + file + "|TYPE|SRCH"));
  EXPECT_NE(ReadText(file).find("\"Lot\" 0 \"Roads\" \"Harbor\" RECT \"33B2C8A1000A0004\""), std::string::npos)
      << ReadText(file);
}

TEST_F(PartnerSearch, ShowInCollectionWaitsForTheProgramToBeActive) {
  EditSettings().InBackground = 1;
  EXPECT_EQ(Ask("SRCH", "FUNC=NAMESTARTS|NAME=Main|LYRS=|MAPS=SEARCHALLMAPS|OPTN=SHOWINCOLLECTION"), "none");
  EXPECT_EQ(PendingExternalSearch.pending, 1);
  EXPECT_EQ(CountCollectedObjects(), 0);
  // The test makes this call itself. In the background it leaves the search pending; once active,
  // the same call runs it, clears the flag and opens the dialog once.
  RunPendingExternalSearch();
  EXPECT_EQ(sDialogs, 0) << "still in the background";
  EditSettings().InBackground = 0;
  RunPendingExternalSearch();
  EXPECT_EQ(PendingExternalSearch.pending, 0);
  EXPECT_EQ(CountCollectedObjects(), 1);
  EXPECT_EQ(sDialogs, 1);
}

TEST_F(PartnerSearch, WordsMapToTheirCodesAndBadRequestsSendNothing) {
  EXPECT_EQ(SearchFunctionCode("notTouching"), 7);
  // An unknown function gives 0, while unknown units and references give -1; an empty unit or
  // reference has a default, 5 and 1.
  EXPECT_EQ(SearchFunctionCode("NEAR"), 0);
  EXPECT_EQ(SearchUnitCode(""), 5);
  EXPECT_EQ(SearchUnitCode("km"), 4);
  EXPECT_EQ(SearchUnitCode("parsec"), -1);
  EXPECT_EQ(SearchReferenceCode(""), 1);
  EXPECT_EQ(SearchReferenceCode("PrevCollection"), 4);
  EXPECT_EQ(SearchReferenceCode("%s%s%n"), -1);

  AlertScript script;
  EXPECT_EQ(Ask("SRCH", "FUNC=NEAR|LYRS=|MAPS="), "none");
  EXPECT_EQ(Ask("SRCH", "FUNC=WITHIN|LYRS=|MAPS="), "none");
  // LYRS is missing here altogether, which is refused, unlike an empty one.
  EXPECT_EQ(Ask("SRCH", "FUNC=ANYNAME|MAPS="), "none");
  ASSERT_EQ(script.boxes.size(), 3u);
  EXPECT_EQ(script.boxes[0].text, "Unsupported searchFor parameter");
  EXPECT_EQ(script.boxes[1].text, "DIST parameter expected.");
  EXPECT_NE(script.boxes[2].text.find("LYRS"), std::string::npos);
}

}  // namespace
