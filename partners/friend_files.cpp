#include "partners/friend_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "partners/friend_list.h"
#include "partners/friend_menu_journal.h"
#include "partners/message_text.h"
#include "resources/message_numbers.h"
#include "partners/sharing_menu.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/whole_file_bytes.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr u32 kTextType = FourChars('T', 'E', 'X', 'T');

// Copies one line (cut to outSize - 1) and steps over the CR and LF run
// after it; the start of the next line.
const char* ReadFriendLine(const char* p, char* out, size_t outSize) {
  size_t n = 0;
  while (*p && *p != '\r' && *p != '\n') {
    if (n + 1 < outSize) out[n++] = *p;
    p++;
  }
  out[n] = 0;
  while (*p == '\r' || *p == '\n') p++;
  return p;
}

// The file whole, NUL-terminated, into text (kFriendFileLimit bytes): 0;
// 1 when it is skipped for its size; else the error, reported.
i32 ReadFriendFile(const char* caller, VolumeIndex volume, DirRef folder, const char* name, char* text) {
  i32 size = 0;
  i32 status = MyGetFileSize(volume, folder, name, &size);
  if (status != 0) {
    ReportTechError(caller, "MyGetFileSize()", status);
    return status;
  }
  if (size >= kFriendFileLimit) return 1;
  memset(text, 0, kFriendFileLimit);
  status = ReadFileContents(volume, folder, name, text, size, nullptr);
  if (status != 0) {
    ReportReadFileContentsError(caller, status, volume, folder, name);
    return status;
  }
  text[size] = 0;
  return 0;
}

// Reads SIGN and PSIG and finds or adds their partner; the index, or -1
// (a file without both is not a partner's), or the error of AddFriend as
// *status.
i32 FriendOfFile(const char** p, i32* status) {
  char line[kFriendPathSize];
  char sign[5], psig[5];
  *p = ReadFriendLine(*p, line, sizeof line);
  snprintf(sign, sizeof sign, "%.4s", line);
  *p = ReadFriendLine(*p, line, sizeof line);
  snprintf(psig, sizeof psig, "%.4s", line);
  *status = 0;
  if (!sign[0] || !psig[0]) return -1;
  i32 index = FindFriendBySignAndPSIG(sign, psig);
  if (index >= 0) return index;
  *status = AddFriend();
  if (*status != 0) return -1;
  index = CountFriends() - 1;
  FriendRecord* partner = GetFriend(index);
  strcpy(partner->SIGN, sign);
  strcpy(partner->PSIG, psig);
  return index;
}

// Reads a partner file into its partner, found or added by the first lines
// (SIGN, PSIG, NAME): a viewer file's PATH and DOC, or a menu file's
// entries as its Sharing submenu. 0 (also for a file skipped for its size
// or without SIGN and PSIG) or the error.
i32 AddFriendFromFile(const char* caller, VolumeIndex volume, DirRef folder, const char* name, bool menu) {
  char text[kFriendFileLimit];
  i32 status = ReadFriendFile(caller, volume, folder, name, text);
  if (status != 0) return status == 1 ? 0 : status;
  const char* p = text;
  i32 index = FriendOfFile(&p, &status);
  if (index < 0) return status;
  FriendRecord* partner = GetFriend(index);
  p = ReadFriendLine(p, partner->NAME, sizeof partner->NAME);
  if (!menu) {
    p = ReadFriendLine(p, partner->PATH, sizeof partner->PATH);
    ReadFriendLine(p, partner->DOC, sizeof partner->DOC);
    // A greeting under a new NAME renames the partner's submenu too.
    if (partner->firstCommandID != 0) RetitleSharingSubmenu(partner->firstCommandID, partner->NAME);
    return 0;
  }
  FriendRecord copy = *partner;
  i32 first = copy.firstCommandID;
  status = BuildSharingSubmenu(copy.NAME, p, &first, copy.SIGN, copy.PSIG);
  if ((partner = GetFriend(index)) != nullptr) partner->firstCommandID = first;
  return status;
}

