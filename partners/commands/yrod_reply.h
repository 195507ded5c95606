// The YROD reply of MYOD and SRCH, and the one file such a list may be
// written to: YRODLST2.TXT, in a folder the partner names or in the
// partner's own folder FRIENDS\<SIGN>\ of the program folder.
#pragma once
#include "toolbox/memory/status.h"

constexpr char kReplyListFileName[] = "YRODLST2.TXT";

// Writes ReplyListText as the whole YRODLST2.TXT of the folder (null or
// empty: the sender's FRIENDS folder, made when missing; else a folder
// CheckPartnerFolder accepts) and its full path into path (260 bytes).
// A refused folder or a failed write is reported naming the caller; 0 or
// the status.
i32 WriteReplyListFile(const char* caller, const char* folder, char* path);
// The sender's own folder under FRIENDS, with a trailing backslash; made
// when missing. 0 or -1.
i32 GetSenderFriendsFolder(char* path);
// "YROD" with "NUM ", LST2 and TYPE.
i32 SendYROD(i32 count, const char* list, const char* type);
