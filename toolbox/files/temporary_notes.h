// A replacement's temporary made in a folder the start never looks into
// (an export the user aimed at any folder) would outlive a crash there for
// good. Its full path is noted, before it is made, in a record of the
// program's own in the program folder (TEMPS.JNL), and struck once it has
// taken its file's place or is gone; the next start removes the noted
// temporaries that are still there. Temporaries in the folders the start
// sweeps itself (the program folder and the folders below it, and every
// folder swept for left-over temporaries in this run) are not noted, so
// the common writes cost nothing more.
#pragma once
#include <string>
#include <vector>

// Where the record lies (the program folder's full path with its trailing
// backslash), set once the start has removed what an earlier run left; ""
// makes no notes (before a start, or for another program folder).
void SetTemporaryRecordFolder(const char* folderPath);
// A folder (full path, trailing backslash) whose left-over temporaries the
// start removes.
void NoteFolderSwept(const char* folderPath);
// Whether a temporary in the folder (full path, trailing backslash) is to
// be noted before it is made.
bool TemporaryNeedsNote(const char* folderPath);
// Notes the temporary's full path; a record that cannot be written makes
// no note (the temporary is made all the same). The system's last error is
// kept.
void NoteOutsideTemporary(const char* tempPath);
// Strikes the note of a temporary that took its file's place or was
// removed; the system's last error is kept.
void StrikeOutsideTemporary(const char* tempPath);
// At the start: removes each temporary the record of the folder (full
// path, trailing backslash) names that is still there, is named as the
// program names its temporaries and is not held open by another run; then
// the record, keeping only the notes of what stays. The paths removed.
std::vector<std::string> RemoveNotedTemporaries(const char* folderPath);
