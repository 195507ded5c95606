// MYOD from the test partner in another process: the YROD reply for the
// selection, the search collection and the partner's own object lines,
// inline or in YRODLST2.TXT, and the paths a partner may not use.
#include <gtest/gtest.h>

#include <string>

#include "partner_map_fixture.h"
#include "toolbox/files/write_faults.h"

namespace {

// Sends MYOD with different OPTN words and compares the YROD reply, mostly as one exact string of
// count and list. The objects come from the selection, which Select fills, from the collection, or
// from lines in the request itself. With FILE the list goes to YRODLST2.TXT and the reply carries
// its path instead, so those tests read the file as well. Refused requests are checked twice: no
// reply reaches the partner, and the user sees a box, caught by AlertScript.
class PartnerMYOD : public PartnerMapTest {
 protected:
  // Replies show tabs as they are; the requests spell them "^t".
  static std::string YROD(const std::string& count, std::string list) {
    // The search resumes where the tab was put in; each pass removes one "^t", so the loop ends.
    // Line ends stay "^r^n", as the replies show them.
    for (size_t at = list.find("^t"); at != std::string::npos; at = list.find("^t", at)) list.replace(at, 2, "\t");
    return Reply("YROD", "NUM |" + count + "|LST2|" + list + "|TYPE|MYOD");
  }
  void Select(const char* id) {
    ObjectRef ref = Find(id);
    ASSERT_NE(ref.mapID, -1) << id;
    i32 n = CountSelectedObjects();
    // A return of 1 alone is not trusted: the count has to grow by one as well.
    ASSERT_EQ(AddSelectedObject(ref.mapID, ref.layerID, ref.position), 1);
    ASSERT_EQ(CountSelectedObjects(), n + 1) << "the layer is shown";
  }
};

// Object lines are ID, layer and map, spelled as a request spells them; the YROD helper turns the
// tabs into what a reply shows.
const char kStation[] = "33B2C8A1000A0001^tSites^tHarbor";
const char kStreet[] = "33B2C8A1000A0002^tRoads^tHarbor";
const char kLot[] = "33B2C8A1000A0004^tRoads^tHarbor";
const char kFarm[] = "33B2C8A1000A0009^tSites^tInland";

TEST_F(PartnerMYOD, ListsTheSelectionWithTheOptionsAsked) {
  Select("33B2C8A1000A0001");
  Select("33B2C8A1000A0004");
  // LATLONG puts latitude first, though the QIE text has longitude first. The station, imported at
  // 37.800000, comes back as 37.799999. The lot gives its centre: (20.0 + 20.25) / 2 = 20.125 and
  // (-10.0 - 9.5) / 2 = -9.75. In names, the QIE's leading "N" field joins "Lot" as "N Lot", and
  // an empty one adds no space.
  struct {
    const char* options;
    std::string lines;
  } cases[] = {
      {"SELECTED", std::string(kStation) + "^r^n" + kLot + "^r^n"},
      {"SELECTED TYPE LATLONG",
       std::string(kStation) + "^tPOINT^t37.799999^t-122.400002^r^n" + kLot + "^tRECTANGLE^t20.125000^t-9.750000^r^n"},
      {"NAME SELECTED", std::string(kStation) + "^tStation 4^r^n" + kLot + "^tN Lot^r^n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask("MYOD", std::string("OPTN=") + c.options), YROD("2", c.lines)) << c.options;
  // The two objects are still selected, but without SELECTED they are not listed.
  EXPECT_EQ(Ask("MYOD", "OPTN=TYPE"), YROD("0", "")) << "nothing asked for";
}

TEST_F(PartnerMYOD, ObjectLinesFindTheirObjectsOnTheirMapOrAnywhereWhenAsked) {
  std::string moved = "33B2C8A1000A0009^tSites^tHarbor";  // the farm is on Inland
  // In the first case the second ID has 15 digits and the third matches no object, so one line of
  // three is answered. ANYMAP and ANYLAYER find an object away from the place its line names, and
  // the reply gives the place where it really is. Columns after the map are ignored in a request;
  // the reply carries the ones OPTN asks for.
  struct {
    const char* options;
    std::string lines;
    std::string reply;
  } cases[] = {
      {"IDS", std::string(kStreet) + "^r^n33B2C8A1000A000^tRoads^tHarbor^r^nFFFFFFFFFFFFFFFF^tRoads^tHarbor",
       YROD("1", std::string(kStreet) + "^r^n")},
      {"IDS", moved, YROD("0", "")},
      {"IDS ANYMAP", moved, YROD("1", std::string(kFarm) + "^r^n")},
      {"IDS ANYUMAP", moved, YROD("0", "")},
      {"IDS ANYLAYER", "33B2C8A1000A0002^tSites^tHarbor", YROD("1", std::string(kStreet) + "^r^n")},
      {"IDS", "33B2C8A1000A0002^tRoads^tNo Such Map", YROD("0", "")},
      {"IDS TYPE", std::string(kFarm) + "^tPOINT^tFarm^t40.0^t-100.0", YROD("1", std::string(kFarm) + "^tPOINT^r^n")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ask("MYOD", std::string("OPTN=") + c.options + "|LST2=" + c.lines), c.reply) << c.options << c.lines;

  i32 inland = MapNameToIndex("Inland");
  ASSERT_GE(inland, 0);
  // The line names Inland by this code, yet the reply still gives the map's name.
  strcpy(EditMapAt(inland)->code, "12345");
  EXPECT_EQ(Ask("MYOD", "OPTN=IDS|LST2=33B2C8A1000A0009^tSites^t12345"), YROD("1", std::string(kFarm) + "^r^n"))
      << "a map code names the map";
}

TEST_F(PartnerMYOD, CollectedCountsEveryRowAndQIEGivesTheObjectsText) {
  ObjectRef lot = Find("33B2C8A1000A0004"), farm = Find("33B2C8A1000A0009");
  ASSERT_EQ(AddCollectedObject(lot.mapID, lot.layerID, lot.position, "Lot ", 0), 1);
  // The alias row raises the count to 2 while the list holds the lot alone.
  ASSERT_EQ(AddCollectedObject(farm.mapID, farm.layerID, farm.position, "Farm", kCollectedAliasRow), 1);
  EXPECT_EQ(Ask("MYOD", "OPTN=COLLECTED"), YROD("2", std::string(kLot) + "^r^n")) << "alias rows count, not listed";

  std::string reply = Ask("MYOD", "OPTN=IDS QIE|LST2=" + std::string(kLot));
  // A find at position 0 makes this a test of how the reply begins; the record is checked in
  // parts, not as a whole.
  EXPECT_EQ(reply.find(Reply("YROD", "NUM |1|LST2|")), 0u) << reply;
  EXPECT_NE(reply.find("\"N\" \"Lot\" 0 \"Roads\" \"Harbor\" RECT \"33B2C8A1000A0004\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("|TYPE|MYOD"), std::string::npos);
}

TEST_F(PartnerMYOD, FileRepliesGoToThePartnersOwnFolderOrAnExistingFolder) {
  Select("33B2C8A1000A0002");
  std::string own = Folder() + "FRIENDS\\PART\\YRODLST2.TXT";
  EXPECT_EQ(Ask("MYOD", "OPTN=SELECTED FILE"), YROD("1", own));
  // The file holds real tabs and line ends, not the "^t" and "^r^n" of the messages.
  EXPECT_EQ(ReadText(own), "33B2C8A1000A0002\tRoads\tHarbor\r\n");

  // The folder given by PATH has to exist beforehand, as the refusal of a missing one in the next
  // test shows. It is given without a final backslash, and the reply adds one.
  CreateDirectoryA(In("out").c_str(), nullptr);
  EXPECT_EQ(Ask("MYOD", "OPTN=SELECTED FILE|PATH=" + Folder() + "out"), YROD("1", Folder() + "out\\YRODLST2.TXT"));
  EXPECT_EQ(ReadText(In("out\\YRODLST2.TXT")), "33B2C8A1000A0002\tRoads\tHarbor\r\n");

  WriteText("lines.txt", "33B2C8A1000A0009\tSites\tInland\r\n33B2C8A1000A0001\tSites\tHarbor\r\n");
  // With FILE, LST2 in the request may be the path of a list file. The answer keeps that file's
  // order, farm before station, and replaces what the first request wrote.
  EXPECT_EQ(Ask("MYOD", "OPTN=IDS FILE|LST2=" + In("lines.txt")), YROD("2", own));
  EXPECT_EQ(ReadText(own), "33B2C8A1000A0009\tSites\tInland\r\n33B2C8A1000A0001\tSites\tHarbor\r\n");
}

TEST_F(PartnerMYOD, RefusesPathsOutsidePlainLocalFilesAndFolders) {
  Select("33B2C8A1000A0002");
  WriteText("lines.txt", "33B2C8A1000A0002\tRoads\tHarbor\r\n");
  std::string huge(300, 'a');
  // Several of these name the lines.txt that exists, so it is their form that is refused and not a
  // missing file: the device prefixes, the stream suffix and the bare relative name. A device name
  // stays one with an extension, as in COM1.txt. The substr(3) cuts off the drive, such as "C:\",
  // and 300 letters go past the 260 of MAX_PATH.
  const std::string badPaths[] = {
      "NUL",
      "C:\\NUL",
      Folder() + "COM1.txt",
      Folder() + "..\\" + Folder().substr(3),
      "\\\\server\\share\\lines.txt",
      "\\\\.\\" + In("lines.txt"),
      "\\\\?\\" + In("lines.txt"),
      In("lines.txt") + ":stream",
      "lines.txt",
      Folder() + huge,
  };
  AlertScript script;
  // Each path is tried both as the list to read and as the folder to write to.
  for (const std::string& path : badPaths) {
    EXPECT_EQ(Ask("MYOD", "OPTN=IDS FILE|LST2=" + path), "none") << path;
    EXPECT_EQ(Ask("MYOD", "OPTN=SELECTED FILE|PATH=" + path), "none") << path;
  }
  EXPECT_EQ(Ask("MYOD", "OPTN=IDS FILE|LST2=" + Folder()), "none") << "a folder is no file";
  EXPECT_EQ(Ask("MYOD", "OPTN=SELECTED FILE|PATH=" + In("lines.txt")), "none") << "a file is no folder";
  EXPECT_EQ(Ask("MYOD", "OPTN=SELECTED FILE|PATH=" + In("missing")), "none");
  // A refusal must leave the list file as it was and must not fall back to the partner's own
  // folder.
  EXPECT_EQ(ReadText(In("lines.txt")), "33B2C8A1000A0002\tRoads\tHarbor\r\n");
  EXPECT_EQ(ReadText(Folder() + "FRIENDS\\PART\\YRODLST2.TXT"), "(missing)");
  EXPECT_FALSE(script.boxes.empty()) << "each refusal is reported";

  // Emptied so that boxes 0 and 1 belong to the next two requests: one without OPTN, one asking
  // for IDS without LST2.
  script.boxes.clear();
  EXPECT_EQ(Ask("MYOD", "LST2=x"), "none");
  EXPECT_EQ(Ask("MYOD", "OPTN=IDS"), "none");
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_NE(script.boxes[0].text.find("OPTN"), std::string::npos) << script.boxes[0].text;
  EXPECT_NE(script.boxes[1].text.find("LST2"), std::string::npos) << script.boxes[1].text;
}

// A reply file that cannot be written: no reply, and the one box names the
// file by its full path and the system's reason, not the folder alone.
TEST_F(PartnerMYOD, AReplyFileThatCannotBeWrittenIsNamedWithTheReason) {
  Select("33B2C8A1000A0002");
  const std::string own = Folder() + "FRIENDS\\PART\\YRODLST2.TXT";
  // This first reply creates the file that the cases below make unwritable.
  ASSERT_EQ(Ask("MYOD", "OPTN=SELECTED FILE"), YROD("1", own));
  enum Refusal { kReadOnlyFile, kHeldOpen, kDiskFull };
  const struct {
    Refusal refusal;
    const char* reason;
  } cases[] = {
      {kReadOnlyFile, "The file or its folder is read-only, or you may not write there."},
      {kHeldOpen, "The file is in use by another program."},
      {kDiskFull, "The disk is full."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.refusal == kReadOnlyFile) SetFileAttributesA(own.c_str(), FILE_ATTRIBUTE_READONLY);
    if (c.refusal == kHeldOpen)
      held = CreateFileA(own.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string reply;
    {
      AlertScript script;
      if (c.refusal == kDiskFull) FailFileChangesFrom(1);
      reply = Ask("MYOD", "OPTN=SELECTED FILE");
      // Comes before the first ASSERT, which could leave the test with the faults still set for
      // whatever runs next.
      FailNthFileChange(0);
      ASSERT_EQ(script.boxes.size(), 1u);
      EXPECT_NE(script.boxes[0].text.find("WriteFileContents() returned -1 in HandleMYOD()."), std::string::npos)
          << script.boxes[0].text;
      EXPECT_NE(script.boxes[0].text.find("\r\nFile:\r\n" + own + "\r\n" + c.reason), std::string::npos)
          << script.boxes[0].text;
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    // Without this the read-only attribute would remain and the next case would meet the wrong
    // reason.
    SetFileAttributesA(own.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(reply, "none");
  }
}

}  // namespace
