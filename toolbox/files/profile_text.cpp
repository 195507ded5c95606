#include "toolbox/files/profile_text.h"

#include <windows.h>

#include "toolbox/files/file_changes.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/write_faults.h"

i32 WriteProfileText(const char* section, const char* key, const char* value, const char* fullPath) {
  if (FileChangeMustFail() || !WritePrivateProfileStringA(section, key, value, fullPath)) {
    NoteFileFailure("WriteProfileText()", fullPath, TakeLastFileError(), -1);
    return -1;
  }
  NoteFileChanged(fullPath);
  return 0;
}
