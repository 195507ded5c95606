/*
 * Moves whole files between disk and a string, through a temporary handle when reading and
 * straight from the string's own bytes when writing.
 */
#include "store/tables/whole_file_bytes.h"

#include "store/tables/layer_lists.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"

bool ReadWholeFileBytes(VolumeIndex volume, DirRef folder, const char* name, std::string* out) {
  // Cleared first, so a false return leaves it empty and not with an earlier file's bytes.
  out->clear();
  if (!ItemExists(volume, folder, name)) return false;
  Handle h = nullptr;
  if (ReadFileContents(volume, folder, name, nullptr, 0, &h) != 0) return false;
  // The string takes its own copy, so the handle can be freed at once.
  out->assign(*h, (size_t)GetHandleSize(h));
  DisposeHandle(h);
  return true;
}

i32 WriteWholeFileBytes(VolumeIndex volume, DirRef folder, const char* name, u32 type, const std::string& bytes) {
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = name;
  contents.creator = kVeldranCreator;
  contents.type = type;
  contents.buffer = bytes.data();
  contents.count = (i32)bytes.size();
  return WriteFileContents(contents);
}
