// The .VEW file name of a new view: made from the view's name so that it
// fits the record's 31-character field with its extension.
#pragma once
#include "render/unique_file_name.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kLongViewBaseLimit = 27,  // 27 + ".VEW" fill the 31-character field
  kShortViewBaseLimit = 8
};

// The name for the view text (at least 512 bytes of out): its dots made
// '_' (the extension is the only "."), made a safe bare name, "View" when
// nothing usable is left, cut to limit, numbered 2..9 when taken. 0, or -1
// after the "too many files" alert.
i32 MakeViewFileNameWith(const char* viewName, i32 limit, NameExistsProc exists, void* context, char* out);
// The same in a folder, the limit by the volume's names.
i32 MakeViewFileName(VolumeIndex volume, DirRef folder, const char* viewName, char* out);
