/*
 * Splits the reply's length-prefixed path at its last backslash, registers the folder part and
 * hands back both pieces.
 */
#include "exchange/import/reply_path.h"

#include <cstdio>
#include <cstring>

#include "toolbox/files/directory_table.h"

i32 ReplyToFolderAndName(const SFReply& reply, DirRef* folder, char* name) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%.*s", (int)reply.fName[0], (const char*)reply.fName + 1);
  char* slash = strrchr(path, '\\');
  if (!slash) return kFailed;
  snprintf(name, MAX_PATH, "%s", slash + 1);
  // This cut overwrites the name's first character, so the name is copied out before it.
  slash[1] = 0;
  *folder = kNoDirRef;
  return GetIDFromDirectory(folder, path, 1) == 1 ? noErr : kFailed;
}
