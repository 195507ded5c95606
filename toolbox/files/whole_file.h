// Whole-file helpers: read a file into a buffer or a new handle, write,
// append, copy, and rename a folder to a clean unique name.
#pragma once
#include <windows.h>
// Our CopyFile copies by (volume, folder, name); the system's macro would
// rename it in some files and not in others.
#undef CopyFile

#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"

// Reads the file (or its ";1" name on CD file systems) into buffer (count
// bytes) or, when handle is given, into a new handle of the whole file.
// 0; -1, -3, -39 (data shorter than count, what was there is read), memFullErr.
i32 ReadFileContents(VolumeIndex volume, DirRef folder, const char* name, void* buffer, i32 count, Handle* handle);
// As ReadFileContents, with a NUL after the data (the handle is one byte longer).
i32 ReadTextFileContents(VolumeIndex volume, DirRef folder, const char* name, void* buffer, i32 count, Handle* handle);
// Reports a failed ReadFileContents as a technical error of the caller,
// followed by "File:" and the file's full path.
void ReportReadFileContentsError(const char* caller, i32 code, VolumeIndex volume, DirRef folder, const char* name);
// A file and the data it is to hold: the handle's, else the buffer's, count
// bytes either way.
struct FileContents {
  VolumeIndex volume = 0;
  DirRef folder = kNoDirRef;
  const char* name = nullptr;  // or a full path, with no folder
  u32 creator = 0;             // a new file's creator and type
  u32 type = 0;
  const void* buffer = nullptr;
  i32 count = 0;
  Handle handle = nullptr;
};

// Makes the data the whole file. The old file is replaced only once the
// new data is safely written.
i32 WriteFileContents(const FileContents& file);
// 0 when WriteFileContents could replace the file: its folder is reachable
// and it is neither read-only nor a folder; -1 otherwise. Changes nothing.
i32 CheckFileReplaceable(VolumeIndex volume, DirRef folder, const char* name);
// Appends the data at the end (creating the file); *position gets its offset.
i32 AppendFileContents(const FileContents& file, i32* position);
// Copies a file's data to the target, replacing it only on success.
i32 CopyFile(VolumeIndex srcVolume, DirRef srcFolder, const char* srcName, VolumeIndex dstVolume, DirRef dstFolder,
             const char* dstName);
// Renames a folder to the sanitised new name, numbered " 2", " 3"... (shown
// as "_2") when the name is taken; the directory table follows. 0 or -1.
i32 RenameFolder(VolumeIndex volume, DirRef folder, const char* newName);
// The name RenameFolder would give the folder now (target: 300 bytes): its
// own when it has that name already. 0, or -1 when it could give none.
i32 FolderRenameTarget(VolumeIndex volume, DirRef folder, const char* newName, char* target);
// Moves a complete temporary file (full paths) over the target, which is
// replaced in one step or left as it was. 0, or -1 with the system's error.
i32 ReplaceFileWithTemporary(const char* temporary, const char* target);
// Makes an empty temporary file of the program's own in the target's
// folder (full paths, temp at least MAX_PATH + 1), through the seam that
// counts changes: the one a replacement would make, so that a crash leaves
// a name the next start knows for its own (in a folder no start sweeps,
// noted first: temporary_notes.h). 0, or -1 with the system's error.
i32 CreateTemporaryBeside(const char* target, char* temp);
// Whether the bare name is one such temporary's ("vw", hex digits, ".tmp").
bool IsOwnTemporaryName(const char* name);
// Removes such a temporary after a failure, through the same seam; the
// reason noted for that failure stays the one the user is told.
void DeleteTemporaryFile(const char* temp);
// Removes the temporaries a replacement in the folder left when the program
// was stopped before it could (a crash, a disk that refused the removal):
// the original beside each is whole, old or new, so nothing else is to be
// done. One another run of the program holds open stays. The count removed.
i32 RemoveLeftoverTemporaries(VolumeIndex volume, DirRef folder);
