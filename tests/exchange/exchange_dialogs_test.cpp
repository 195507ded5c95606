#include <gtest/gtest.h>

#include "exchange/export/export_dialogs.h"
#include "exchange/export/export_object.h"
#include "exchange/import/import_dialogs.h"
#include "exchange/import/import_store.h"
#include "store/tables/object_lists.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/standard_file.h"

namespace {

// Without its template a real Open or Save dialog would fail to open at all.
TEST(ImportExportFileDialogs, OpenAndSaveHaveTheirTemplates) {
  EXPECT_EQ(UsesExplorerForm(5800), 1);
  EXPECT_EQ(UsesExplorerForm(5801), 1);
}

TEST(ImportOptions, OKStoresTheRuleClickedAndCancelKeepsIt) {
  AlertScript script;
  SameIDRule = kSameIDReplace;
  script.Dialog(5805).Click(5).Click(1);
  EXPECT_EQ(ImportOptionsDialog(nullptr), 0);
  EXPECT_EQ(SameIDRule, kSameIDSkip);
  script.Dialog(5805).Click(6).Click(3);
  EXPECT_EQ(ImportOptionsDialog(nullptr), 0);
  EXPECT_EQ(SameIDRule, kSameIDSkip);
  SameIDRule = kSameIDReplace;
}

TEST(ExportDialogs, NothingSelectedChoosesTheCollectionAndFieldsSwitchToSimplePoint) {
  AlertScript script;
  CreateObjectLists();
  // One collected object and no selection.
  AddCollectedObject(1000, 1000, 0, "Road", 0);
  ExportFormat = kExportQIE;
  ExportWhat = kExportSelection;
  bool simplePointBeforeFields = false, selectionDisabled = false;
  script.Dialog(5804)
      .Call([&](HWND d) { selectionDisabled = !IsWindowEnabled(GetDlgItem(d, 5)); })
      .Click(10)
      .Call([&](HWND d) { simplePointBeforeFields = IsDlgButtonChecked(d, 8) == BST_CHECKED; })
      .Click(3);
  script.Dialog(5806).Click(5).Click(1);
  EXPECT_EQ(ExportDialog(), -1);
  EXPECT_TRUE(selectionDisabled);
  EXPECT_EQ(ExportWhat, kExportCollection);
  EXPECT_TRUE(simplePointBeforeFields);
  EXPECT_EQ(ExportFieldFlags[kExportFieldName], 0);
  ExportFieldFlags[kExportFieldName] = 1;
  DisposeObjectLists();
}

}  // namespace
