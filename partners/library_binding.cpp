/*
 * Refreshes the Windows copy of the messaging library, loads it, registers the program and hands
 * out its exports by name. InitIAC must run first: it makes the friend list, empties the queue,
 * lets DecideLibraryCopy choose whether to copy, and sets gLibrary. Later calls such as
 * IACAppIsRunning go through LookupIACProc, which reads gLibrary, or gProcSource when one is
 * installed. EndIAC drops the list and queue, says goodbye and clears gLibrary.
 */
#include "partners/library_binding.h"

#include <cstdio>
#include <cstring>

#include "partners/friend_list.h"
#include "partners/incoming_queue.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

const char kVeldranSignature[] = "VLD1";
const char kVeldranMessageClass[] = "DRAN";
const char kVeldranName[] = "VELDRAN";

namespace {

const char kLibraryFileName[] = "OSKE_32.DLL";

// Null means unbound; InitIAC resets it on the failures that follow loading, so lookups then find
// nothing.
HMODULE gLibrary = nullptr;
IACProcSource gProcSource = nullptr;
// Empty means the system's own folder is used; the same holds for gProgramFolder and the
// executable's folder.
char gWindowsFolder[MAX_PATH] = "";
char gProgramFolder[MAX_PATH] = "";

typedef LONG(WINAPI* RegisterProc)(const char*, HWND, const char*, LONG, const char*, const char*, const char*, UINT,
                                   WORD, LONG);
typedef LONG(WINAPI* SignatureProc)(const char*);

void JoinFolderAndName(const char* folder, const char* name, char* out, size_t outSize) {
  size_t n = strlen(folder);
  bool slash = n > 0 && (folder[n - 1] == '\\' || folder[n - 1] == '/');
  snprintf(out, outSize, "%s%s%s", folder, slash ? "" : "\\", name);
}

void WindowsFolderPath(char* out, size_t outSize) {
  if (gWindowsFolder[0]) {
    snprintf(out, outSize, "%s", gWindowsFolder);
  } else if (!GetWindowsDirectoryA(out, (UINT)outSize)) {
    out[0] = 0;
  }
}

// The library is taken from beside the executable, never from whatever
// folder happens to be current.
void LibraryProgramFolder(char* out, size_t outSize) {
  if (gProgramFolder[0]) {
    snprintf(out, outSize, "%s", gProgramFolder);
    return;
  }
  char path[MAX_PATH];
  GetProgramPath(path, sizeof path);
  char* slash = strrchr(path, '\\');
  // Cuts at the last backslash, so C:\Apps\V.EXE becomes C:\Apps.
  if (slash) *slash = 0;
  snprintf(out, outSize, "%s", path);
}

bool ReadWriteTime(const char* path, FILETIME* when) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  *when = data.ftLastWriteTime;
  return true;
}

// A library that any process has loaded and registered with keeps its
// hidden window of class OSKE_32; replacing the file under it would give
// the next program a different shared block from the running ones.
bool LibraryInUse() { return FindWindowA("OSKE_32", nullptr) != nullptr; }

// Replaces the Windows copy through a sibling temporary, so a failed copy
// leaves the old library whole.
void CopyLibrary(const char* from, const char* to) {
  char temporary[MAX_PATH + 8];
  snprintf(temporary, sizeof temporary, "%s.new", to);
  // FALSE lets the copy overwrite a temporary left behind by an earlier run.
  if (!CopyFileA(from, temporary, FALSE)) {
    DeleteFileA(temporary);
    return;
  }
  // The temporary lies in the target's folder, so this is a rename on one volume and never exposes
  // a half-written library under the real name.
  if (!MoveFileExA(temporary, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) DeleteFileA(temporary);
}

bool SameFullPath(const char* a, const char* b) {
  char fullA[MAX_PATH], fullB[MAX_PATH];
  // A path that cannot be resolved counts as different. Only the spelling is compared, ignoring
  // case, so two names for one file through a link are not recognised.
  if (!GetFullPathNameA(a, MAX_PATH, fullA, nullptr) || !GetFullPathNameA(b, MAX_PATH, fullB, nullptr)) return false;
  return lstrcmpiA(fullA, fullB) == 0;
}

}  // namespace

void GetProgramPath(char* out, i32 outSize) {
  // On failure the caller gets an empty string; with a size of zero or less the buffer is not
  // touched.
  if (outSize <= 0 || GetProgramModulePath(out, (size_t)outSize) != 0) {
    if (outSize > 0) out[0] = 0;
  }
}

i32 IsLibraryForThisArchitecture(const char* path) {
  // Full sharing lets the file be examined while another program has it open.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  unsigned char header[64];
  DWORD got = 0;
  i32 result = 0;
  if (ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header && header[0] == 'M' &&
      header[1] == 'Z') {
    // Bytes 60 to 63 hold the offset of the PE header, lowest byte first: 128, 0, 0, 0 gives 128.
    // The top byte is widened to u32 first, since shifting a value of 128 or more by 24 would
    // overflow an int.
    LONG offset = (LONG)(header[60] | header[61] << 8 | header[62] << 16 | (u32)header[63] << 24);
    unsigned char pe[6];
    // An offset with its top bit set turns negative here and is refused along with zero.
    if (offset > 0 && SetFilePointer(file, offset, nullptr, FILE_BEGIN) == (DWORD)offset &&
        ReadFile(file, pe, sizeof pe, &got, nullptr) && got == sizeof pe && memcmp(pe, "PE\0\0", 4) == 0) {
      u16 machine = (u16)(pe[4] | pe[5] << 8);
      // A process can load only libraries of its own bitness, so the pointer size decides which
      // machine value is wanted.
      u16 ours = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
      result = machine == ours;
    }
  }
  CloseHandle(file);
  return result;
}

