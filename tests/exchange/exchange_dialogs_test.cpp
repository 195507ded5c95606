/*
 * Runs the import options and export dialogs with scripted clicks, queued before each dialog is
 * opened, and checks what OK and Cancel leave in the global settings; it also checks the file
 * dialogs' templates.
 */
#include <gtest/gtest.h>

#include "exchange/export/export_dialogs.h"
#include "exchange/export/export_object.h"
#include "exchange/import/import_dialogs.h"
#include "exchange/import/import_store.h"
#include "resources/resource.h"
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
  SetSameIDRule(kSameIDReplace);
  script.Dialog(kImportOptionsDialog).Click(kImportOptionsSkip).Click(kImportOptionsOK);
  EXPECT_EQ(ImportOptionsDialog(nullptr), 0);
  EXPECT_EQ(SameIDRule, kSameIDSkip);
  // A different rule is clicked before Cancel, so finding Skip afterwards shows that the click was
  // dropped.
  script.Dialog(kImportOptionsDialog).Click(kImportOptionsKeepBoth).Click(kImportOptionsCancel);
  EXPECT_EQ(ImportOptionsDialog(nullptr), 0);
  EXPECT_EQ(SameIDRule, kSameIDSkip);
  // The rule is global and outlives the test, so it goes back to the value set at the start.
  SetSameIDRule(kSameIDReplace);
}

TEST(ExportDialogs, NothingSelectedChoosesTheCollectionAndFieldsSwitchToSimplePoint) {
  AlertScript script;
  CreateObjectLists();
  // One collected object and no selection.
  AddCollectedObject(1000, 1000, 0, "Road", 0);
  SetExportFormat(kExportQIE);
  // Asks for the selection while nothing is selected, which the dialog has to change to the
  // collection.
  SetExportWhat(kExportSelection);
  bool simplePointBeforeFields = false, selectionDisabled = false;
  script.Dialog(kExportDialog)
      .Call([&](HWND d) { selectionDisabled = !IsWindowEnabled(GetDlgItem(d, kExportSelection)); })
      .Click(kExportFields)
      .Call([&](HWND d) { simplePointBeforeFields = IsDlgButtonChecked(d, kExportSimplePoint) == BST_CHECKED; })
      .Click(kExportCancel);
  // Serves the dialog that the Fields click opens.
  script.Dialog(kExportFieldsDialog).Click(kExportFieldsObjectName).Click(kExportFieldsOK);
  EXPECT_EQ(ExportDialog(), -1);
  EXPECT_TRUE(selectionDisabled);
  EXPECT_EQ(ExportWhat, kExportCollection);
  EXPECT_TRUE(simplePointBeforeFields);
  // The field cleared with OK stays cleared although the export itself was cancelled.
  EXPECT_EQ(ExportFieldFlags[kExportFieldName], 0);
  SetExportFieldFlag(kExportFieldName, 1);
  DisposeObjectLists();
}

}  // namespace
