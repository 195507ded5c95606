/*
 * Takes the user from the Open dialog to a finished import. ChooseImportFile turns the dialog's
 * reply into a volume, folder and name, and ImportChosenFile looks at the file's size and first
 * two bytes to pick the importer. A file that starts with the digit 1 and a carriage return, and
 * that the user confirms as version 1, goes to ImportVersionOne; other readable files go through
 * ImportFile. The Options dialog can be opened from inside the Open dialog, so a same-ID rule set
 * there is already in force when the import starts.
 */
#include "exchange/import/import_dialogs.h"

#include <cstdio>
#include <cstring>

#include "exchange/import/import_driver.h"
#include "exchange/import/old_import.h"
#include "exchange/import/reply_path.h"
#include "render/draw_state.h"
#include "render/set_view.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/tables/current_user.h"
#include "store/tables/map_create.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The same-ID rule is the Options dialog's radio button.
static_assert(kSameIDReplace == kImportOptionsReplace && kSameIDSkip == kImportOptionsSkip &&
                  kSameIDKeepBoth == kImportOptionsKeepBoth,
              "the same-ID rules are the Options dialog's buttons");
// Both version 1 questions end on the buttons 1 and 3.
static_assert(kVersionOneQuestionNo == kWhichMapQuestionExisting && kVersionOneQuestionYes == kWhichMapQuestionNewMap,
              "the two questions share their buttons");

// Returning 0 even after the Options button leaves the message to the Open dialog's own
// processing.
UINT_PTR CALLBACK OpenHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == kImportOpenOptions) ImportOptionsDialog(dialog);
  return 0;
}

// The button numbers are the rule values themselves, so the current rule picks its button without
// a table.
i16 OptionsInit(HWND dialog, void*) {
  for (i32 item = kSameIDReplace; item <= kSameIDKeepBoth; ++item)
    CheckDlgButton(dialog, item, item == SameIDRule ? BST_CHECKED : BST_UNCHECKED);
  return 0;
}

i16 OptionsHit(HWND dialog, i32 itemWord, i32, void*) {
  // Only the low 16 bits name the control; the high bits are dropped before the comparisons.
  i32 item = itemWord & 0xFFFF;
  // The radio group is kept by hand: the clicked button is checked and the others are cleared. The
  // rule itself is not touched here, so Cancel leaves it as it was.
  if (item >= kSameIDReplace && item <= kSameIDKeepBoth)
    for (i32 k = kSameIDReplace; k <= kSameIDKeepBoth; ++k)
      CheckDlgButton(dialog, k, k == item ? BST_CHECKED : BST_UNCHECKED);
  if (item == kImportOptionsOK) {
    // OK reads the rule back from the buttons, the only place where the pending choice is kept.
    for (i16 k = kSameIDReplace; k <= kSameIDKeepBoth; ++k)
      if (IsDlgButtonChecked(dialog, k) == BST_CHECKED) SetSameIDRule(k);
    return kImportOptionsOK;
  }
  return item == kImportOptionsCancel ? kImportOptionsCancel : 0;
}

// Serves both version 1 questions, whose buttons share their numbers. Any other item gives 0,
// which matches neither answer.
i16 EndOnButton(HWND, i32 itemWord, i32, void*) {
  i32 item = itemWord & 0xFFFF;
  return item == kWhichMapQuestionExisting || item == kWhichMapQuestionNewMap ? (i16)item : 0;
}