IACCopyDecision DecideLibraryCopy(const char* programCopy, const char* windowsCopy) {
  // Comes first, as a program running from the Windows folder would otherwise copy the library
  // onto itself.
  if (SameFullPath(programCopy, windowsCopy)) return kKeepWindowsCopy;
  FILETIME programTime, windowsTime;
  if (!ReadWriteTime(programCopy, &programTime) || !IsLibraryForThisArchitecture(programCopy)) return kKeepWindowsCopy;
  if (!ReadWriteTime(windowsCopy, &windowsTime)) return kCopyIntoWindows;
  // Another architecture's copy belongs to other programs of the family.
  if (!IsLibraryForThisArchitecture(windowsCopy)) return kKeepWindowsCopy;
  // CopyFileA carries the write time over, so after a copy the times are equal and the next start
  // does not copy again.
  if (CompareFileTime(&windowsTime, &programTime) >= 0) return kKeepWindowsCopy;
  return LibraryInUse() ? kKeepWindowsCopy : kCopyIntoWindows;
}

// The friend list is made first and stays in place when the library is missing or refuses, so the
// program can go on without partners; only a failure to make the list ends with kIACNoMemory.
i32 InitIAC() {
  if (CreateFriendList() != 0) {
    SysBeep(1);
    return kIACNoMemory;
  }
  ClearIACQueue();
  gLibrary = nullptr;

  char windowsFolder[MAX_PATH], programFolder[MAX_PATH];
  WindowsFolderPath(windowsFolder, sizeof windowsFolder);
  LibraryProgramFolder(programFolder, sizeof programFolder);
  char windowsCopy[MAX_PATH + 16], programCopy[MAX_PATH + 16];
  JoinFolderAndName(windowsFolder, kLibraryFileName, windowsCopy, sizeof windowsCopy);
  JoinFolderAndName(programFolder, kLibraryFileName, programCopy, sizeof programCopy);
  if (DecideLibraryCopy(programCopy, windowsCopy) == kCopyIntoWindows) CopyLibrary(programCopy, windowsCopy);

  // Loaded by its full path only, and only when it can run in this process.
  HMODULE library = nullptr;
  // With an empty folder the joined path would be \OSKE_32.DLL, on the root of the current drive,
  // so nothing is loaded then.
  if (windowsFolder[0] && IsLibraryForThisArchitecture(windowsCopy))
    library = LoadLibraryExA(windowsCopy, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    SysBeep(1);
    return kIACLibraryMissing;
  }
  // Set before registering because LookupIACProc searches gLibrary.
  gLibrary = library;
  RegisterProc registerProc = (RegisterProc)(void*)LookupIACProc("OERegister");
  if (!registerProc) {
    gLibrary = nullptr;
    SysBeep(1);
    return kIACRegisterMissing;
  }
  char programPath[MAX_PATH];
  GetProgramPath(programPath, sizeof programPath);
  // The main window must exist by now, since the library gets its handle together with the wake-up
  // message number.
  LONG answer = registerProc(kVeldranSignature, GetMainWindow(), kVeldranName, 0, kVeldranName, nullptr, programPath,
                             kIACWakeupMessage, 0, 0);
  if (answer != 0) {
    // A refused registration receives nothing; sending as VLD1 would speak
    // for whichever program holds the signature.
    gLibrary = nullptr;
    SysBeep(1);
    return answer;
  }
  return 0;
}

void EndIAC() {
  DisposeFriendList();
  ClearIACQueue();
  // An installed source also gets the OEBye, even when no library was loaded.
  if (gLibrary || gProcSource) {
    SignatureProc bye = (SignatureProc)(void*)LookupIACProc("OEBye");
    if (bye) {
      bye(kVeldranSignature);
    } else {
      SysBeep(1);
    }
  }
  gLibrary = nullptr;
}

i32 IACAppIsRunning(const char* signature) {
  SignatureProc running = (SignatureProc)(void*)LookupIACProc("OEAppIsRunning");
  if (!running) {
    SysBeep(1);
    return 0;
  }
  return running(signature) ? 1 : 0;
}

// The return value tells whether start-up must end, not whether text was written. An unlisted code
// is taken as the library's refusal: 3 gives "InitIAC returned error 3".
i32 InitIACResultText(i32 result, char* out, i32 outSize) {
  switch (result) {
    case 0: out[0] = 0; return 0;
    case kIACNoMemory: snprintf(out, (size_t)outSize, "Out of memory"); return 1;
    case kIACLibraryMissing: snprintf(out, (size_t)outSize, "OSKE_32.DLL is not available."); return 0;
    case kIACRegisterMissing: snprintf(out, (size_t)outSize, "OSKE_32.DLL proc was not available."); return 0;
    default: snprintf(out, (size_t)outSize, "InitIAC returned error %ld", (long)result); return 0;
  }
}

// An installed source counts as bound even without a library.
i32 IsIACBound() { return gLibrary != nullptr || gProcSource != nullptr; }

FARPROC LookupIACProc(const char* name) {
  // The source replaces the library completely: a null from it is final and gLibrary is not tried.
  if (gProcSource) return gProcSource(name);
  if (!gLibrary) return nullptr;
  return GetProcAddress(gLibrary, name);
}

// Takes effect at the next InitIAC; a library already loaded stays as it is.
void SetIACLibraryFolders(const char* windowsFolder, const char* programFolder) {
  snprintf(gWindowsFolder, sizeof gWindowsFolder, "%s", windowsFolder ? windowsFolder : "");
  snprintf(gProgramFolder, sizeof gProgramFolder, "%s", programFolder ? programFolder : "");
}

IACProcSource InstallIACProcSource(IACProcSource source) {
  IACProcSource previous = gProcSource;
  gProcSource = source;
  return previous;
}
