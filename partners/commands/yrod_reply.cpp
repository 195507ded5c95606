/*
 * Delivers a finished reply list, either as a text file in a partner folder or inside a message.
 * Writing goes from a folder path to a directory reference and then to one write of the whole
 * list. The list text, its used length and the sender's signature are shared state that must be
 * set before the call.
 */
#include "partners/commands/yrod_reply.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "partners/commands/partner_paths.h"
#include "partners/commands/partner_reply.h"
#include "partners/commands/reply_list.h"
#include "partners/friend_files.h"
#include "partners/message_text.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Packed with the first letter in the top byte, as Macintosh four-character codes are, which makes
// this 0x74747874.
const u32 kTextCreator = ('t' << 24) | ('t' << 16) | ('x' << 8) | 't';
const u32 kTextFileType = ('T' << 24) | ('E' << 16) | ('X' << 8) | 'T';

}  // namespace

// The path is built in place, so the caller's buffer must hold kPartnerPathSize bytes; after a
// failure it may contain a partial or unusable path.
i32 GetSenderFriendsFolder(char* path) {
  VolumeIndex volume;
  DirRef friends;
  char sender[kReplySignatureSize + 4];
  // The signature is the sender's own text: it names one folder under
  // FRIENDS and nothing else.
  if (GetFriendsFolder(path, &volume, &friends) != 0 || MakeSafeFileName(ReplySignature, sender, sizeof sender) != 0)
    return kFailed;
  // The result is ignored: an existing parent makes the call fail harmlessly, and a missing one
  // makes the next creation fail.
  CreateDirectoryA(path, nullptr);
  size_t length = strlen(path);
  snprintf(path + length, kPartnerPathSize - length, "%s\\", sender);
  // The reason is taken at once, before the attribute query can replace it.
  u32 why = CreateDirectoryA(path, nullptr) ? 0 : TakeLastFileError();
  DWORD attributes = GetFileAttributesA(path);
  // The attributes decide, not the creation: a folder that already existed counts as success, a
  // plain file of that name does not.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  NoteFileFailure("dircreate()", path, why ? why : ERROR_PATH_NOT_FOUND, kFailed);
  return kFailed;
}

i32 WriteReplyListFile(const char* caller, const char* folder, char* path) {
  char where[kPartnerPathSize] = "";
  i32 status = folder && folder[0] ? CheckPartnerFolder(folder, where) : GetSenderFriendsFolder(where);
  DirRef ref = kNoDirRef;
  // Any result but 1 is a failure. While ref is still kNoDirRef, the report below names the folder
  // instead of the file.
  if (status == 0 && GetIDFromDirectory(&ref, where, 1) != 1) status = kFailed;
  if (status == 0) {
    FileContents contents;
    contents.volume = GetPathVolume(where);
    contents.folder = ref;
    contents.name = kReplyListFileName;
    contents.creator = kTextCreator;
    contents.type = kTextFileType;
    contents.buffer = ReplyListContents();
    contents.count = ReplyListUsed;
    status = WriteFileContents(contents);
  }
  if (status != 0) {
    // The file once its folder is known, else the folder; the reason the
    // file layer noted for either follows.
    char named[kPartnerPathSize + sizeof kReplyListFileName];
    if (ref != kNoDirRef)
      snprintf(named, sizeof named, "%s%s", where, kReplyListFileName);
    else
      snprintf(named, sizeof named, "%s", where[0] ? where : folder ? folder : "");
    ReportTechErrorForFile(caller, "WriteFileContents()", status, named);
    return status;
  }
  // Reached only after a successful write, so a failure leaves the caller's path untouched.
  snprintf(path, kPartnerPathSize, "%s%s", where, kReplyListFileName);
  return 0;
}

i32 SendYROD(i32 count, const char* list, const char* type) {
  char number[16];
  snprintf(number, sizeof number, "%ld", (long)count);
  IACParam params[] = {
      {"NUM ", kIACTextKind, number}, {"LST2", kIACTextKind, list}, {"TYPE", kIACTextKind, type}, {"", 0, nullptr}};
  return ReplyToPartner("YROD", params);
}