// Imports onto a map the user picks or onto a new one named after the file. With no maps there is
// nothing to pick, so the question is skipped and a new map is made. A cancelled pick returns
// before anything is created.
i32 ImportVersionOne(VolumeIndex volume, DirRef folder, const char* name) {
  i32 mapID = -1;
  bool newMap = true;
  if (MapCount > 0 &&
      RunModalDialog(kWhichMapQuestion, GetMainWindow(), nullptr, nullptr, &EndOnButton) == kWhichMapQuestionExisting) {
    i32 index = ChooseEditMap();
    if (index < 0) return kFailed;
    mapID = MapAt(index)->mapID;
    newMap = false;
  }
  if (newMap) {
    // Only the part after the last backslash names the map, cut to 41 characters:
    // "C:\data\roads.txt" gives "roads.txt".
    char mapName[42];
    const char* last = strrchr(name, '\\');
    snprintf(mapName, sizeof mapName, "%s", last ? last + 1 : name);
    i32 index;
    i32 err = CreateMap(ProgramVolume(), ProgramFolder(), mapName, nullptr, "00000", &index);
    if (err) return err;
    mapID = MapAt(index)->mapID;
  }
  OldImportOptions options = {'R', 1, 0, 0, 0, 0, 'M', mapID, 0};
  i32 status = 0;
  // The value handed back is restored after the import instead of a plain 0, so a block that a
  // caller already holds stays in force.
  i32 blocked = SetDrawingBlocked(1);
  OldImportSource source;
  source.volume = volume;
  source.folder = folder;
  source.fileName = name;
  OldImportObjects(source, options, nullptr, &status);
  SetDrawingBlocked(blocked);
  if (newMap) {
    // The map is kept by ID through the import and its index is looked up afresh here. Only a new
    // map is brought into view; an existing one leaves the view alone.
    i32 index = MapIDToIndex(mapID);
    if (index >= 0) SetViewWRect(GetMapWRect(index), 1, 1, 0);
  }
  return noErr;
}

}  // namespace

i32 ImportOptionsDialog(HWND parent) {
  i16 end = RunModalDialog(kImportOptionsDialog, parent, nullptr, &OptionsInit, &OptionsHit);
  return end == kImportOptionsOK || end == kImportOptionsCancel ? 0 : kFailed;
}

// File > Import reports its file's failures under the command's own name.
static constexpr char kChooseImportFileCaller[] = "ChooseImportFile()";

i32 ImportChosenFile(VolumeIndex volume, DirRef folder, const char* name) {
  i32 size = 0;
  i32 err = MyGetFileSize(volume, folder, name, &size);
  if (err) {
    ReportTechError(kChooseImportFileCaller, "MyGetFileSize()", err);
    return err;
  }
  // An empty file is told apart before opening, so the user gets its own message and not a read
  // error.
  if (size == 0) {
    StopAlert(GetMessageString(kMsgEmptyFile, nullptr));
    return kFailed;
  }
  FileRef ref;
  err = hopendf(volume, folder, name, 1, &ref);
  if (err) {
    ReportTechError(kChooseImportFileCaller, "hopendf()", err);
    return err;
  }
  char head[2] = {0, 0};
  i32 count = 2;
  err = FSRead(ref, &count, head);
  FSClose(ref);
  // An error matters only when fewer than two bytes arrived; with both in head the version test
  // below can still be made.
  if (err && count < 2) {
    ReportTechError(kChooseImportFileCaller, "FSRead()", err);
    return err;
  }
  // The question is asked only when both bytes match. Answering no sends the file down the
  // ordinary path below.
  if (head[0] == '1' && head[1] == '\r' &&
      RunModalDialog(kVersionOneQuestion, GetMainWindow(), nullptr, nullptr, &EndOnButton) == kVersionOneQuestionYes)
    return ImportVersionOne(volume, folder, name);
  // Interactive mode covers just this one call and is switched off again whatever status comes
  // back.
  SetInteractiveImport(1);
  i32 status = ImportFile(volume, folder, name, nullptr);
  SetInteractiveImport(0);
  return status;
}

i32 ChooseImportFile() {
  SFReply reply = {};
  Point where = GetDialogWhere(kImportOpenTemplate);
  // Each type packs four characters with the first in the highest byte; numTypes below limits the
  // list to the first two entries.
  OSType types[4] = {('T' << 24) | ('E' << 16) | ('X' << 8) | 'T', ('.' << 24) | ('Q' << 16) | ('I' << 8) | 'E', 0, 0};
  StandardFileRequest request;
  request.where = &where;
  request.fileFilter = &DefaultFileDialogFilter;
  request.numTypes = 2;
  request.typeList = types;
  request.hook = &OpenHook;
  request.templateNumber = kImportOpenTemplate;
  request.filterProc = &DefaultFileDialogFilter;
  SFPGetFile(request, &reply);
  if (!reply.good) return kFailed;
  DirRef folder;
  char name[MAX_PATH];
  if (ReplyToFolderAndName(reply, &folder, name) != noErr) return kFailed;
  return ImportChosenFile(reply.vRefNum, folder, name);
}
