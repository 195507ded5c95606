#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "import_fixture.h"
#include "support/file_change_faults.h"
#include "store/tables/file_set_journal.h"
#include "store/tables/load_mends.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "resources/resource.h"

namespace {

const char kPointsAndLine[] =
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 1\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A1\" 0 "
    "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.400000 37.800000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 2\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A2\" 0 "
    "\"X00\" 0 ONLY 0 BLUE 1 AIRPLANE -122.300000 37.700000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Ferry, Route\" 0 \"Routes\" \"Harbor\" POLYLINE "
    "\"00000000000000A3\" 0 \"X00\" 0 ONLY 0 BLACK 1 BLACK BLACK { { FROM 1 2 } { TO 3 4 } { FROM 5 6 } { TO 7 8 } "
    "{ TO 9 10 } }\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Bay\" 0 \"Water\" \"Harbor\" POLYGON \"00000000000000A4\" 0 "
    "\"X00\" 0 ONLY 0 BLACK 1 BLACK BLACK { { FROM 0 0 } { TO 1 0 } { TO 1 1 } { TO 0 0 } }\r\n";

class ExchangeFormats : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    CreateObjectLists();
    for (i32 k = 0; k < kExportFieldCount; ++k) SetExportFieldFlag(k, 1);
  }
  void TearDown() override {
    DisposeObjectLists();
    for (i32 k = 0; k < kExportFieldCount; ++k) SetExportFieldFlag(k, 1);
    ImportTest::TearDown();
  }
  // Every live object becomes the selection, in file order.
  void SelectAll() {
    std::vector<ObjectRef> refs = LiveObjects();
    MySetHandleSize(SelectionList, (i32)(refs.size() * sizeof(ObjectRef)));
    memcpy(*SelectionList, refs.data(), refs.size() * sizeof(ObjectRef));
    SetExportWhat(kExportSelection);
  }
  std::string Text(const std::string& rel) {
    std::vector<uint8_t> b = ReadFile(rel);
    return std::string(b.begin(), b.end());
  }
  // Any temporary left in the folder: the export's own or a replacement's.
  bool HasTemporary() {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(PathOf("*.tmp").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
  }
  std::map<std::string, std::string> GenerateSet(i16 n) {
    std::map<std::string, std::string> files;
    char name[32];
    for (i32 i = 0; i < kGenerateFileCount; ++i) {
      GenerateFileName(i, n, name);
      files[name] = Text(name);
    }
    return files;
  }
};

TEST_F(ExchangeFormats, GenerateNumbersFeaturesAcrossTheSetAndEndsEachFileOnce) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0) << Shown(script);
  SelectAll();
  SetExportFormat(kExportGenerate);
  i16 n = 0;
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0) << Shown(script);
  SetExportFormat(kExportQIE);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Text("POINTS1.TXT"), "1 -122.400000 37.800000\r\n2 -122.300000 37.700000\r\nEND\r\n");
  EXPECT_EQ(Text("LINES1.TXT"),
            "3\r\n1.000000 2.000000\r\n3.000000 4.000000\r\nEND\r\n"
            "4\r\n5.000000 6.000000\r\n7.000000 8.000000\r\n9.000000 10.000000\r\nEND\r\nEND\r\n");
  EXPECT_EQ(Text("POLYS1.TXT"),
            "5 0.000000 0.000000\r\n0.000000 0.000000\r\n1.000000 0.000000\r\n1.000000 1.000000\r\n"
            "0.000000 0.000000\r\nEND\r\nEND\r\n");
  EXPECT_EQ(Text("POINTS1.FLD"), "INDEX NAME LAYER MAP SYMBOL COLOR ID");
  EXPECT_EQ(Text("POINTS1.DAT"),
            "1 Dock_1 Piers Harbor LANDMARK RED 00000000000000A1\r\n"
            "2 Dock_2 Piers Harbor AIRPLANE BLUE 00000000000000A2\r\n");
  EXPECT_EQ(Text("LINES1.DAT"),
            "3 Ferry;_Route Routes Harbor 0 BLACK 00000000000000A3\r\n"
            "4 Ferry;_Route Routes Harbor 0 BLACK 00000000000000A3\r\n");
  // A second export makes the next set beside the first.
  SetExportFormat(kExportGenerate);
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0);
  SetExportFormat(kExportQIE);
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(Exists("POLYS2.FLD"));
}

