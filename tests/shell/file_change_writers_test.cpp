// The writers of the user's own files under the fail-the-Nth-change loop:
// a saved view, the settings, the user file, a search collection and the
// layer list. After each failed run the program folder is byte for byte
// as before or as a run without a fault leaves it, and the box names the
// file that could not be written.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "exchange/search/collection_files.h"
#include "shell/program_hooks.h"
#include "shell/views/save_view_dialog.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_file.h"
#include "store/users/user_file.h"
#include "toolbox/memory/alerts.h"
#include "support/crash_restart.h"
#include "support/alert_script.h"
#include "support/file_change_faults.h"
#include "support/read_only_mount.h"
#include "views_fixture.h"

namespace {

struct Writer {
  const char* what;
  std::function<i32()> run;
  // Files kept apart on purpose (the group list is saved even when the
  // layer list cannot be): each is its old or its new self on its own, and
  // the next save (as closing and quitting make it from the lists the
  // program still holds) gives the whole new state.
  bool eachFileOnItsOwn;
};

class FileChangeWriters : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    BecomeOrdinaryUser(2);
    EditCurrentUser().volume = programVolume_;
    WriteView("USERS\\JO\\VIEWS\\", "OLD.VEW", "Old", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
    std::vector<uint8_t> dib = SolidDIB(4, 4, 8, RGB(0, 0, 255));
    thumbnail_ = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(thumbnail_), dib.data(), dib.size());
    GlobalUnlock(thumbnail_);
  }
  void TearDown() override {
    GlobalFree(thumbnail_);
    ViewsTest::TearDown();
  }

  ViewRecord NewView() {
    ViewRecord view = {};
    strcpy(view.viewName, "Harbour");
    strcpy(view.mapName, "Alpha");
    view.rect = MakeWRect(2500, 2500, 3500, 3500);
    view.bitmapMarker = 24000;
    view.inUserFolder = 1;
    view.volume = programVolume_;
    view.dirRef = CurrentUser.viewsFolder;
    strcpy(view.fileName, "HARBOUR.VEW");
    return view;
  }

  // The writers of the user's own files, each from the fixture's state.
  std::vector<Writer> Writers();

  HGLOBAL thumbnail_ = nullptr;
};


// Every file of after is its old or its new self, and no other file came or went.
bool EachFileOldOrNew(const FolderImage& before, const FolderImage& done, const FolderImage& after) {
  for (const auto& f : after) {
    auto old = before.find(f.first), now = done.find(f.first);
    if (!(old != before.end() && old->second == f.second) && !(now != done.end() && now->second == f.second))
      return false;
  }
  for (const auto& f : before)
    if (!after.count(f.first) && done.count(f.first)) return false;
  return true;
}

std::vector<Writer> FileChangeWriters::Writers() {
  return {
      {"saving a view",
       [this] { return WriteViewFiles(NewView(), thumbnail_); }},
      {"the settings",
       [] {
         EditSettings().DistanceUnit = 2;
         return SaveSettings();
       }},
      {"the user file",
       [] {
         UserRecord user = CurrentUser;
         user.header.access = 1;
         return UpdateUserHeader(user);
       }},
      {"a search collection",
       [this] { return WriteSearchCollectionFile(PathOf("FOUND.QSC").c_str(), nullptr); }},
      {"the layer list",
       [] {
         strcpy(EditLayerAt(0)->name, "Streets");
         return SaveLayerList();
       },
       true},
  };
}

TEST_F(FileChangeWriters, EveryFailedChangeLeavesTheOldFilesOrTheNewAndNamesTheFile) {
  const std::vector<Writer> writers = Writers();
  const std::string root = PathOf("");
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    const FolderImage before = TakeFolderImage(root);
    FolderImage done;
    {
      AlertScript script;
      ASSERT_EQ(w.run(), 0) << (script.boxes.empty() ? "" : script.boxes[0].text);
      done = TakeFolderImage(root);
      ASSERT_NE(DescribeImageChanges(before, done), "") << "the writer changed nothing";
    }
    std::vector<ShownAlert> boxes;
    int runs = RunWithEachFileChangeFailing(
        [&] {
          RestoreFolderImage(root, before);
          AlertScript script;
          int status = w.run();
          boxes = script.boxes;
          return status;
        },
        [&](const FaultRun& run) {
          FolderImage after = TakeFolderImage(root);
          EXPECT_TRUE(after == before || after == done || (w.eachFileOnItsOwn && EachFileOldOrNew(before, done, after)))
              << "change " << run.n << ":" << DescribeImageChanges(before, after);
          if (after == done && run.status == 0) return;  // the failed change was made again
          EXPECT_NE(run.status, 0) << "change " << run.n;
          std::string shown;
          for (const ShownAlert& b : boxes) shown += b.text + "|";
          // The box names one of the files the writer changes, by its full path.
          bool named = false;
          for (const auto& f : done) {
            auto old = before.find(f.first);
            if ((old == before.end() || old->second != f.second) && shown.find(PathOf(f.first)) != std::string::npos)
              named = true;
          }
          EXPECT_TRUE(named) << "change " << run.n << ": " << shown;
          if (w.eachFileOnItsOwn) {
            AlertScript script;
            EXPECT_EQ(w.run(), 0) << "change " << run.n << ": the next save";
            EXPECT_EQ(DescribeImageChanges(done, TakeFolderImage(root)), "") << "change " << run.n;
          }
        });
    EXPECT_GE(runs, 1);
    RestoreFolderImage(root, done);
  }
}

