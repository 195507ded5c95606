// Whether a layer file's .OBJ and .SUM are still what they were: whatever
// a reader keeps from a layer file (the name search keeps names and keys)
// asks LayerFileChangedSince before trusting it. Every change the program
// makes through its file calls counts (edits, imports, compaction, repair,
// partner commands), as does a map or layer file that now names other
// files; a change made outside the program is caught by the files' sizes
// and write and change times.
#pragma once
#include "toolbox/memory/status.h"

struct LayerFileStamp {
  char objPath[300];
  char sumPath[300];
  u32 clock;  // the file change clock when the stamp was taken
  i64 objSize, sumSize;
  u64 objWritten, sumWritten;
  u64 objChanged, sumChanged;  // FileLook::changed
};

// What the program saw of one of a layer file's files: its size, write and
// change times, and the file change clock then. While the program has not changed
// the file since (FileLastChanged no later than the clock), a check or a
// stamp takes it for the file's own instead of asking the system again.
struct LayerFilePartLook {
  bool known;
  i64 size;
  u64 written, changed;
  u32 clock;
};

// The stamp of the layer file (map ID, layer ID) as it is now, taken before
// reading it; 0, or -1 when the map or its layer file is not known.
i32 TakeLayerFileStamp(i32 mapID, i32 layerID, LayerFileStamp* stamp);

// The same, with what was seen of the .OBJ and .SUM standing for a file
// the program has not changed since it was seen; any other is looked at.
i32 TakeLayerFileStampSeen(i32 mapID, i32 layerID, const LayerFilePartLook& obj, const LayerFilePartLook& sum,
                           LayerFileStamp* stamp);

// True when the layer file may differ from what was read after the stamp
// was taken (or is no longer known).
bool LayerFileChangedSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp);

// The same for one of its two files: kSumFileType or kObjFileType. A reader
// that needs nothing of the .OBJ this time looks at the .SUM alone: each
// look asks the system for the file's size and time, and the .OBJ is
// looked at again before anything read from it is used.
bool LayerFilePartChangedSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp, u32 fileType);

// True when the .OBJ or .SUM differs from the stamp by size or times
// while the program itself has changed neither since: another program
// rewrote the layer file.
bool LayerFileRewrittenElsewhereSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp);
// The same, with the .OBJ's and .SUM's looks used where they still stand;
// the others are looked at now and passed back, for the next check or
// stamp of the same opening to use. With ahead (inside a read-only
// stretch), a file looked at here is not looked at again by its read
// copy's next open.
bool LayerFileRewrittenElsewhereSeen(i32 mapID, i32 layerID, const LayerFileStamp& stamp, LayerFilePartLook* obj,
                                     LayerFilePartLook* sum, bool ahead);
// Drops the looks taken ahead for the layer file's read copies that no
// open took: once its files are all closed they are free for other
// programs, and the next open looks anew.
void ForgetLayerFileLooksAhead(i32 mapID, i32 layerID);