TEST_F(ExchangeFormats, GenerateSetImportsIntoAnEmptyFolderAsTheSameFeatures) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  SelectAll();
  SetExportFormat(kExportGenerate);
  i16 n = 0;
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0);
  auto first = GenerateSet(1);
  StartEmpty();
  CreateObjectLists();
  for (auto& f : first) WriteFile(f.first, std::vector<uint8_t>(f.second.begin(), f.second.end()));
  for (const char* name : {"POINTS1.TXT", "LINES1.TXT", "POLYS1.TXT"})
    ASSERT_EQ(ImportFile(programVolume_, programFolder_, name, nullptr), 0) << name << Shown(script);
  ASSERT_EQ(LiveObjects().size(), 5u);  // the two pieces arrive as two objects of one ID
  for (auto& f : first) DeleteFileA(PathOf(f.first).c_str());
  SelectAll();
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0);
  SetExportFormat(kExportQIE);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(GenerateSet(1), first);
}

TEST_F(ExchangeFormats, GenerateFieldsAndDefaults) {
  AlertScript script;
  // An unknown column is read and dropped, "0" names nothing, "_" is a blank.
  WriteFile("PIERS.FLD", {'I', 'N', 'D', 'E', 'X', ' ', 'N', 'A', 'M', 'E', ' ',
                          'D', 'E', 'P', 'T', 'H', ' ', 'L', 'A', 'Y', 'E', 'R'});
  std::string dat = "1 Pier_7 12 Docks\r\n2 0 3 Docks\r\n";
  WriteFile("PIERS.DAT", std::vector<uint8_t>(dat.begin(), dat.end()));
  std::string txt = "1,-122.4,37.8\r\n2 -122.5 37.9 ignored\r\nEND\r\n";
  WriteFile("PIERS.TXT", std::vector<uint8_t>(txt.begin(), txt.end()));
  // The points go to the user's own map, which this folder lacks.
  ASSERT_NE(ImportFile(programVolume_, programFolder_, "PIERS.TXT", nullptr), 0);
  EXPECT_NE(Shown(script).find("User's Map could not be found"), std::string::npos);
  WriteFile("PIERS.FLD", {'I', 'N', 'D', 'E', 'X', ' ', 'N', 'A', 'M', 'E', ' ', 'D', 'E',
                          'P', 'T', 'H', ' ', 'L', 'A', 'Y', 'E', 'R', ' ', 'M', 'A', 'P'});
  dat = "1 Pier_7 12 Docks Harbor\r\n2 0 3 Docks Harbor\r\n";
  WriteFile("PIERS.DAT", std::vector<uint8_t>(dat.begin(), dat.end()));
  ASSERT_EQ(ImportFile(programVolume_, programFolder_, "PIERS.TXT", nullptr), 0) << Shown(script);
  ASSERT_EQ(LiveObjects().size(), 2u);
  std::string qie = ExportAll(kExportQIE);
  EXPECT_NE(qie.find("\"Pier 7\" 0 \"Docks\" \"Harbor\" POINT"), std::string::npos) << qie;
  EXPECT_NE(qie.find("BLACK 1 LANDMARK -122.400000 37.800000"), std::string::npos) << qie;
  // The second point is named by its ID.
  size_t at = qie.find("POINT \"", qie.find("-122.400000"));
  ASSERT_NE(at, std::string::npos);
  std::string id = qie.substr(at + 7, 16);
  EXPECT_NE(qie.find("\"" + id + "\" 0 \"Docks\""), std::string::npos) << qie;
}

