// Which files the program has changed, and when, on one clock that rises
// with every change: what was learnt from a file stays good while the file's
// last change is no later than the clock at the time of learning. Every
// write, cut, creation, deletion and rename made through the file calls
// below is noted here, so a reader keeping what it read cannot miss one.
#pragma once
#include "toolbox/files/file_types.h"

// The file at the full path (any case, with or without a ";1" version) changed.
void NoteFileChanged(const char* fullPath);
// The open file changed; cheap enough for every buffered write.
void NoteFileRefChanged(FileRef ref);
// Something changed that may touch any file (a folder renamed or emptied).
void NoteFilesChanged();
// Rises with every change noted; 0 before the first.
u32 FileChangeClock();
// The clock at the file's last change, or at the last change of all files
// when that is later; 0 when neither happened.
u32 FileLastChanged(const char* fullPath);
// Whether the file changed after the clock stood at the given reading
// (FileLastChanged later than it): what was learnt then is stale. Asked of
// every file at every drawing, it answers at once while nothing at all has
// changed since.
bool FileChangedSince(const char* fullPath, u32 clock);

// For the open-file table: starts and ends tracking an open FileRef.
void TrackOpenFile(FileRef ref, const char* fullPath);
void UntrackOpenFile(FileRef ref);
