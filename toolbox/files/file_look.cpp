// Drawings and searches ask for a layer file's size and times at every
// opening and every check, and under Wine that look is the larger part of
// a search of a few layer files. GetFileAttributesExA turns the path into
// wide characters and then into the system's own form before it asks
// (about a sixth of the look); here that translation is made once per path
// and kept, and the question itself, the one that call asks, is asked anew
// every time. The translation of a full path depends on its text alone,
// not on the current folder or on what is on the disk.
#include "toolbox/files/file_look.h"

#include <windows.h>
#include <winternl.h>

#include <string>
#include <unordered_map>

#include "toolbox/files/paths.h"

namespace {

using QueryFullAttributesCall = LONG(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_NETWORK_OPEN_INFORMATION);
using DosPathToNtPathCall = BOOLEAN(NTAPI*)(PCWSTR, PUNICODE_STRING, PCWSTR*, void*);
using FreeUnicodeStringCall = VOID(NTAPI*)(PUNICODE_STRING);

struct SystemCalls {
  QueryFullAttributesCall query;
  DosPathToNtPathCall translate;
  FreeUnicodeStringCall release;
};

template <typename Call>
Call Find(HMODULE module, const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// All three, or none (every look then goes through GetFileAttributesExA).
const SystemCalls& Calls() {
  static const SystemCalls calls = [] {
    SystemCalls c{};
    if (HMODULE nt = GetModuleHandleA("ntdll.dll")) {
      c.query = Find<QueryFullAttributesCall>(nt, "NtQueryFullAttributesFile");
      c.translate = Find<DosPathToNtPathCall>(nt, "RtlDosPathNameToNtPathName_U");
      c.release = Find<FreeUnicodeStringCall>(nt, "RtlFreeUnicodeString");
    }
    if (!c.query || !c.translate || !c.release) c = SystemCalls{};
    return c;
  }();
  return calls;
}

// Translations kept, by the path's exact text; a program reaches a few
// hundred files at most, so a full table is simply started again.
constexpr size_t kKeptTranslations = 4096;

std::unordered_map<std::string, std::wstring>& Translations() {
  static std::unordered_map<std::string, std::wstring> kept;
  return kept;
}

// The path in the system's own form, as GetFileAttributesExA would turn it
// at this call; null when only that call can say (a relative path depends
// on the current folder, a long one is refused by its own limit).
const std::wstring* TranslatedPath(const char* path) {
  auto& kept = Translations();
  // Asked of every file at every drawing: the key is made in one kept
  // string (the program asks from one thread), not a new one each time.
  static std::string key;
  key.assign(path);
  auto it = kept.find(key);
  if (it != kept.end()) return &it->second;
  if (!IsFullPath(path) || !FitsPathBuffer(path)) return nullptr;
  wchar_t wide[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) <= 0) return nullptr;
  UNICODE_STRING nt;
  if (!Calls().translate(wide, &nt, nullptr, nullptr)) return nullptr;
  std::wstring text(nt.Buffer, nt.Length / sizeof(wchar_t));
  Calls().release(&nt);
  if (kept.size() >= kKeptTranslations) kept.clear();
  return &(kept[path] = std::move(text));
}

u32 gLooks = 0;

u64 Join(DWORD high, DWORD low) { return ((u64)high << 32) | low; }

bool LookThroughWin32(const char* path, FileLook* look) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  look->attributes = data.dwFileAttributes;
  look->size = Join(data.nFileSizeHigh, data.nFileSizeLow);
  look->written = Join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  look->created = Join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime);
  look->changed = 0;
  return true;
}

}  // namespace

u32 CountFileLooks() { return gLooks; }

bool LookAtFile(const char* path, FileLook* look) {
  ++gLooks;
  // The A calls read the path in the ANSI code page unless the program
  // switched them to the OEM one, which a kept translation would not follow.
  const std::wstring* nt = Calls().query && AreFileApisANSI() ? TranslatedPath(path) : nullptr;
  if (!nt) return LookThroughWin32(path, look);
  UNICODE_STRING name;
  name.Buffer = const_cast<PWSTR>(nt->c_str());
  name.Length = (USHORT)(nt->size() * sizeof(wchar_t));
  name.MaximumLength = (USHORT)(name.Length + sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  FILE_NETWORK_OPEN_INFORMATION info;
  if (Calls().query(&attributes, &info) != 0) return false;
  look->attributes = info.FileAttributes;
  look->size = (u64)info.EndOfFile.QuadPart;
  look->written = (u64)info.LastWriteTime.QuadPart;
  look->created = (u64)info.CreationTime.QuadPart;
  look->changed = (u64)info.ChangeTime.QuadPart;
  return true;
}
