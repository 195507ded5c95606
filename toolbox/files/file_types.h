// The File Manager style types every file call of the program takes.
#pragma once
#include "toolbox/memory/status.h"

// A volume: 0-25 the drive letters A-Z, 26-35 the network servers of the
// share table; -1 none.
typedef i16 VolumeIndex;
// A registered folder: class (low 4 bits) + 16 x row of the directory table;
// valid for one run only, never stored in a file; -1 none.
typedef i32 DirRef;
// An open file; 0 and -1 mean none.
typedef i16 FileRef;

const VolumeIndex kNoVolume = -1;
const DirRef kNoDirRef = -1;
const VolumeIndex kFirstNetworkVolume = 26;
const int kNetworkShareCount = 10;

// Longest folder path the directory table holds (its largest row less the NUL).
const int kMaxFolderPath = 255;

// Where a file is: volume, parent folder and a length-prefixed name.
struct FSSpec {
  VolumeIndex vRefNum;
  DirRef parID;
  unsigned char name[256];
};

// What a folder scan hands to its filter and item callbacks: for a file its
// own name, for a subfolder its full path with a trailing backslash.
struct FolderItem {
  VolumeIndex volume;
  DirRef folder;
  char name[520];
  DirRef second;
};

typedef i32 (*FolderItemProc)(FolderItem* item);
typedef i32 (*FolderFilterProc)(FolderItem* item);
