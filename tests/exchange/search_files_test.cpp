// Search collection files: the bytes a save writes, and loads that replace,
// add to or narrow the collection, with their alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "exchange/search/collection_files.h"
#include "resources/resource.h"
#include "toolbox/dialogs/standard_file.h"
#include "search_fixture.h"

namespace {

// Checks the text files that hold a search collection: the lines a save writes, and loads that
// replace, add to or intersect with the current rows. Tests build file text with Line and IDText
// from real objects, write it into a test folder, load it, and then look at the collection and at
// the alert boxes recorded by the script. IDs are read from the object files at run time, so no
// test depends on fixed ID values. An object that is not found is reported but the load succeeds,
// while a malformed line makes it fail.
class CollectionFile : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    elm_ = Make(alpha_, roads_, "", "Elm St");
    oak_ = Make(alpha_, roads_, "", "Oak Ave");
    park_ = Make(beta_, places_, "", "Park");
  }
  // Reads the object's ID from its file. AllocateSpaceForFile has to come first, because
  // CurrentObjFile then refers to the file of this map and layer.
  std::string IDText(const ObjectRef& r) {
    i32 mi, fi;
    ObjectID id;
    EXPECT_EQ(AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi), 0);
    EXPECT_EQ(FSGetObjectID(CurrentObjFile(), r.position, &id), 0);
    char text[20];
    return ObjectIDToText(id, text);
  }
  // Builds one line in the file's format: three quoted fields, two bare numbers and CR LF, such as
  // "Alpha" "Roads" "7" 0 0.
  std::string Line(const char* map, const char* layer, const std::string& id, int flags, long position) {
    return "\"" + std::string(map) + "\" \"" + layer + "\" \"" + id + "\" " + std::to_string(flags) + " " +
           std::to_string(position) + "\r\n";
  }
  void WriteText(const std::string& name, const std::string& text) {
    folder_.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string ReadText(const std::string& name) {
    std::vector<uint8_t> b = folder_.Read(name);
    return std::string(b.begin(), b.end());
  }
  // Requires a result of 1, so collecting an object that is already there fails the test at once.
  void Collect(const ObjectRef& r, const char* key, i16 flags = 0) {
    ASSERT_EQ(AddCollectedObject(r.mapID, r.layerID, r.position, key, flags), 1);
  }
  // Overwrites the same file on each call, so a test can load several texts in turn. The result is
  // 0 unless the load failed.
  i32 Load(const std::string& text, i32 mode) {
    WriteText("in.qsc", text);
    return ReadSearchCollectionFile(folder_.File("in.qsc").c_str(), mode, nullptr);
  }
  ObjectRef elm_, oak_, park_;
};

TEST_F(CollectionFile, SaveWritesOneLinePerRowInIDOrder) {
  AlertScript script;
  Collect(park_, "Park", 0);
  Collect(oak_, "Oak ", 4);
  Collect(elm_, "Elm ", 1);
  // The writer puts its lines in ID order; this copy shows afterwards that it did not reorder the
  // user's rows to do so.
  std::vector<uint8_t> before((uint8_t*)*SearchCollection, (uint8_t*)*SearchCollection + 48);
  ASSERT_EQ(WriteSearchCollectionFile(folder_.File("out.qsc").c_str(), nullptr), 0);
  struct Expected {
    ObjectRef ref;
    std::string line;
  };
  std::vector<Expected> lines = {{elm_, Line("Alpha", "Roads", IDText(elm_), 1, elm_.position)},
                                 {oak_, Line("Alpha", "Roads", IDText(oak_), 4, oak_.position)},
                                 {park_, Line("Beta", "Places", IDText(park_), 0, park_.position)}};
  // The expected lines are sorted here by map, layer and position, since those values are only
  // known once the objects exist.
  std::sort(lines.begin(), lines.end(), [](const Expected& a, const Expected& b) {
    i32 ka[3] = {a.ref.mapID, a.ref.layerID, a.ref.position}, kb[3] = {b.ref.mapID, b.ref.layerID, b.ref.position};
    return CompareIDTriples(ka, kb) < 0;
  });
  EXPECT_EQ(ReadText("out.qsc"), lines[0].line + lines[1].line + lines[2].line);
  EXPECT_EQ(std::vector<uint8_t>((uint8_t*)*SearchCollection, (uint8_t*)*SearchCollection + 48), before)
      << "the user's rows keep their order";
  EXPECT_TRUE(script.boxes.empty());
}

