/*
 * Carries out the run that the parsed command line selected. The two listing runs hand their path
 * on and return, while the import deletes the old done.txt, imports, saves, compacts, reports and
 * quits, in that order. Both done.txt writers share one formatter and differ in how they reach the
 * folder: one through the registered program folder, the other through a plain Windows path.
 */
#include "shell/batch_runs.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "exchange/import/import_driver.h"
#include "shell/shutdown.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_file.h"
#include "store/tables/shell_store_services.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"

namespace {

constexpr u32 kTextCreator = FourChars('t', 't', 'x', 't');
constexpr u32 kTextType = FourChars('T', 'E', 'X', 'T');

// A null failedStep selects the completed text and ignores status; "ImportFile()" with -1 ends the
// text in "ImportFile() returned -1."
void FormatDone(char* out, size_t outSize, const char* failedStep, i32 status) {
  if (!failedStep) {
    std::snprintf(out, outSize, "%s", kDoneText);
  } else {
    std::snprintf(out, outSize, "VELDRAN import failed: %s returned %ld.", failedStep, (long)status);
  }
}

}  // namespace

i32 WriteDoneFile(const char* failedStep, i32 status) {
  char text[300];
  FormatDone(text, sizeof text, failedStep, status);
  FileContents contents;
  contents.volume = ProgramVolume();
  contents.folder = ProgramFolder();
  contents.name = kDoneFileName;
  contents.creator = kTextCreator;
  contents.type = kTextType;
  contents.buffer = text;
  contents.count = (i32)std::strlen(text);
  return WriteFileContents(contents);
}

void WriteDoneFileAt(const char* folderPath, const char* failedStep, i32 status) {
  char text[300], path[MAX_PATH + 16];
  FormatDone(text, sizeof text, failedStep, status);
  // Nothing is put between folder and file name, so folderPath must end with its own separator.
  std::snprintf(path, sizeof path, "%s%s", folderPath, kDoneFileName);
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(h, text, (DWORD)std::strlen(text), &put, nullptr);
  CloseHandle(h);
}

void RunCommandLine(const CommandLineRequest& run) {
  switch (run.kind) {
    case kFolderTreeRun: WriteFolderTree(run.path); return;
    case kCDMapsRun: MakeCDMapsFile(run.path); return;
    case kRefusedCommandLine: WriteDoneFile("the command line (a path over 255 characters)", -1); return;
    case kBatchImportRun: break;
    default: return;
  }
  // A done.txt of an earlier run must not stand for this one.
  hdelete(ProgramVolume(), ProgramFolder(), kDoneFileName);
  // The split works on a copy of the path, so the request itself stays unchanged.
  char folderPath[kMaxCommandPath + 2], name[kMaxCommandPath + 2];
  std::snprintf(folderPath, sizeof folderPath, "%s", run.path);
  SplitFolderAndName(folderPath, name);
  DirRef folder = kNoDirRef;
  // An empty folder part registers nothing, and the import then looks for the name in the program
  // folder.
  if (folderPath[0]) GetIDFromDirectory(&folder, folderPath, 1);
  SetBatchImportRun(1);
  i32 status = folderPath[0] ? ImportFile(GetPathVolume(folderPath), folder, name, nullptr)
                             : ImportFile(ProgramVolume(), ProgramFolder(), name, nullptr);
  const char* failed = status != 0 ? "ImportFile()" : nullptr;
  // State is saved even after a failed import, but compaction runs only after a successful one.
  SaveAllState();
  if (!failed) {
    status = CompactAllLayerFiles(0);
    if (status != 0) failed = "CompactAllLayerFiles()";
  }
  // The status belongs to the step named in failed, or is 0 when both steps succeeded.
  WriteDoneFile(failed, status);
  RunQuitPath();
}
