#include "exchange/import_stub.h"

i32 BatchImportRun = 0;

i32 ImportFile(VolumeIndex, DirRef, const char*, const char*) { return -1; }
void RunPendingExternalSearch() {}
