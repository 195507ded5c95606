// The names a chosen picture file gives: the base name of a new map and
// layer made for it, and the name its copy takes in the map folder. The
// copy's name is also the picture object's name and file field, so it is
// a safe bare name short enough for that field.
#pragma once
#include "store/records/object_file.h"
#include "toolbox/files/file_types.h"

enum : i32 {
  kPictureCopyNameLimit = kPictFileFieldSize - 1,  // 31 characters
  kPictureClashBaseLength = 5,                     // a taken name's base is cut to this
  kPictureFirstNumber = 2,
  kPictureLastNumber = 999
};

// Splits a file name at its last "." when that extension (with its dot)
// has at most 4 characters and is shorter than the name; otherwise the
// whole name is the base and the extension is empty. Both buffers hold
// at least the name's length plus one.
void SplitPictureFileName(const char* fileName, char* base, char* extension);
// The chosen file's name without its extension (outSize bytes, cut).
void PictureBaseName(const char* fileName, char* out, i32 outSize);
// The name the copy asks for: the file name made safe and kept within 31
// characters, its base cut first so that the extension survives. out has
// room for kPictFileFieldSize bytes. 0, or -1 when nothing usable is left.
i32 MakePictureCopyName(const char* fileName, char* out);
// The copy name when no file of that name is in the folder, else the
// first free base (cut to 5 characters) + n + extension for n = 2..999.
// 0, or -1 when every numbered name is taken (out then holds the last one).
i32 FindFreePictureName(VolumeIndex volume, DirRef folder, const char* copyName, char* out);
