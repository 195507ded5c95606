// Files and folders by (volume, DirRef, name): existence, create, delete,
// rename, sizes, dates, scans. A full-path name ignores volume and DirRef.
#pragma once
#include "toolbox/files/file_types.h"

// 1 when a file or folder of that name exists (* and ? match any fitting item).
i32 ItemExists(VolumeIndex volume, DirRef folder, const char* name);
// As ItemExists for a folder; a trailing backslash is ignored, a volume root exists.
i32 FolderExists(VolumeIndex volume, DirRef folder, const char* path);
// Creates a new empty file, failing when it exists; codes ignored. 0 or -1.
i32 hcreate(VolumeIndex volume, DirRef folder, const char* name, u32 creator, u32 type);
// Deletes the file, or else the folder when it is empty. 0 or -1.
i32 hdelete(VolumeIndex volume, DirRef folder, const char* name);
// Creates a subfolder under a name made safe in place (cut to the volume's
// name limit, sanitised); *created gets its DirRef whenever it exists.
// 0 when created, -1 otherwise (also when it existed already).
i32 dircreate(VolumeIndex volume, DirRef folder, char* name, DirRef* created);
// Renames a file or folder within the same folder, fixing up the directory
// table for a folder. 0 or -1.
i32 hrename(VolumeIndex volume, DirRef folder, const char* oldName, const char* newName);
// The file's size: 0; -1 (size unchanged) when it cannot be opened; -2 (size
// 0) when the size is unknown or 2 GB or more.
i32 MyGetFileSize(VolumeIndex volume, DirRef folder, const char* name, i32* size);
// The file's last-write time in program time; 0 or -1.
i32 GetFileModDate(VolumeIndex volume, DirRef folder, const char* name, u32* when);
// Calls itemProc for each entry of the folder the filter accepts; names
// starting with "." are never reported. The first non-zero callback result
// ends the scan and is returned; 0 also when the folder cannot be listed.
i32 ForEachItemInFolder(VolumeIndex volume, DirRef folder, const char* path, FolderItemProc itemProc,
                        FolderFilterProc filter);
// Entries of a "*" listing, "." and ".." included; 0 when unlistable, -1 when
// neither path nor DirRef resolves.
i32 CountItemsInFolder(VolumeIndex unused, DirRef folder, const char* path);
// Deletes every entry of the folder; 0 when none is left, -1 as soon as one
// cannot be deleted (a subfolder cannot).
i32 DeleteFilesInFolder(VolumeIndex unused, DirRef folder, const char* path);
