// Path texts: full paths, roots, resolving a (folder, name) pair, file
// records (FSSpec) and the folder-number helpers built on the directory table.
#pragma once
#include "toolbox/files/file_types.h"

// 1 for "X:\..." or "\\..." texts; a drive without its backslash ("C:x",
// "C:..\x") is relative to that drive's current folder and no full path.
i32 IsFullPath(const char* text);
// 1 when the path fits the MAX_PATH + 1 byte buffers that hold paths.
i32 FitsPathBuffer(const char* path);
// 1 for exactly "X:" or for "\\server" without a further backslash.
i32 IsVolumeRoot(const char* text);
// The root of a full path ("X:" or "\\server") into root (64 bytes).
void GetPathRoot(char* root, const char* path);
// 1 when a name meant to lie inside a folder stays inside it: no empty,
// "." or ".." component, no drive or stream colon, no leading backslash and
// no device name.
i32 IsConfinedName(const char* name);
// A full path name as it is, else the DirRef's folder followed by the name;
// 1, or 0 when the DirRef is not registered, the name would leave it, a
// full path names a device or the result does not fit MAX_PATH + 1 bytes.
i32 ResolveFullPath(VolumeIndex volume, DirRef folder, const char* name, char* out);
// ResolveFullPath, or a copy of the name when that fails (the empty text
// when the name does not fit); returns out.
char* MakeFullPath(VolumeIndex volume, DirRef folder, const char* name, char* out);
// Splits a length-prefixed name or full path into volume, folder and name;
// registers the folder (must exist when check is set). 0, or -1.
i32 FSMakeFSSpec(i16 check, DirRef folder, const unsigned char* name, FSSpec* file);
// The DirRef of a folder path without trailing backslash (no existence check), or -1.
DirRef GetFolderID(VolumeIndex volume, DirRef unused, const char* folderPath);
// Volume and DirRef of a folder path (no existence check); 0 or -1.
i32 PathToVolumeAndFolder(const char* folderPath, VolumeIndex* volume, DirRef* folder);
// The process's current folder, registered; path (if given) gets it with a
// trailing backslash. 0 or -1.
i32 GetCurrentFolderRef(char* path, VolumeIndex* volume, DirRef* folder);
// The DirRef of the parent of a path (or of the folder's own path); -1 when
// there is none or it cannot be registered.
DirRef GetParentFolderID(VolumeIndex unused, DirRef folder, const char* path);
// The folder path of a DirRef as a length-prefixed string.
void GetPDirectoryFromID(DirRef folder, i32 unused, unsigned char* out);
// The folder's full path (full set) or only its own last component.
void GetFolderName(VolumeIndex unused, DirRef folder, i32 full, char* out);
// Moves the last component of path into name, leaving the folder part (with
// its trailing backslash) in path.
void SplitFolderAndName(char* path, char* name);
// 1 when the name's last dot starts the extension (".LYR"), compared as names collate.
i32 HasExtension(const char* name, const char* extension);
