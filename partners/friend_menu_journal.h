// A partner's MENU rewrites its viewer file and its menu file: two files
// that are one partner only together. Before the first of them is changed,
// both files' bytes before and after are written to a file of the
// program's own in the FRIENDS folder (MENU.JNL). A refused change puts
// back what was made before it; a start that finds the record left by a
// crash keeps the pair when both files are as they were to become, and
// otherwise puts both back as they were, noting it for the start's box.
#pragma once
#include <string>

#include "toolbox/files/file_types.h"

// One file of the pair, by its bare name in the FRIENDS folder.
struct FriendFileChange {
  std::string name;
  bool existed = false;  // before the change
  std::string before;    // its bytes then
  std::string after;     // the bytes the change gives it
};

// Writes the record of the pair. 0, or the status after the report naming
// the record.
i32 WriteFriendMenuJournal(VolumeIndex volume, DirRef folder, const FriendFileChange& viewer,
                           const FriendFileChange& menu);
// The file as it was before the change: its old bytes, or gone when it was
// not there. 0 or the failure (not reported).
i32 PutFriendFileBack(VolumeIndex volume, DirRef folder, const FriendFileChange& change);
// Removes the record: the pair is whole, or all of it was put back.
void DeleteFriendMenuJournal(VolumeIndex volume, DirRef folder);
// At the start, before the FRIENDS folder is read: the record a crash left
// is finished or taken back, and the temporaries a stopped replacement
// left in the folder go.
void FinishFriendMenuJournal();
