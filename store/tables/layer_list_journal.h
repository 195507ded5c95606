// The Layer List's OK renames and deletes layer files on every map and
// rewrites LAYERS2.VDN; no order of those writes is one step. Before the
// first of them, the changes to come are written to a file of the
// program's own beside LAYERS2.VDN (LAYERS2.JNL), with a check value of the
// LAYERS2.VDN that commits them. A start that finds the file left by a
// crash reads which side of the commit it stopped on: LAYERS2.VDN as the
// change writes it means the renames and deletions are finished on every
// map; any other means the renames are taken back, so each layer file is
// whole under one name that the list names. The mends are noted for the
// start's box.
#pragma once
#include "toolbox/files/file_types.h"

enum LayerFileChangeKind : i32 { kLayerFileRenamed = 1, kLayerFileDeleted = 2 };

// One layer file's part of the change.
struct LayerFileChange {
  i32 kind;
  char mapName[42];
  char folder[260];  // the map folder's full path, with its backslash
  char oldBase[32], newBase[32];
  char oldLayer[32], newLayer[32];
};

// Writes the journal for the changes, with the check value of LAYERS2.VDN
// and the GROUPS.VDN the live tables (as they are now) will be saved as.
// 0, or the status after the report naming the file.
i32 WriteLayerListJournal(const LayerFileChange* changes, i32 count);
// Removes the journal once the change is done (or known not to be). 0 or the status.
i32 DeleteLayerListJournal();
// At the start, before LAYERS2.VDN is read: finishes or takes back what a
// journal left by a crash names, and removes the journal.
void FinishLayerListJournal();
