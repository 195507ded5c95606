// A file name for a new file derived from a user's text (a view name and
// the like) that is free in its folder: the text made a safe bare name, cut
// to the volume's name length, the extension appended, and when that name
// is taken its last place replaced by 2, 3 ... 9.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/files/file_types.h"

// 1 when an item of that name exists in the caller's folder.
typedef i32 (*NameExistsProc)(const char* name, void* context);

// Writes the first free name into out (at least 512 bytes) and returns 0.
// limit is 251 on volumes with long names, else 8; extension is the
// caller's own (".VEW"). When the name with 9 is taken too, the stop alert
// "There are too many files with the same name." is shown and -1 returned;
// a text with nothing usable left gives -1 with out empty.
i32 MakeUniqueFileNameWith(const char* base, const char* extension, i32 limit, NameExistsProc exists, void* context,
                           char* out);

// MakeUniqueFileNameWith for a folder: the limit by the volume's names
// (251 long, 8 short), existence by the folder's items.
i32 MakeUniqueFileName(VolumeIndex volume, DirRef folder, const char* base, char* out, const char* extension);
// The same with the caller's limit on long-name volumes (8 on short ones).
i32 MakeUniqueFileNameCut(VolumeIndex volume, DirRef folder, const char* base, char* out, const char* extension,
                          i32 longLimit);