// The position 123456 in the line is wrong on purpose: the ID alone must find Oak Ave. The key
// "Oak " is not in the file, so it has to come from the object found.
TEST_F(CollectionFile, ReplaceFindsObjectsByIDWhereverTheyLie) {
  AlertScript script;
  Collect(park_, "Park");
  ASSERT_EQ(Load(Line("Alpha", "Roads", IDText(oak_), 4, 123456), kQSCReplace), 0);
  ASSERT_EQ(CountCollectedObjects(), 1);
  EXPECT_TRUE(Holds(oak_));
  EXPECT_EQ(Key(Rows()[0]), "Oak ");
  EXPECT_TRUE(script.boxes.empty());
}

// Elm St is collected already and its line gives position 0, so the duplicate can only be noticed
// once the ID has been resolved. Two rows result, not three.
TEST_F(CollectionFile, AddKeepsOneRowPerObject) {
  AlertScript script;
  Collect(elm_, "Elm ");
  std::string text = Line("Alpha", "Roads", IDText(elm_), 0, 0) + Line("Beta", "Places", IDText(park_), 0, 0);
  ASSERT_EQ(Load(text, kQSCAdd), 0);
  EXPECT_EQ(CountCollectedObjects(), 2);
  EXPECT_TRUE(Holds(elm_) && Holds(park_));
}

TEST_F(CollectionFile, IntersectKeepsTheRowsTheFileNames) {
  AlertScript script;
  Collect(elm_, "Elm ");
  Collect(oak_, "Oak ");
  Collect(park_, "Park");
  // One by its ID, one by position with an empty ID text.
  std::string text = Line("Alpha", "Roads", IDText(oak_), 0, 0) + Line("Beta", "Places", "", 0, park_.position);
  ASSERT_EQ(Load(text, kQSCIntersect), 0);
  EXPECT_EQ(CountCollectedObjects(), 2);
  EXPECT_TRUE(Holds(oak_) && Holds(park_));
  // The kept rows still carry this mark when the next load starts. That load must not take the old
  // marks for its own, or the rows would survive it.
  for (const CollectionEntry& e : Rows()) EXPECT_NE(e.flags & kCollectionFlagInFile, 0);
  // A file that names none of them empties the collection.
  ASSERT_EQ(Load(Line("Alpha", "Roads", IDText(elm_), 0, 0), kQSCIntersect), 0);
  EXPECT_EQ(CountCollectedObjects(), 0);
}

// A load that finds nothing still returns 0 and shows a single box. The "XYZ" case gives a valid
// position, yet the object is not found: the position only stands in for an empty ID text, not for
// one that cannot be read.
TEST_F(CollectionFile, MissingObjectsAreReportedOnce) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"map not loaded", Line("Gamma", "Roads", IDText(elm_), 0, 0)},
      {"layer not on the map", Line("Beta", "Roads", IDText(elm_), 0, 0)},
      {"no such object", Line("Alpha", "Roads", "7", 0, 0)},
      {"not an ID", Line("Alpha", "Roads", "XYZ", 0, elm_.position)},
  };
  for (i32 mode : {kQSCReplace, kQSCAdd, kQSCIntersect}) {
    for (const Case& c : cases) {
      // A new script for each case starts the box count at zero again.
      AlertScript script;
      ClearSearchCollection();
      Collect(oak_, "Oak ");
      ASSERT_EQ(Load(c.text, mode), 0) << c.what;
      ASSERT_EQ(script.boxes.size(), 1u) << c.what << " " << mode;
      EXPECT_NE(script.boxes[0].text.find("were not found on the current map(s)"), std::string::npos);
      // Oak Ave was collected before the load. Adding nothing keeps it, while replacing with
      // nothing or intersecting with nothing leaves no rows.
      EXPECT_EQ(CountCollectedObjects(), mode == kQSCAdd ? 1 : 0) << c.what << " " << mode;
    }
  }
}