i32 VWRFilter(FolderItem* item) { return IsVWRFileName(item->name); }
i32 MNUFilter(FolderItem* item) { return IsMNUFileName(item->name); }
// A file that cannot be read was reported; the others are still read.
i32 ReadVWRItem(FolderItem* item) {
  AddFriendFromVWR(item->volume, item->folder, item->name);
  return 0;
}
i32 ReadMNUItem(FolderItem* item) {
  AddFriendFromMNU(item->volume, item->folder, item->name);
  return 0;
}

// A value from a greeting goes into a file line by line: characters that
// would end the line or start another are left out.
std::string LineValue(const char* value) {
  std::string clean;
  for (const char* p = value; *p; p++) {
    if ((u8)*p >= 0x20 && *p != 0x7F) clean.push_back(*p);
  }
  return clean;
}

// Menu entries keep their line ends; other control characters go.
std::string EntryLines(const char* value) {
  std::string clean;
  for (const char* p = value; *p; p++) {
    if ((u8)*p >= 0x20 ? *p != 0x7F : *p == '\r' || *p == '\n') clean.push_back(*p);
  }
  return clean;
}

// The sender's PSIG and NAME, cleaned for a file line; 0, or kFailed when
// the message lacks one.
i32 ReadGreetingHead(const char* message, std::string* psig, std::string* name) {
  char psigValue[5] = "", nameValue[kFriendNameSize] = "";
  if (GetIACParam(message, "PSIG", psigValue, 4, 1) != 0) return kFailed;
  if (GetIACParam(message, "NAME", nameValue, kFriendNameSize - 1, 1) != 0) return kFailed;
  *psig = LineValue(psigValue);
  *name = LineValue(nameValue);
  return 0;
}

// The first lines of both partner files: SIGN, PSIG, NAME.
std::string FriendFileHead(const std::string& psig, const std::string& name) {
  return LineValue(ReplySignature) + "\r\n" + psig + "\r\n" + name + "\r\n";
}

// 1 when the file does not exist or already belongs to the pair.
bool FileFreeForPair(VolumeIndex volume, DirRef folder, const char* name, const char* sign, const char* psig) {
  char pairSign[5], pairPSIG[5];
  snprintf(pairSign, sizeof pairSign, "%.4s", sign);
  snprintf(pairPSIG, sizeof pairPSIG, "%.4s", psig);
  if (!ItemExists(volume, folder, name)) return true;
  char text[kFriendFileLimit];
  i32 size = 0;
  if (MyGetFileSize(volume, folder, name, &size) != 0 || size >= kFriendFileLimit) return false;
  memset(text, 0, sizeof text);
  if (ReadFileContents(volume, folder, name, text, size, nullptr) != 0) return false;
  char line[kFriendPathSize];
  const char* p = ReadFriendLine(text, line, sizeof line);
  line[4] = 0;
  if (strcmp(line, pairSign) != 0) return false;
  ReadFriendLine(p, line, sizeof line);
  line[4] = 0;
  return strcmp(line, pairPSIG) == 0;
}

// The pair a friend file is written for and the kind of file it is.
struct FriendPair {
  const char* partnerName = "";
  const char* extension = "";  // "VWR" or "MNU"
  const char* sign = "";       // the pair's signature and partner signature
  const char* psig = "";
};

// The file name for the pair: the NAME rule, made safe, and when another
// pair's file has that name, the first free of NAME~1 to NAME~9 (cut to 8).
i32 ChooseFriendFileName(VolumeIndex volume, DirRef folder, const FriendPair& pair, char* out, i32 outSize) {
  const char* extension = pair.extension;
  char base[16];
  MakeFriendFileName(base, pair.partnerName, extension);
  char* dot = strrchr(base, '.');
  if (dot) *dot = 0;
  for (i32 n = 0; n <= 9; n++) {
    char candidate[32];
    if (n == 0) {
      snprintf(candidate, sizeof candidate, "%s.%s", base, extension);
    } else {
      snprintf(candidate, sizeof candidate, "%.6s~%ld.%s", base, (long)n, extension);
    }
    if (MakeSafeFileName(candidate, out, outSize) != 0) return kFailed;
    if (FileFreeForPair(volume, folder, out, pair.sign, pair.psig)) return 0;
  }
  return kFailed;
}

