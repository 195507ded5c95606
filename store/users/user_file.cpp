/*
 * Reads and writes a user folder's USER.VDN and handles the password of the record in memory. The
 * password field has three states that the functions share: empty for no password, the marker for
 * a hashed one, and anything else for clear text from an older file. Clear text can be read and
 * checked, but UpdateUserHeader hashes it before writing.
 */
#include "store/users/user_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "store/records/user_header.h"
#include "store/tables/layer_lists.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

const char kUserFileName[] = "USER.VDN";

namespace {

constexpr u32 kVeldranCreatorCode = FourChars('V', 'L', 'D', '1');
constexpr u32 kUserFileType = FourChars('U', 'S', 'E', 'R');
// 55 bytes of header and 56 of hash block make 111.
constexpr i32 kUserFileFullSize = kUserHeaderSize + kPasswordBlockSize;

// Both signs are needed: the marker in the header and a hash block that was read or made.
i32 IsHashed(const UserRecord& user) {
  return user.hash.present && strcmp(user.header.password, kHashedPasswordMarker) == 0;
}

}  // namespace

i32 ReadUserHeader(UserRecord* user) {
  uint8_t bytes[kUserFileFullSize] = {};
  i32 status = ReadFileContents(user->volume, user->folder, kUserFileName, bytes, kUserFileFullSize, nullptr);
  // A file of only the 55 header bytes is the older form: no hash block.
  i32 size = kUserFileFullSize;
  // -39 is how a file shorter than the 111 bytes asked for shows itself. The second read serves
  // only to learn its real size; the header is decoded from what the first read put in the buffer.
  // A file below 55 bytes stays an error.
  if (status == -39) {
    Handle whole = nullptr;
    status = ReadFileContents(user->volume, user->folder, kUserFileName, nullptr, 0, &whole);
    if (status == 0) {
      size = GetHandleSize(whole);
      if (size < kUserHeaderSize) status = -39;
      DisposeHandle(whole);
    }
  }
  if (status != 0) {
    ReportReadFileContentsError("ReadUserHeader()", status, user->volume, user->folder, kUserFileName);
    return status;
  }
  UserHeaderFromDisk(bytes, &user->header);
  memset(&user->hash, 0, sizeof user->hash);
  // The result is not looked at: a missing or refused block leaves present at 0 beside the marker,
  // and CheckUserPassword then accepts no entry. A 55-byte file passes a size of 0 here.
  if (strcmp(user->header.password, kHashedPasswordMarker) == 0)
    PasswordHashFromDisk(bytes + kUserHeaderSize, size - kUserHeaderSize, &user->hash);
  return 0;
}

// The record comes by value, so hashing a clear-text password changes this copy and the file, not
// the caller's record.
i32 UpdateUserHeader(UserRecord user) {
  if (user.header.password[0] && strcmp(user.header.password, kHashedPasswordMarker) != 0) {
    char clear[16];
    // Copied out first because SetUserPassword clears the very field the text is in before it
    // hashes.
    snprintf(clear, sizeof clear, "%s", user.header.password);
    i32 status = SetUserPassword(&user, clear);
    SecureZeroMemory(clear, sizeof clear);
    if (status != 0) {
      ReportTechError("UpdateUserHeader()", "HashPassword()", status);
      return status;
    }
  }
  uint8_t bytes[kUserFileFullSize] = {};
  UserHeaderToDisk(user.header, bytes);
  i32 count = kUserHeaderSize;
  // The file is 111 bytes with a hash and 55 without one.
  if (IsHashed(user)) {
    PasswordHashToDisk(user.hash, bytes + kUserHeaderSize);
    count = kUserFileFullSize;
  }
  FileContents contents;
  contents.volume = user.volume;
  contents.folder = user.folder;
  contents.name = kUserFileName;
  contents.creator = kVeldranCreatorCode;
  contents.type = kUserFileType;
  contents.buffer = bytes;
  contents.count = count;
  i32 status = WriteFileContents(contents);
  if (status != 0) ReportTechError("UpdateUserHeader()", "WriteFileContents()", status);
  return status;
}

i32 SetUserPassword(UserRecord* user, const char* password) {
  // Field and hash are cleared together, so an old hash can't outlive its password; for an empty
  // new password that is all there is to do.
  memset(user->header.password, 0, sizeof user->header.password);
  memset(&user->hash, 0, sizeof user->hash);
  if (!password || !password[0]) return 0;
  if (HashPassword(password, &user->hash) != 0) return -1;
  snprintf(user->header.password, sizeof user->header.password, "%s", kHashedPasswordMarker);
  return 0;
}

i32 UserHasPassword(const UserRecord& user) { return user.header.password[0] != 0; }

// The order of the tests matters: a record without a password accepts whatever is typed, even
// nothing, and the marker is ruled out before the clear-text comparison, or typing the marker
// itself would match.
i32 CheckUserPassword(const UserRecord& user, const char* typed, i32* wasClear) {
  if (wasClear) *wasClear = 0;
  if (!UserHasPassword(user)) return 1;
  // A record that has a password never accepts an empty entry.
  if (!typed || !typed[0]) return 0;
  if (IsHashed(user)) return VerifyPasswordHash(typed, user.hash);
  // The marker without its block (a damaged file) matches nothing.
  if (strcmp(user.header.password, kHashedPasswordMarker) == 0) return 0;
  i32 match = VerifyClearPassword(typed, user.header.password);
  if (match && wasClear) *wasClear = 1;
  return match;
}