// On a volume mounted for reading only each writer fails and says of the
// file it would write, by its full path, that it is read-only or may not
// be written: not that the file does not exist (Wine names a temporary
// there without making it), and nothing changes.
TEST_F(FileChangeWriters, OnAReadOnlyVolumeEachWriterSaysTheFileCannotBeWritten) {
  const std::string root = PathOf("");
  const char* const files[] = {"USERS\\JO\\VIEWS\\HARBOUR.BTS", "USERS\\JO\\SETTING2.VDN", "USERS\\JO\\USER.VDN",
                               "FOUND.QSC", "USERS\\JO\\GROUPS.VDN"};
  const std::vector<Writer> writers = Writers();
  ASSERT_EQ(writers.size(), sizeof files / sizeof files[0]);
  for (size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(writers[i].what);
    const FolderImage before = TakeFolderImage(root);
    ReadOnlyMount readOnly;
    if (!readOnly.Mount(root)) GTEST_SKIP() << readOnly.why();
    std::string shown;
    i32 status;
    {
      AlertScript script;
      status = writers[i].run();
      for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    }
    readOnly.Unmount();
    EXPECT_NE(status, 0);
    EXPECT_NE(shown.find(PathOf(files[i]) + "\r\nThe file or its folder is read-only, or you may not write there."),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("does not exist"), std::string::npos) << shown;
    EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root)), "");
  }
}

TEST_F(FileChangeWriters, AViewSaveStoppedByAFullDiskLeavesNoViewWithoutItsPictureUntold) {
  const std::string root = PathOf("");
  const FolderImage before = TakeFolderImage(root);
  std::string boxes;
  int runs = RunWithFileChangesFailingFrom(
      [&] { RestoreFolderImage(root, before); },
      [&] {
        AlertScript script;
        int status = WriteViewFiles(NewView(), thumbnail_);
        boxes.clear();
        for (const ShownAlert& b : script.boxes) boxes += b.text + "|";
        return status;
      },
      [&](const FaultRun& run) {
        EXPECT_NE(run.status, 0) << "change " << run.n;
        const FolderImage after = TakeFolderImage(root);
        EXPECT_FALSE(after.count("USERS\\JO\\VIEWS\\HARBOUR.VEW")) << "change " << run.n << ": a view file is left";
        // A replacement's temporary that a full disk kept is the next start's to remove.
        EXPECT_EQ(DescribeUntoldChanges(root, before, WithoutQuietLeftovers(after), boxes), "")
            << "change " << run.n << ": " << boxes;
      });
  EXPECT_GE(runs, 2);
  RestoreFolderImage(root, before);
}

// A box shown is no change of the user's settings: saved in the same step
// (as a Layer List OK or a batch import after its alerts saves them), the
// settings file is byte for byte what the save before the box wrote. The
// toolbox's calls up are installed as start-up installs them.
TEST_F(FileChangeWriters, AnAlertShownLeavesTheSavedSettingsFileByteForByte) {
  i32 count = 0;
  const HookInstaller* installers = ProgramHookInstallers(&count);
  for (i32 i = 0; i < count; ++i)
    if (std::string(installers[i].name) == "InstallToolboxHooks") installers[i].install();
  const std::string root = PathOf("");
  {
    AlertScript script;
    LoadSettings();  // as start-up does
    ASSERT_EQ(SaveSettings(), 0);
  }
  const FolderImage before = TakeFolderImage(root);
  ASSERT_NE(DescribeImageChanges(FolderImage(), before).find("SETTING2.VDN"), std::string::npos);
  {
    AlertScript script;
    StopAlert("The layer file could not be read.");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(GetUseAlertBox(), 0) << "the box clears the flag for the rest of the step";
    ASSERT_EQ(SaveSettings(), 0);
  }
  EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root)), "");
  RemoveProgramHooks();
  InstallAlertFlag(nullptr);
}

}  // namespace
