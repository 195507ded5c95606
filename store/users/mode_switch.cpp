#include "store/users/mode_switch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "store/tables/journal_bytes.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/whole_file_bytes.h"
#include "store/users/administration.h"
#include "store/users/own_map_before.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr char kJournalFile[] = "USERMODE.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'M', 'J', 'N', 'L', '1'};
constexpr char kBelowProgram[] = ".\\";
constexpr char kStopping = 'S', kResuming = 'R';

// One way of the switch: the users' folder's names before and after, the
// name and folder the user's own map takes, who reports a failure, and the
// mode a start that takes it back runs in.
struct Way {
  char kind;
  i16 usersFrom, usersTo, mapName, mapFolder;
  const char* caller;
  const char* mode;
};

constexpr Way kWays[] = {
    {kStopping, kUsersFolderMessage, kStoppedUsersFolderMessage, kSingleUserMapMessage, kMsgUserMapFolder,
     "AdminClick()", "multi-user"},
    {kResuming, kStoppedUsersFolderMessage, kUsersFolderMessage, kAdminMapNameMessage, kAdminMapFolderMessage,
     "Administrate()", "single-user"},
};

const Way* WayOf(char kind) {
  for (const Way& w : kWays)
    if (w.kind == kind) return &w;
  return nullptr;
}

std::string Message(i16 n) {
  char text[256];
  return GetMessageString(n, text);
}

std::string ProgramFolderPath() {
  char path[MAX_PATH + 2] = "";
  GetDirectoryFromID(ProgramFolder(), path);
  return path;
}

std::string ProgramItemPath(const std::string& name) { return ProgramFolderPath() + name; }

// A folder below the program's is kept by its path from there, so the
// record follows the program's folder.
std::string JournalBytes(const Way& way, const OwnMapBefore& rec) {
  const std::string own = ProgramFolderPath();
  std::string stored = rec.mapFolder;
  if (!own.empty() && _strnicmp(stored.c_str(), own.c_str(), own.size()) == 0)
    stored = kBelowProgram + stored.substr(own.size());
  return SealJournal(kJournalMagic, {std::string(1, way.kind), stored, rec.nameDotMap, rec.renamedLeaf});
}

bool ParseJournal(const std::string& bytes, const Way** way, OwnMapBefore* rec) {
  std::vector<std::string> fields;
  // A journal of an earlier run has no fourth field: its folder took the plain name.
  if (!OpenJournal(bytes, kJournalMagic, 4, &fields) && !OpenJournal(bytes, kJournalMagic, 3, &fields)) return false;
  if (fields[0].size() != 1) return false;
  rec->renamedLeaf = fields.size() > 3 ? fields[3] : std::string();
  *way = WayOf(fields[0][0]);
  const std::string& stored = fields[1];
  rec->mapFolder = stored.compare(0, 2, kBelowProgram) == 0 ? ProgramFolderPath() + stored.substr(2) : stored;
  rec->nameDotMap = fields[2];
  return *way != nullptr;
}

void DeleteJournal() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile))
    hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

i32 SwitchMode(const Way& way) {
  const VolumeIndex volume = ProgramVolume();
  const DirRef program = ProgramFolder();
  const std::string from = Message(way.usersFrom), to = Message(way.usersTo);
  const std::string fromPath = ProgramItemPath(from) + "\\", toPath = ProgramItemPath(to) + "\\";
  const i32 mapIndex = OwnMapIndex();
  OwnMapBefore rec = RecordOwnMap(mapIndex);
  // A journal an earlier switch of this run left, its take-back unfinished,
  // holds the map as it was before that switch: that is still the state to
  // go back to, and this switch's record must not lose it.
  std::string leftBytes;
  const Way* leftWay = nullptr;
  OwnMapBefore left;
  if (mapIndex >= 0 && ItemExists(volume, program, kJournalFile) &&
      ReadWholeFileBytes(volume, program, kJournalFile, &leftBytes) && ParseJournal(leftBytes, &leftWay, &left) &&
      leftWay == &way && !left.mapFolder.empty()) {
    rec.mapFolder = left.mapFolder;
    rec.nameDotMap = left.nameDotMap;
  }
  PlanOwnMapFolderName(mapIndex, Message(way.mapFolder), &rec);
  i32 status = WriteWholeFileBytes(volume, program, kJournalFile, kMapFileType, JournalBytes(way, rec));
  if (status != 0) {
    const std::string named = ProgramItemPath(kJournalFile) + "\r\n(the record of the change of mode, made before " +
                              fromPath.substr(0, fromPath.size() - 1) + " is renamed)";
    ReportTechErrorForFile(way.caller, "WriteFileContents()", status, named.c_str());
    return status;
  }
  status = RenameUserMap(Message(way.mapName).c_str(),
                         (rec.renamedLeaf.empty() ? Message(way.mapFolder) : rec.renamedLeaf).c_str());
  // The commit: from this rename on, every start runs in the new mode.
  if (status == 0) {
    status = hrename(volume, program, from.c_str(), to.c_str());
    if (status != 0)
      ReportTechErrorForFile(way.caller, "RenameFolder()", status, fromPath.substr(0, fromPath.size() - 1).c_str());
    else
      RenameDirectoryEntries(fromPath.c_str(), toPath.c_str());
  }
  if (status == 0) {
    DeleteJournal();
    return 0;
  }
  // What cannot go back here the next start takes back.
  if (TakeBackOwnMap(rec, mapIndex) == 0) DeleteJournal();
  return status;
}

}  // namespace

i32 EndAdministration() { return SwitchMode(*WayOf(kStopping)); }

i32 ResumeAdministration() { return SwitchMode(*WayOf(kResuming)); }

void MendStoppedModeSwitch() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef program = ProgramFolder();
  if (!ItemExists(volume, program, kJournalFile)) return;
  const std::string journalPath = ProgramItemPath(kJournalFile);
  std::string bytes;
  const Way* way = nullptr;
  OwnMapBefore rec;
  if (!ReadWholeFileBytes(volume, program, kJournalFile, &bytes) || !ParseJournal(bytes, &way, &rec)) {
    if (hdelete(volume, program, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath.c_str(), "An unreadable record of a change of the users' mode was removed.");
    return;
  }
  const std::string from = Message(way->usersFrom), to = Message(way->usersTo);
  // Stopped after the users' folder took its new name: the switch is whole, the record a left-over.
  if (FolderExists(volume, program, to.c_str()) && !FolderExists(volume, program, from.c_str())) {
    hdelete(volume, program, kJournalFile);
    return;
  }
  const std::string doing = std::string("Multi-user mode was being ") + (way->kind == kStopping ? "stopped" : "resumed") +
                            " when the program stopped: ";
  MendOwnMapOnDisk(rec, Message(way->mapFolder), doing);
  if (hdelete(volume, program, kJournalFile) == 0)
    NoteLoadMend(nullptr, journalPath.c_str(),
                 (std::string("The change of the users' mode that was stopped half-way was taken back: the program "
                              "starts in ") +
                  way->mode + " mode.")
                     .c_str());
}