TEST_F(ExchangeFormats, SimplePointColumnsAndItsBarePointRoundTrip) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  ObjectRef dock = LiveObjects().front();
  i32 status = 0;
  Handle h = ExportObjectToHandle(dock.mapID, dock.layerID, dock.position, kExportSimplePoint, &status);
  ASSERT_NE(h, nullptr);
  std::string line = *h;
  DisposeHandle(h);
  EXPECT_EQ(line, "-122.400000\t37.800000\tDock 1\tPiers\tHarbor\tLANDMARK\tRED\t00000000000000A1\r\n");
  for (i32 k = 0; k < kExportFieldCount; ++k) SetExportFieldFlag(k, k == kExportFieldMap || k == kExportFieldID);
  h = ExportObjectToHandle(dock.mapID, dock.layerID, dock.position, kExportSimplePoint, &status);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(*h, "-122.400000\t37.800000\t0\t0\tHarbor\t0\t0\t00000000000000A1\r\n");
  DisposeHandle(h);
  for (i32 k = 0; k < kExportFieldCount; ++k) SetExportFieldFlag(k, 1);
  // The line reads back as the same point.
  std::string before = ExportAll(kExportQIE);
  StartEmpty();
  ASSERT_EQ(Import(line, "points.txt"), 0) << Shown(script);
  std::string after = ExportAll(kExportQIE);
  EXPECT_NE(after.find("\"Dock 1\" 0 \"Piers\" \"Harbor\" POINT \"00000000000000A1\""), std::string::npos) << after;
  EXPECT_NE(after.find("RED 1 LANDMARK -122.400000 37.800000"), std::string::npos) << after;
}

// A reader as other software would read BNA: a quoted header with a count,
// then that many coordinate lines.
struct BNARecord {
  std::string name;
  long count;
  std::vector<std::pair<double, double>> points;
};
std::vector<BNARecord> ReadBNA(const std::string& text) {
  std::vector<BNARecord> records;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    BNARecord r;
    char name[128];
    if (sscanf(line.c_str(), "\"%127[^\"]\",\"1\",%ld", name, &r.count) != 2) return {};
    r.name = name;
    for (long i = 0; i < labs(r.count); ++i) {
      if (!std::getline(in, line)) return {};
      double x, y;
      if (sscanf(line.c_str(), "%lf %lf", &x, &y) != 2) return {};
      r.points.push_back({x, y});
    }
    records.push_back(r);
  }
  return records;
}

TEST_F(ExchangeFormats, BNAWritesOneRecordPerPieceThatAReaderAccepts) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  std::vector<BNARecord> records = ReadBNA(ExportAll(kExportBNA));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "Ferry, Route");
  EXPECT_EQ(records[0].count, -2);
  EXPECT_EQ(records[1].count, -3);
  EXPECT_DOUBLE_EQ(records[1].points[2].first, 9.0);
  EXPECT_EQ(records[2].name, "Bay");
  EXPECT_EQ(records[2].count, 4);
}

// A partner reads the handle by its size: nothing may follow the text's NUL,
// whatever the heap held before (here a freed block full of GENERATE .DAT
// lines, of the size the growing handle asks for).
TEST_F(ExchangeFormats, ExportHandlesEndAtTheirText) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  std::vector<ObjectRef> refs = LiveObjects();
  ASSERT_EQ(refs.size(), 4u);
  const struct {
    i16 format;
    size_t object;
  } kCases[] = {{kExportBNA, 2}, {kExportBNA, 3}, {kExportSimplePoint, 0}, {kExportQIE, 2}, {kExportQIE, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", object " << c.object);
    for (i32 size : {1200, 2400, 12000}) {
      Handle stale = MyNewHandle(size);
      ASSERT_NE(stale, nullptr);
      for (i32 k = 0; k < size; ++k) (*stale)[k] = "1 Pier_7 Docks Harbor\r\n"[k % 23];
      DisposeHandle(stale);
    }
    i32 status = -1;
    Handle h = ExportObjectToHandle(refs[c.object].mapID, refs[c.object].layerID, refs[c.object].position, c.format,
                                    &status);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(status, 0);
    size_t length = strlen(*h);
    EXPECT_GT(length, 0u);
    EXPECT_EQ((size_t)GetHandleSize(h), length + 1);
    DisposeHandle(h);
  }
}

