/*
 * Writes, reads and removes a one-field journal in the program folder, through which a later start
 * learns the name of the layer a stopped recovery was filling. BeginStoppedRecovery copies that
 * name into gStopped but leaves the file on disk. EndStoppedRecovery deletes it after the load and
 * tells the user, so a start that is itself stopped in between finds the journal again.
 */
#include "store/repair/recovery_journal.h"

#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "RECOVER.JNL";
// Fits the longest recovery layer name and its terminator: 19 characters of the source, 12 of the
// suffix and the zero make 32.
constexpr i32 kNameField = 32;
char gStopped[kNameField] = "";

}  // namespace

i32 WriteRecoveryJournal(const char* layerName, const char* sourcePath) {
  char bytes[kNameField] = {};
  snprintf(bytes, sizeof bytes, "%s", layerName);
  FileContents contents;
  contents.volume = ProgramVolume();
  contents.folder = ProgramFolder();
  contents.name = kJournalFile;
  contents.creator = kVeldranCreator;
  contents.type = kLayerFileType;
  contents.buffer = bytes;
  contents.count = kNameField;
  i32 status = WriteFileContents(contents);
  if (status != 0) {
    char path[600], named[1300];
    snprintf(named, sizeof named, "%s\r\n(the record of the recovery from %s)",
             MakeFullPath(ProgramVolume(), ProgramFolder(), kJournalFile, path), sourcePath);
    ReportTechErrorForFile("WriteRecoveryJournal()", "WriteFileContents()", status, named);
  }
  return status;
}

void DeleteRecoveryJournal() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile)) hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

const char* BeginStoppedRecovery() {
  gStopped[0] = 0;
  char bytes[kNameField] = {};
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile) &&
      ReadFileContents(ProgramVolume(), ProgramFolder(), kJournalFile, bytes, kNameField, nullptr) == 0) {
    memcpy(gStopped, bytes, kNameField);
    // The bytes come from disk, so the terminator is forced before gStopped is used as a string.
    gStopped[kNameField - 1] = 0;
  }
  return gStopped;
}

void EndStoppedRecovery() {
  if (!ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile)) return;
  char path[600], text[300];
  MakeFullPath(ProgramVolume(), ProgramFolder(), kJournalFile, path);
  // The note is given only once the journal is really gone.
  if (hdelete(ProgramVolume(), ProgramFolder(), kJournalFile) != 0) return;
  snprintf(text, sizeof text, "A recovery of deleted objects into the layer \"%s\" was stopped: it was taken back.",
           gStopped);
  NoteLoadMend(nullptr, path, text);
  gStopped[0] = 0;
}
