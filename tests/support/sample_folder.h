// Whether the build has written the sample map that tests copy (the folder
// and the copy itself are temp_folder.h's).
#pragma once
#include "support/temp_folder.h"

// True when the build has written the sample map.
inline bool HaveBuiltSample() {
  return GetFileAttributesA((BuiltSampleFolder() + "USA\\NAME.MAP").c_str()) != INVALID_FILE_ATTRIBUTES;
}