TEST(BNAOrder, NumberedNamesFirstThenEnclosingThenLarger) {
  auto make = [](const char* name, WRect r, i32 position) {
    BNASortRecord rec = {};
    snprintf(rec.name, sizeof rec.name, "%s", name);
    rec.rect = r;
    rec.ref = ObjectRef{1000, 1000, position};
    return rec;
  };
  BNASortRecord ten = make("#10", {0, 0, 10, 10}, 1), two = make("#2", {0, 0, 5, 5}, 2);
  BNASortRecord lake = make("Lake", {0, 0, 100, 100}, 3), isle = make("Isle", {10, 10, 20, 20}, 4);
  BNASortRecord big = make("Big", {200, 200, 400, 400}, 5);
  EXPECT_LT(CompareBNAOrder(two, ten), 0);
  EXPECT_LT(CompareBNAOrder(ten, lake), 0);
  EXPECT_LT(CompareBNAOrder(lake, isle), 0);  // the enclosing one first
  EXPECT_LT(CompareBNAOrder(big, isle), 0);   // then the larger
  EXPECT_GT(CompareBNAOrder(isle, lake), 0);
}

// An object's own RGB colour goes into a QIE export only with the EXPORTRGB
// switch; the other formats always write it.
TEST_F(ExchangeFormats, OwnRGBColourIsWrittenToQIEOnlyWithTheSwitch) {
  AlertScript script;
  ASSERT_EQ(Import("\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Buoy\" 0 \"Marks\" \"Harbor\" POINT "
                   "\"00000000000000B1\" 0 \"X00\" 0 ONLY 0 R200G10B10 1 LANDMARK -122.400000 37.800000\r\n"),
            0)
      << Shown(script);
  struct Case {
    i32 useRGB;
    i16 format;
    bool rgbWritten;
  } cases[] = {
      {0, kExportQIE, false},
      {1, kExportQIE, true},
      {0, kExportSimplePoint, true},
      {1, kExportSimplePoint, true},
  };
  for (const Case& c : cases) {
    SetExportUseRGB(c.useRGB);
    std::string text = ExportAll(c.format);
    EXPECT_EQ(text.find("R200G10B10") != std::string::npos, c.rgbWritten)
        << "switch " << c.useRGB << " format " << c.format << ": " << text;
  }
  SetExportUseRGB(0);
}

TEST_F(ExchangeFormats, ExportToFileReplacesOnlyAFinishedFile) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  SelectAll();
  WriteFile("export.QIE", {'o', 'l', 'd'});
  SetExportFormat(kExportQIE);
  ASSERT_EQ(ExportToFile(programVolume_, programFolder_, "export.QIE"), 0);
  EXPECT_EQ(Text("export.QIE"), ExportAll(kExportQIE));
  EXPECT_FALSE(HasTemporary()) << "the export's temporary is removed";
}

}  // namespace

namespace {

// A file another program holds open cannot be replaced: the user is told
// which file and why, and the old file stays.
TEST_F(ExchangeFormats, ExportToAFileHeldOpenSaysWhichFileAndWhy) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0);
  SelectAll();
  WriteFile("export.QIE", {'o', 'l', 'd'});
  HANDLE held = CreateFileA(PathOf("export.QIE").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SetExportFormat(kExportQIE);
  const size_t shownBefore = script.boxes.size();
  EXPECT_NE(ExportToFile(programVolume_, programFolder_, "export.QIE"), 0);
  CloseHandle(held);
  ASSERT_EQ(script.boxes.size(), shownBefore + 1);
  const std::string& text = script.boxes.back().text;
  EXPECT_NE(text.find(PathOf("export.QIE")), std::string::npos) << text;
  EXPECT_NE(text.find("in use by another program"), std::string::npos) << text;
  EXPECT_EQ(Text("export.QIE"), "old");
  EXPECT_FALSE(HasTemporary()) << "the export's temporary is removed";
}

// Every change the export makes to the disk fails in turn: the old export
// file stays byte for byte, no temporary is left, and the user is told.
TEST_F(ExchangeFormats, EveryFailedChangeOfAnExportIsReportedAndKeepsTheOldFile) {
  {
    AlertScript script;
    ASSERT_EQ(Import(kPointsAndLine), 0);
  }
  SelectAll();
  WriteFile("export.QIE", {'o', 'l', 'd'});
  SetExportFormat(kExportQIE);
  const FolderImage before = TakeFolderImage(PathOf(""));
  std::vector<ShownAlert> boxes;
  int runs = RunWithEachFileChangeFailing(
      [&] {
        AlertScript script;
        int status = ExportToFile(programVolume_, programFolder_, "export.QIE");
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        if (run.status == 0) return;  // a clean-up that failed after the file was in
        EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(PathOf(""))), "") << "change " << run.n;
        ASSERT_EQ(boxes.size(), 1u) << "change " << run.n;
        EXPECT_NE(boxes[0].text.find("export.QIE"), std::string::npos) << boxes[0].text;
      });
  EXPECT_GE(runs, 3);
  EXPECT_EQ(Text("export.QIE"), ExportAll(kExportQIE));
}