// The second line lacks the opening quote of its first field. Loading stops there with an error,
// but the good first line has already taken effect.
TEST_F(CollectionFile, MalformedLineStopsTheLoadNamingItsLine) {
  AlertScript script;
  std::string text = Line("Alpha", "Roads", IDText(elm_), 0, 0) + "Alpha \"Roads\" \"1\" 0 0\r\n";
  ASSERT_NE(Load(text, kQSCReplace), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Import error: expected type: string\n\nWhile importing line 2.");
  EXPECT_TRUE(Holds(elm_)) << "the objects found before the bad line are added";
  AlertScript numbers;
  ASSERT_NE(Load("\"Alpha\" \"Roads\" \"1\" zero 0\r\n", kQSCReplace), 0);
  ASSERT_EQ(numbers.boxes.size(), 1u);
  EXPECT_EQ(numbers.boxes[0].text, "Import error: expected type: number\n\nWhile importing line 1.");
}

// Loads one after another in one dialog session, as the Load button gives
// them: the alert flag is armed once, yet each malformed file is reported in
// a box naming the line the reader stands on at the bad token.
TEST_F(CollectionFile, EachMalformedLoadOfOneSessionIsAnAlertBox) {
  AlertScript script;
  const std::string good = Line("Alpha", "Roads", IDText(elm_), 0, 0);
  std::string cut = good.substr(0, good.rfind(' ')) + "\r\n";
  struct Case {
    std::string text;
    const char* alert;
  } cases[] = {
      {good + "Alpha \"Roads\" \"1\" 0 0\r\n", "Import error: expected type: string\n\nWhile importing line 2."},
      {good + cut + good, "Import error: expected type: number\n\nWhile importing line 3."},
      {"\"Alpha\" \"Roads\" \"1\" zero 0\r\n", "Import error: expected type: number\n\nWhile importing line 1."},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    ASSERT_NE(Load(c.text, kQSCReplace), 0) << c.alert;
    // One script spans all the loads, so the total must grow by exactly one box per malformed
    // file.
    ASSERT_EQ(script.boxes.size(), ++n) << c.alert;
    EXPECT_EQ(script.boxes.back().text, c.alert);
  }
}

// Even in replace mode the old rows may only be dropped once the file is open, so a missing file
// costs the user nothing.
TEST_F(CollectionFile, AFileThatCannotBeOpenedLeavesTheCollection) {
  AlertScript script;
  Collect(oak_, "Oak ");
  EXPECT_NE(ReadSearchCollectionFile(folder_.File("missing.qsc").c_str(), kQSCReplace, nullptr), 0);
  EXPECT_EQ(CountCollectedObjects(), 1);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(CollectionFile, SavedFileLoadsBackTheSameRows) {
  AlertScript script;
  Collect(elm_, "Elm ");
  Collect(park_, "Park", kCollectedHasAliases);
  ASSERT_EQ(WriteSearchCollectionFile(folder_.File("round.qsc").c_str(), nullptr), 0);
  // Empties the collection so that the rows found afterwards can only have come from the file.
  ClearSearchCollection();
  ASSERT_EQ(ReadSearchCollectionFile(folder_.File("round.qsc").c_str(), kQSCReplace, nullptr), 0);
  EXPECT_EQ(CountCollectedObjects(), 2);
  EXPECT_TRUE(Holds(elm_) && Holds(park_));
}

// The Load button's Open dialog: collection files first, and the chosen file
// loaded in the mode the dialog starts with (replace).
TEST_F(CollectionFile, LoadDialogListsCollectionFilesAndReplacesWithTheChosenOne) {
  AlertScript script;
  // The Open dialog has two templates, and the script's answers are tied to the number of the one
  // shown, so the test picks it by the same check.
  i16 shown = (i16)(UsesExplorerForm(kQSCLoadTemplate) ? kQSCLoadTemplate + kExplorerTemplateOffset : kQSCLoadTemplate);
  Collect(park_, "Park", 0);
  WriteText("in.qsc", Line("Alpha", "Roads", IDText(elm_), 0, elm_.position));

  // Cancelling gives -1, which a caller can tell from the 0 of a finished load.
  script.CancelFile(shown);
  EXPECT_EQ(ImportSearchCollection(nullptr), -1);
  EXPECT_TRUE(Holds(park_)) << "a cancelled load keeps the collection";

  script.ChooseFile(shown, folder_.File("in.qsc"));
  ASSERT_EQ(ImportSearchCollection(nullptr), 0);
  EXPECT_EQ(CountCollectedObjects(), 1);
  EXPECT_TRUE(Holds(elm_));
  // The cancelled dialog is recorded as well, so both openings get the filter checks.
  ASSERT_EQ(script.files.size(), 2u);
  for (const auto& f : script.files) {
    EXPECT_FALSE(f.isSave);
    // Descriptions and patterns alternate, so the third pair sits at indexes 4 and 5; this check
    // guards the access to index 5.
    ASSERT_GE(f.filters.size(), 6u) << "three description and pattern pairs";
    EXPECT_EQ(f.filters[5], "*.qsc") << "collection files are the third filter";
  }
  // The filter index counts pairs from 1, so 3 selects the third pair.
  EXPECT_EQ(script.files[0].filterIndex, 3) << "collection files preselected";
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