// Where a partner file of the pair goes: the FRIENDS folder (made when
// missing) and the file's name there. 0 or kFailed.
i32 PlaceFriendFile(const std::string& partnerName, const char* extension, const std::string& psig,
                    VolumeIndex* volume, DirRef* folder, char* name, i32 nameSize) {
  char path[MAX_PATH];
  i32 status = GetFriendsFolder(path, volume, folder);
  if (status != 0) return status;
  CreateDirectoryA(path, nullptr);
  FriendPair pair;
  pair.partnerName = partnerName.c_str();
  pair.extension = extension;
  pair.sign = ReplySignature;
  pair.psig = psig.c_str();
  return ChooseFriendFileName(*volume, *folder, pair, name, nameSize);
}

i32 WriteFriendText(VolumeIndex volume, DirRef folder, const char* name, const std::string& text) {
  return WriteWholeFileBytes(volume, folder, name, kTextType, text);
}

void StopAlertOf(i16 errorMessage) {
  char message[kResourceStringSize + 1];
  StopAlert(GetMessageString(errorMessage, message));
}

// The write's own alert, then the file it could not write and why, so
// that the user knows which partner file is not as the partner sent it.
void FileNotWrittenAlert(i16 errorMessage, VolumeIndex volume, DirRef folder, const char* name, i32 status) {
  char message[kResourceStringSize + 1];
  char path[MAX_PATH + 1] = "";
  char why[256];
  MakeFullPath(volume, folder, name, path);
  std::string text = std::string(GetMessageString(errorMessage, message)) + "\r\n" + path + "\r\n" +
                     FileFailureReason(LastNotedFileError(), status, why, sizeof why);
  StopAlert(text.c_str());
}

i32 WriteFriendFile(const std::string& partnerName, const char* extension, const std::string& psig,
                    const std::string& text, i16 errorMessage) {
  VolumeIndex volume;
  DirRef folder;
  char name[64];
  i32 status = PlaceFriendFile(partnerName, extension, psig, &volume, &folder, name, sizeof name);
  if (status != 0) {
    StopAlertOf(errorMessage);
    return status;
  }
  status = WriteFriendText(volume, folder, name, text);
  if (status != 0) {
    FileNotWrittenAlert(errorMessage, volume, folder, name, status);
    return status;
  }
  return extension[0] == 'V' ? AddFriendFromVWR(volume, folder, name) : AddFriendFromMNU(volume, folder, name);
}

// The viewer file's text from a greeting: 0, or kFailed when a key it
// needs is missing (reported).
i32 ViewerFileText(const char* message, std::string* psig, std::string* name, std::string* text) {
  char path[kFriendPathSize] = "", doc[kFriendPathSize] = "";
  if (ReadGreetingHead(message, psig, name) != 0) return kFailed;
  if (GetIACParam(message, "PATH", path, kFriendPathSize - 1, 1) != 0) return kFailed;
  GetIACParam(message, "DOC ", doc, kFriendPathSize - 1, 0);
  *text = FriendFileHead(*psig, *name) + LineValue(path) + "\r\n" + LineValue(doc) + "\r\n";
  return 0;
}

i32 CheckFriendSaved(const std::string& psig) {
  if (FindFriendBySignAndPSIG(ReplySignature, psig.c_str()) >= 0) return 0;
  StopAlertOf(kMsgFriendNotFound);
  return kFailed;
}

// One file of the pair, as it is now and as it is to become.
FriendFileChange PlannedChange(VolumeIndex volume, DirRef folder, const char* name, const std::string& text) {
  FriendFileChange change;
  change.name = name;
  change.existed = ReadWholeFileBytes(volume, folder, name, &change.before);
  change.after = text;
  return change;
}