TEST_F(ExchangeFormats, AGenerateSetStoppedByAFullDiskIsRemovedOrNamed) {
  AlertScript setup;
  ASSERT_EQ(Import(kPointsAndLine), 0) << Shown(setup);
  SelectAll();
  const FolderImage before = TakeFolderImage(PathOf(""));
  std::string boxes;
  int runs = RunWithFileChangesFailingFrom(
      [&] { RestoreFolderImage(PathOf(""), before); },
      [&] {
        AlertScript script;
        SetExportFormat(kExportGenerate);
        i16 n = 0;
        int status = ExportGenerateSet(programVolume_, programFolder_, &n);
        SetExportFormat(kExportQIE);
        boxes.clear();
        for (const ShownAlert& b : script.boxes) boxes += b.text + "|";
        return status;
      },
      [&](const FaultRun& run) {
        EXPECT_NE(run.status, 0) << "change " << run.n;
        EXPECT_NE(boxes, "") << "change " << run.n;
        // Every file of the set that could not be taken away is named.
        EXPECT_EQ(DescribeUntoldChanges(PathOf(""), before, TakeFolderImage(PathOf("")), boxes), "")
            << "change " << run.n << ": " << boxes;
      });
  EXPECT_GE(runs, 9);
  RestoreFolderImage(PathOf(""), before);
}

// A set a full disk stopped, whose files and record the export could not
// all remove, is the next start's to remove: a second export once the disk
// writes again keeps that record, and the start removes what is left of
// the first set, naming each file, while the second set stays whole.
TEST_F(ExchangeFormats, AnUnfinishedGenerateSetStaysTheNextStartsAfterALaterExport) {
  AlertScript setup;
  ASSERT_EQ(Import(kPointsAndLine), 0) << Shown(setup);
  SelectAll();
  MakeFolder("GEN");
  const DirRef gen = FolderRef("GEN\\");
  const FolderImage before = TakeFolderImage(PathOf(""));
  auto exportSet = [&](i16* n) {
    SetExportFormat(kExportGenerate);
    int status = ExportGenerateSet(programVolume_, gen, n);
    SetExportFormat(kExportQIE);
    return status;
  };
  int leftForTheStart = 0;
  int runs = RunWithFileChangesFailingFrom(
      [&] { RestoreFolderImage(PathOf(""), before); },
      [&] {
        AlertScript script;
        i16 n = 0;
        return exportSet(&n);
      },
      [&](const FaultRun& run) {
        SCOPED_TRACE("change " + std::to_string(run.n));
        int firstFiles = 0;
        for (const auto& f : TakeFolderImage(PathOf("GEN\\"))) firstFiles += f.first != "FILESET.JNL";
        const bool recordLeft = Exists("GEN\\FILESET.JNL");
        if (recordLeft && firstFiles > 0) ++leftForTheStart;
        i16 second = 0;
        {
          AlertScript script;
          ASSERT_EQ(exportSet(&second), 0) << Shown(script);
        }
        FolderImage secondSet;
        char name[32];
        for (i32 i = 0; i < kGenerateFileCount; ++i) {
          GenerateFileName(i, second, name);
          secondSet[name] = Text(std::string("GEN\\") + name);
        }
        // The next start.
        const FolderImage atStart = TakeFolderImage(PathOf(""));
        std::string told;
        {
          AlertScript script;
          BeginLoadMends();
          MendStoppedFileSet("GEN");
          TellLoadMends();
          for (const ShownAlert& b : script.boxes) told += b.text + "|";
        }
        const FolderImage after = TakeFolderImage(PathOf(""));
        EXPECT_EQ(TakeFolderImage(PathOf("GEN\\")), secondSet) << "only the second set is left, whole: " << told;
        EXPECT_EQ(DescribeUntoldChanges(PathOf(""), atStart, after, told), "") << told;
      });
  EXPECT_GE(runs, 9);
  EXPECT_GE(leftForTheStart, 1) << "a run whose clean-up left files of the set with its record";
  RestoreFolderImage(PathOf(""), before);
}

