// Wine offers no cheaper exact look than NtQueryFullAttributesFile (a look
// relative to a folder's handle answers not-found, a handle kept open
// blocks other programs' renames and deletes, a folder listing goes to
// Wine's server), and each of its three system calls walks the path. The
// host's statx answers size, write and change time and inode in one.
#include "toolbox/files/host_look.h"

#include <windows.h>

#include <cstring>

namespace {

#if defined(__x86_64__)

// The kernel's statx record and the flags asked for (linux/stat.h).
struct HostTime {
  i64 seconds;
  u32 nanoseconds;
  i32 reserved;
};
struct HostStat {
  u32 mask, blockSize;
  u64 attributes;
  u32 links, uid, gid;
  u16 mode, pad;
  u64 inode, size, blocks, attributesMask;
  HostTime accessed, born, changed, written;
  u32 rdevMajor, rdevMinor, devMajor, devMinor;
  u64 spare[14];
};
constexpr long long kStatxCall = 332;  // x86_64
constexpr long long kAtCurrentFolder = -100;
constexpr long long kStatxBasicStats = 0x7ff;
constexpr u32 kNeeded = 0x1 | 0x2 | 0x40 | 0x80 | 0x100 | 0x200;  // type, mode, mtime, ctime, ino, size
constexpr u16 kTypeBits = 0170000, kRegular = 0100000;

long long Statx(const char* path, HostStat* out) {
  long long result;
  register long long mask asm("r10") = kStatxBasicStats;
  register long long buffer asm("r8") = (long long)out;
  asm volatile("syscall"
               : "=a"(result)
               : "0"(kStatxCall), "D"(kAtCurrentFolder), "S"(path), "d"(0LL), "r"(mask), "r"(buffer)
               : "rcx", "r11", "memory");
  return result;
}

using UnixNameCall = char*(CDECL*)(LPCWSTR);
using HostVersionCall = void(CDECL*)(const char**, const char**);

// Wine's translation of a path to its host path, when the host is Linux
// (whose system call numbers the look uses); null elsewhere.
UnixNameCall UnixName() {
  static const UnixNameCall call = []() -> UnixNameCall {
    HMODULE nt = GetModuleHandleA("ntdll.dll");
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!nt || !kernel) return nullptr;
    auto version = reinterpret_cast<HostVersionCall>(reinterpret_cast<void*>(GetProcAddress(nt, "wine_get_host_version")));
    if (!version) return nullptr;
    const char *system = nullptr, *release = nullptr;
    version(&system, &release);
    if (!system || std::strcmp(system, "Linux") != 0) return nullptr;
    return reinterpret_cast<UnixNameCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
  }();
  return call;
}

u64 SystemTime(const HostTime& t) {
  constexpr i64 kSecondsFrom1601To1970 = 11644473600LL;
  return (u64)(t.seconds + kSecondsFrom1601To1970) * 10000000ULL + t.nanoseconds / 100;
}

// The path's own text as the host path must end: "\??\C:\a\b.SUM" gives
// "/a/b.SUM" in UTF-8, the host's encoding of names under Wine.
bool HostTail(const std::wstring& nt, std::string* tail) {
  if (nt.size() < 7 || nt.compare(0, 4, L"\\??\\") != 0 || nt[5] != L':' || nt[6] != L'\\') return false;
  const std::wstring rest = nt.substr(6);
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, rest.c_str(), (int)rest.size(), nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return false;
  tail->assign((size_t)bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, rest.c_str(), (int)rest.size(), &(*tail)[0], bytes, nullptr, nullptr);
  for (char& c : *tail) {
    if (c == '\\') c = '/';
    // A name the host holds differently (Wine maps these characters to
    // others in host names) is left to the system's look.
    else if (c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return false;
  }
  return true;
}

#endif

}  // namespace

bool HostPathOf(const wchar_t* fullPath, const std::wstring& ntPath, std::string* hostPath) {
#if defined(__x86_64__)
  UnixNameCall unixName = UnixName();
  std::string tail;
  if (!unixName || !HostTail(ntPath, &tail)) return false;
  char* name = unixName(fullPath);
  if (!name) return false;
  hostPath->assign(name);
  HeapFree(GetProcessHeap(), 0, name);
  return hostPath->size() >= tail.size() && hostPath->compare(hostPath->size() - tail.size(), tail.size(), tail) == 0;
#else
  (void)fullPath;
  (void)ntPath;
  (void)hostPath;
  return false;
#endif
}

bool LookOnHost(const std::string& hostPath, HostLook* look) {
#if defined(__x86_64__)
  HostStat st;
  if (Statx(hostPath.c_str(), &st) != 0 || (st.mask & kNeeded) != kNeeded) return false;
  look->size = st.size;
  look->written = SystemTime(st.written);
  look->changed = SystemTime(st.changed);
  look->device = ((u64)st.devMajor << 32) | st.devMinor;
  look->inode = st.inode;
  look->regular = (st.mode & kTypeBits) == kRegular;
  return true;
#else
  (void)hostPath;
  (void)look;
  return false;
#endif
}
