// The partner programs the program has met: one FriendRecord each, in the
// order they were first met, kept in one handle for the whole run. A
// partner is known by its signature (SIGN) and message class (PSIG).
#pragma once
#include "toolbox/memory/memory.h"

enum : i32 {
  kFriendNameSize = 32,  // at most 31 characters
  kFriendPathSize = 256  // PATH and DOC: at most 255 characters
};

struct FriendRecord {
  char SIGN[8];  // 4 characters and a NUL
  char PSIG[8];
  char NAME[kFriendNameSize];
  char PATH[kFriendPathSize];
  char DOC[kFriendPathSize];
  i32 firstCommandID;  // first id of its Sharing-menu block; 0 before a menu was built
  i16 pendingChoice;   // a menu choice waiting until the partner runs; 0 none
  // The program path the user confirmed for starting this partner; a
  // different PATH asks again. Never written to the partner files.
  char confirmedPATH[kFriendPathSize];
};

// The list; null before InitIAC and after EndIAC. Owned by friend_list.cpp:
// only the functions below make, grow or free it.
extern const Handle& FriendList;

i32 CreateFriendList();    // an empty list; 0, or memFullErr
void DisposeFriendList();  // frees it; FriendList becomes null
i32 CountFriends();        // 0 without a list
// The record at the index (valid until the list grows), or null.
FriendRecord* GetFriend(i32 index);
// Appends one zeroed record; 0, or -1 after a technical error report.
i32 AddFriend();

// The first partner whose SIGN, PSIG, or both, equal the text(s); -1 when none.
i32 FindFriendBySign(const char* signature);
i32 FindFriendByPSIG(const char* messageClass);
i32 FindFriendBySignAndPSIG(const char* signature, const char* messageClass);
// The partner whose Sharing-menu block starts at the id; -1 when none.
i32 FindFriendByFirstCommand(i32 firstCommandID);
// 1 when a partner with that PSIG exists and its SIGN runs.
i32 FriendIsRunningByPSIG(const char* messageClass);