// Presses Stop in the export's progress dialog, as a click on its button
// does, for the dialog's next poll: first in the next dialog the thread
// shows (the progress dialog, before its first poll), then once the
// confirmation alert that took the first Stop back has gone (an alert's own
// message loop would take a click made while it is up).
HHOOK gStopHook = nullptr;
HWND gAlertGoing = nullptr;
void PressStop(HWND progress) {
  PostMessageA(progress, WM_COMMAND, MAKEWPARAM(kProgressStopItem, BN_CLICKED), 0);
  UnhookWindowsHookEx(gStopHook);
  gStopHook = nullptr;
}
// The dialog is made once and kept between uses: it is met as it is shown.
LRESULT CALLBACK PressStopInNewDialog(int code, WPARAM wParam, LPARAM lParam) {
  char cls[16] = "";
  if (code == HCBT_ACTIVATE && GetClassNameA((HWND)wParam, cls, sizeof cls) && strcmp(cls, "#32770") == 0)
    PressStop((HWND)wParam);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK PressStopWhenTheAlertGoes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND && (HWND)wParam == gAlertGoing) PressStop(GetProgressDialogWindow());
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Stop between two objects keeps the set with the objects written before
// it, each coordinate file ended with its final END as after the last
// object; Continue in the confirmation goes on.
TEST_F(ExchangeFormats, AGenerateExportStoppedKeepsTheObjectsWrittenBeforeStop) {
  AlertScript script;
  ASSERT_EQ(Import(kPointsAndLine), 0) << Shown(script);
  SelectAll();
  // Stop before the first object is taken back; Stop before the second is confirmed.
  script.Dialog(kExportStopAlert)
      .Call([](HWND alert) {
        gAlertGoing = alert;
        gStopHook = SetWindowsHookExA(WH_CBT, PressStopWhenTheAlertGoes, nullptr, GetCurrentThreadId());
      })
      .Click(kExportStopAlertContinue);
  script.Dialog(kExportStopAlert).Click(kExportStopAlertStop);
  gStopHook = SetWindowsHookExA(WH_CBT, PressStopInNewDialog, nullptr, GetCurrentThreadId());
  ASSERT_NE(gStopHook, nullptr);
  SetExportFormat(kExportGenerate);
  i16 n = 0;
  const i32 status = ExportGenerateSet(programVolume_, programFolder_, &n);
  SetExportFormat(kExportQIE);
  if (gStopHook) UnhookWindowsHookEx(gStopHook);
  gStopHook = nullptr;
  EXPECT_EQ(status, -1) << Shown(script);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Text("POINTS1.TXT"), "1 -122.400000 37.800000\r\nEND\r\n");
  EXPECT_EQ(Text("POINTS1.DAT"), "1 Dock_1 Piers Harbor LANDMARK RED 00000000000000A1\r\n");
  EXPECT_EQ(Text("POINTS1.FLD"), "INDEX NAME LAYER MAP SYMBOL COLOR ID");
  for (const char* name : {"LINES1.TXT", "POLYS1.TXT"}) EXPECT_EQ(Text(name), "END\r\n") << name;
  for (const char* name : {"LINES1.DAT", "POLYS1.DAT"}) {
    EXPECT_TRUE(Exists(name)) << name;
    EXPECT_EQ(Text(name), "") << name;
  }
  for (const char* name : {"LINES1.FLD", "POLYS1.FLD"}) EXPECT_EQ(Text(name), "INDEX NAME LAYER MAP SYMBOL COLOR ID");
  // The next export numbers its set after the kept one.
  SetExportFormat(kExportGenerate);
  ASSERT_EQ(ExportGenerateSet(programVolume_, programFolder_, &n), 0) << Shown(script);
  SetExportFormat(kExportQIE);
  EXPECT_EQ(n, 2);
}

}  // namespace
