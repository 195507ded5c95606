// Edit Views' OK deletes the files of the views the user deleted (each
// .VEW and its picture) and rewrites every listed view's .VEW: no order of
// those changes is one step. Before the first of them, each file's bytes
// before and after are written to a file of the program's own in the
// program folder (VIEWS.JNL). A refused change takes back the ones made
// before it from the same record; a start that finds the file left by a
// crash keeps the change when every file is as it was to become, and
// otherwise puts every file back as it was. The mends are noted for the
// start's box.
#pragma once
#include <string>
#include <vector>

#include "toolbox/files/file_types.h"

enum ViewFileChangeKind : i32 { kViewFileRewritten = 1, kViewFileDeleted = 2 };

// One file's part of the change.
struct ViewFileChange {
  i32 kind;
  VolumeIndex volume;
  DirRef folder;
  std::string name;    // the file's name in its folder
  std::string before;  // its bytes now
  std::string after;   // the bytes a rewrite gives it
  u32 type;            // its file type, to write it back
};

// Writes the journal of the changes. 0, or the status after the report
// naming the file.
i32 WriteViewListJournal(const std::vector<ViewFileChange>& changes);
// Makes the changes in order, each reported by the file's full
// path when it fails; on a failure the changes made are taken back, newest
// first, and the journal removed when all went back (else it is left for
// the next start). 0, or the failure's status.
i32 MakeViewFileChanges(const std::vector<ViewFileChange>& changes);
// The journal an earlier change of this run could not take back, left for
// the next start: its full path in path, and true. A new change then would
// write over the only record of how to finish that one.
bool ViewListJournalLeft(std::string* path);
// Removes the journal once the change is whole.
void DeleteViewListJournal();
// At the start, before the views folders are read.
void FinishViewListJournal();