// Both files of a MENU, as one change: a record of the pair comes first,
// so that a crash between the two files is taken back by the next start,
// and a refused menu file puts the viewer file back at once.
i32 WriteFriendPair(const std::string& psig, const std::string& partnerName, const std::string& viewerText,
                    const std::string& menuText) {
  VolumeIndex volume;
  DirRef folder;
  char viewerName[64], menuName[64];
  if (PlaceFriendFile(partnerName, "VWR", psig, &volume, &folder, viewerName, sizeof viewerName) != 0) {
    StopAlertOf(548);
    return kFailed;
  }
  if (PlaceFriendFile(partnerName, "MNU", psig, &volume, &folder, menuName, sizeof menuName) != 0) {
    StopAlertOf(546);
    return kFailed;
  }
  const FriendFileChange viewer = PlannedChange(volume, folder, viewerName, viewerText);
  const FriendFileChange menu = PlannedChange(volume, folder, menuName, menuText);
  i32 status = WriteFriendMenuJournal(volume, folder, viewer, menu);
  if (status != 0) return status;
  status = WriteFriendText(volume, folder, viewerName, viewerText);
  if (status != 0) {
    FileNotWrittenAlert(548, volume, folder, viewerName, status);
    DeleteFriendMenuJournal(volume, folder);
    return status;
  }
  status = WriteFriendText(volume, folder, menuName, menuText);
  if (status != 0) {
    FileNotWrittenAlert(546, volume, folder, menuName, status);
    // What cannot go back here the next start puts back from the record.
    if (PutFriendFileBack(volume, folder, viewer) == 0) DeleteFriendMenuJournal(volume, folder);
    return status;
  }
  DeleteFriendMenuJournal(volume, folder);
  status = AddFriendFromVWR(volume, folder, viewerName);
  if (status == 0) status = CheckFriendSaved(psig);
  if (status == 0) status = AddFriendFromMNU(volume, folder, menuName);
  return status;
}

}  // namespace

i32 IsVWRFileName(const char* name) { return HasExtension(name, ".VWR") ? 1 : 0; }
i32 IsMNUFileName(const char* name) { return HasExtension(name, ".MNU") ? 1 : 0; }

i32 IsLegalFileNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return 1;
  return c && strchr("!#$%&'()-^_`{}~@", c) ? 1 : 0;
}

void MakeFriendFileName(char* out, const char* name, const char* extension) {
  char base[9];
  size_t n = 0;
  for (; n < 8 && name[n]; n++) base[n] = IsLegalFileNameChar(name[n]) ? name[n] : '_';
  base[n] = 0;
  snprintf(out, 16, "%s.%.3s", base, extension);
}

i32 GetFriendsFolder(char* path, VolumeIndex* volume, DirRef* folder) {
  char programFolder[MAX_PATH];
  if (!GetDirectoryFromID(ProgramFolder(), programFolder)) return kFailed;
  snprintf(path, MAX_PATH, "%sFRIENDS\\", programFolder);
  *volume = ProgramVolume();
  *folder = GetFolderID(*volume, kNoDirRef, std::string(path, strlen(path) - 1).c_str());
  return *folder == kNoDirRef ? kFailed : 0;
}

i32 AddFriends(VolumeIndex volume, DirRef folder) {
  ForEachItemInFolder(volume, folder, nullptr, ReadVWRItem, VWRFilter);
  ForEachItemInFolder(volume, folder, nullptr, ReadMNUItem, MNUFilter);
  return 0;
}

i32 AddFriendFromVWR(VolumeIndex volume, DirRef folder, const char* name) {
  return AddFriendFromFile("AddFriendFromVWR()", volume, folder, name, false);
}

i32 AddFriendFromMNU(VolumeIndex volume, DirRef folder, const char* name) {
  return AddFriendFromFile("AddFriendFromMNU()", volume, folder, name, true);
}

i32 SaveRunningFriendViewer(const char* message) {
  std::string psig, name, text;
  if (ViewerFileText(message, &psig, &name, &text) != 0) return kFailed;
  i32 status = WriteFriendFile(name, "VWR", psig, text, 548);
  if (status != 0) return status;
  return CheckFriendSaved(psig);
}

i32 SaveFriendMenu(const char* message) {
  Ptr items = nullptr;
  if (myAEGetParamInNewPtr(message, "ITMS", &items, 0) != 0) {
    // Without its entries a MENU is a greeting: the viewer file alone,
    // then the missing key is told.
    i32 status = SaveRunningFriendViewer(message);
    if (status != 0) return status;
    if (myAEGetParamInNewPtr(message, "ITMS", &items, 1) == 0) DisposePtrBlock(items);
    return kFailed;
  }
  if (strlen(items) > 1024) items[1024] = 0;
  const std::string entries = EntryLines(items);
  DisposePtrBlock(items);
  std::string psig, name, viewerText;
  if (ViewerFileText(message, &psig, &name, &viewerText) != 0) return kFailed;
  return WriteFriendPair(psig, name, viewerText, FriendFileHead(psig, name) + entries + "\r\n");
}
