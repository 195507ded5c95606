#include <windows.h>

#include "messaging/message_files.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  // The first call in the life of the shared block makes the folder of
  // the long-message files; an existing folder is fine.
  if (InterlockedExchangeAdd(&gShared.entryCount, 1) == 0) {
    char folder[kPathLimit + 1];
    GetMessageFilesFolder(folder);
    CreateDirectoryA(folder, nullptr);
  }
  if (reason == DLL_PROCESS_ATTACH) {
    gShared.libraryInstance = (uint32_t)(uintptr_t)instance;
    AttachLibraryToProcess(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    // Registrations of an ending process go by OEBye or by pruning.
    DetachLibraryFromProcess();
  }
  return TRUE;
}
