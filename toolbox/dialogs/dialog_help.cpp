/*
 * Finds the help topic for the current dialog and shows it through a replaceable viewer.
 * DialogHelp tries the topic chosen by the dialog's template number first, then the caller's
 * keyword, and shows an alert if the viewer gives 0 for that too. Position dialogs take their
 * topic from the type of the object being edited, which is read through an installed pointer.
 */
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/glue/hook_records.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/help_window.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

// The address is kept, not the value, so the variable must outlive its installation. It is read
// afresh at each request for help, and null counts as type 0, which has no topic.
const i16* gObjectDialogType = nullptr;

// The program's own help window reads the help file; a file that is not
// there is the failure the caller reports.
HelpViewer gViewer = ShowProgramHelp;

// Both ends belong to the range; a row for a single dialog repeats its number.
struct ContextRange {
  i16 first;
  i16 last;
  i32 context;
};

// A dialog's help topic is numbered as the dialog that first had it; the
// twins and kin that came later share it.
const ContextRange kContexts[] = {
    {kMapInfoDialog, kMapInfoViewOnly, kMapInfoDialog},
    {kObjectSettingsDialog, kObjectSettingsViewDialog, kObjectSettingsDialog},
    {kPointSettingsDialog, kPointSettingsViewDialog, kObjectSettingsDialog},
    {kTextSettingsDialog, kTextSettingsViewDialog, kObjectSettingsDialog},
    {kPictureSettingsDialog, kPictureSettingsViewDialog, kObjectSettingsDialog},
    {kPointPositionDialog, kPointPositionViewDialog, kPointPositionDialog},
    {kSegmentSettingsDialog, kSegmentSettingsEditNorthSouth, kSegmentSettingsDialog},
    {kExportSaveTemplate, kExportSaveTemplate, kExportSaveTemplate},
    {kExportDialog, kExportDialog, kExportSaveTemplate},
    {kEnvelopeDialog, kEnvelopeDialog, kEnvelopeDialog},
    {kCombinationDialog, kCombinationDialog, kEnvelopeDialog},
    {kFamilyTopicDialog, kFamilyTopicDialog, kFamilyTopicDialog},
    {kFamilyTopicTwinDialog, kFamilyTopicTwinDialog, kFamilyTopicDialog},
};

// The position dialogs name the topic of the object's type.
i32 ContextForObjectType(i16 objectType) {
  static const i32 kByType[] = {2125, 2110, 2100, 2120, 2115, 2130, 2135};
  // Types count from 1, so type 1 gives 2125 and type 7 gives 2135.
  if (objectType < 1 || objectType > 7) return kNoHelpContext;
  return kByType[objectType - 1];
}

}  // namespace

// Lets a caller walk the table by counting up from row 0 until kNoHelpContext comes back; first
// and last are left untouched then.
i32 HelpContextTableRow(i32 row, i16* first, i16* last) {
  if (row < 0 || row >= (i32)(sizeof kContexts / sizeof kContexts[0])) return kNoHelpContext;
  *first = kContexts[row].first;
  *last = kContexts[row].last;
  return kContexts[row].context;
}

void InstallObjectDialogTypeSource(const i16* objectType) { gObjectDialogType = objectType; }
const i16* InstalledObjectDialogTypeSource() { return gObjectDialogType; }
HOOK_SLOT_ENTRY(ObjectDialogTypeSource, InstalledObjectDialogTypeSource(), InstallObjectDialogTypeSource(nullptr))

i32 HelpContextForDialog(i16 templateNumber, i16 objectType) {
  if (templateNumber <= 0) return kNoHelpContext;
  // Tested before the table and the fallback, so a position dialog with an unknown object type
  // gets no topic instead of its own template number.
  if ((templateNumber >= kShapePositionDialog && templateNumber <= kCirclePositionViewDialog) ||
      templateNumber == kRectPositionDialog || templateNumber == kRectPositionViewDialog) {
    return ContextForObjectType(objectType);
  }
  for (const ContextRange& range : kContexts) {
    if (templateNumber >= range.first && templateNumber <= range.last) return range.context;
  }
  // A dialog outside the table is its own topic.
  return templateNumber;
}

// The help file is looked for beside the program: a module path of C:\Maps\PROG.EXE gives
// C:\Maps\VELDRAN.HLP.
void GetHelpFilePath(char* out, i32 outSize) {
  char module[MAX_PATH];
  GetProgramModulePath(module, sizeof module);
  char* slash = strrchr(module, '\\');
  if (slash) {
    slash[1] = 0;
  } else {
    // Without a folder in the path, the bare file name remains.
    module[0] = 0;
  }
  snprintf(out, (size_t)outSize, "%s%s%s", module, "VELDRAN", ".HLP");
}

HelpViewer InstallHelpViewer(HelpViewer viewer) {
  HelpViewer previous = gViewer;
  // Null brings back the program's own viewer, so gViewer can be called without a check.
  gViewer = viewer ? viewer : ShowProgramHelp;
  return previous;
}

HelpViewer InstalledHelpViewer() { return gViewer; }

i32 OpenHelpFile(const char* helpFile, UINT command, ULONG_PTR data) {
  return gViewer(GetMainWindow(), helpFile, command, data);
}

void CloseProgramHelp() {
  char helpFile[MAX_PATH + 16];
  GetHelpFilePath(helpFile, sizeof helpFile);
  // Goes to the viewer installed now, so one swapped in while help is open receives the quit
  // command instead of the one that opened it.
  gViewer(GetMainWindow(), helpFile, HELP_QUIT, 0);
}

// Gives kNoHelpContext without calling the viewer when no dialog is current or it has no topic;
// otherwise the viewer's own result.
i32 DialogHelpContext() {
  i16 templateNumber = CurrentDialogID();
  if (templateNumber <= 0) return kNoHelpContext;
  i32 context = HelpContextForDialog(templateNumber, gObjectDialogType ? *gObjectDialogType : 0);
  if (context == kNoHelpContext) return kNoHelpContext;
  char helpFile[MAX_PATH + 16];
  GetHelpFilePath(helpFile, sizeof helpFile);
  return gViewer(GetMainWindow(), helpFile, HELP_CONTEXT, (ULONG_PTR)context);
}

void DialogHelp(const char* key, i32 flag) {
  // The 16 extra bytes hold the file name, 11 characters and the terminator, after a folder of
  // nearly MAX_PATH.
  char helpFile[MAX_PATH + 16];
  GetHelpFilePath(helpFile, sizeof helpFile);
  i32 result = DialogHelpContext();
  if (result == 0) result = gViewer(GetMainWindow(), helpFile, HELP_KEY, (ULONG_PTR)(key ? key : ""));
  if (result == 0) {
    char text[kResourceStringSize];
    GetMessageString(kHelpFailedMessage, text);
    RunAlertBox(kStopAlert, text, MB_OK);
  }
}
