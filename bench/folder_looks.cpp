// folder_looks [SCRATCH_FOLDER]
// What a drawing's looks at its layer files cost (each .OBJ's and .SUM's
// size and times, one LookAtFile each) beside one listing of the folder
// that holds them answering all of them at once, at 3, 10 and 100 layer
// files in one folder shaped as a map folder is (each layer file's .LYR,
// .OBJ, .SM2 and .SUM, and the NAME.MAP), with the machine's load. Two
// listings: FindFirstFileExA with FindExInfoBasic and a large fetch, and
// the system's own NtOpenFile, NtQueryDirectoryFile and NtClose, the least
// a listing can ask. Each figure is the median of 51 rounds; the listings'
// answers are compared with the looks', so a listing that says less shows.
// Then the other ways one file could be looked at, each timed alone: the
// system's own looks by path (NtQueryFullAttributesFile,
// NtQueryAttributesFile, GetFileAttributesExW, FindFirstFileExW on the
// exact name), the same question on the file's Unix path, two questions
// through a handle kept open (times; size and links), and the folder's
// own look; and what a handle kept open (every sharing allowed) leaves
// another process free to do to the file: write it, rename another file
// over it, delete it and create it anew (the bench starts itself again
// for that process).
// The scratch folder (default: the program's own folder) gets a folder
// look-folders, removed at the end.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_clock.h"
#include "bench_folders.h"
#include "bench_peers.h"
#include "toolbox/files/file_look.h"

namespace {

using OpenCall = LONG(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
using ListCall = LONG(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG, BOOLEAN,
                              PUNICODE_STRING, BOOLEAN);
using CloseCall = LONG(NTAPI*)(HANDLE);
using TranslateCall = BOOLEAN(NTAPI*)(PCWSTR, PUNICODE_STRING, PCWSTR*, void*);

// FILE_FULL_DIR_INFORMATION, which the mingw headers do not declare.
struct FullDirEntry {
  ULONG next;
  ULONG index;
  LARGE_INTEGER created, accessed, written, changed, endOfFile, allocation;
  ULONG attributes;
  ULONG nameBytes;
  ULONG eaSize;
  WCHAR name[1];
};
constexpr ULONG kFullDirectoryInformation = 2;

template <typename Call>
Call Find(const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

u64 Join(const FILETIME& t) { return ((u64)t.dwHighDateTime << 32) | t.dwLowDateTime; }

std::string Capitals(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return s;
}

struct Folder {
  std::string path;                // ends with "\"
  std::vector<std::string> looked;  // the .OBJ and .SUM names, as a drawing spells them
};

Folder MakeFolder(const std::string& parent, int layerFiles) {
  Folder f;
  f.path = parent + "USA" + std::to_string(layerFiles) + "\\";
  CreateDirectoryA(f.path.c_str(), nullptr);
  WriteWholeText(f.path + "NAME.MAP", "map");
  for (int i = 0; i < layerFiles; ++i) {
    const std::string base = "Layer" + std::to_string(i);
    for (const char* ext : {".LYR", ".OBJ", ".SM2", ".SUM"})
      WriteWholeText(f.path + base + ext, std::string((size_t)(64 + 8 * i), 'x'));
    f.looked.push_back(base + ".OBJ");
    f.looked.push_back(base + ".SUM");
  }
  return f;
}

// The answers of one way of looking: by the name in capitals.
using Answers = std::unordered_map<std::string, FileLook>;

void LookOneByOne(const Folder& f, Answers* out) {
  for (const std::string& name : f.looked) {
    FileLook look{};
    if (LookAtFile((f.path + name).c_str(), &look)) (*out)[Capitals(name)] = look;
  }
}

// One listing, each looked-at name matched in it without regard to case.
void ListWin32(const Folder& f, Answers* out) {
  Answers all;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileExA((f.path + "*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    FileLook look{fd.dwFileAttributes, ((u64)fd.nFileSizeHigh << 32) | fd.nFileSizeLow, Join(fd.ftLastWriteTime),
                  Join(fd.ftCreationTime), 0};
    all[Capitals(fd.cFileName)] = look;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  for (const std::string& name : f.looked) {
    auto it = all.find(Capitals(name));
    if (it != all.end()) (*out)[it->first] = it->second;
  }
}

std::vector<char> gBuffer(1 << 20);

void ListNt(const std::wstring& ntFolder, const Folder& f, Answers* out) {
  static const OpenCall open = Find<OpenCall>("NtOpenFile");
  static const ListCall list = Find<ListCall>("NtQueryDirectoryFile");
  static const CloseCall close = Find<CloseCall>("NtClose");
  UNICODE_STRING name;
  name.Buffer = const_cast<PWSTR>(ntFolder.c_str());
  name.Length = (USHORT)(ntFolder.size() * sizeof(wchar_t));
  name.MaximumLength = (USHORT)(name.Length + sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  HANDLE h;
  IO_STATUS_BLOCK io;
  if (open(&h, FILE_LIST_DIRECTORY | SYNCHRONIZE, &attributes, &io, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
           FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT) != 0)
    return;
  Answers all;
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    if (list(h, nullptr, nullptr, nullptr, &io, gBuffer.data(), (ULONG)gBuffer.size(), kFullDirectoryInformation,
             FALSE, nullptr, restart) != 0)
      break;
    for (const char* p = gBuffer.data();;) {
      const FullDirEntry* e = reinterpret_cast<const FullDirEntry*>(p);
      char narrow[MAX_PATH];
      int n = WideCharToMultiByte(CP_ACP, 0, e->name, (int)(e->nameBytes / sizeof(WCHAR)), narrow, MAX_PATH - 1,
                                  nullptr, nullptr);
      narrow[n > 0 ? n : 0] = 0;
      all[Capitals(narrow)] = FileLook{e->attributes, (u64)e->endOfFile.QuadPart, (u64)e->written.QuadPart,
                                       (u64)e->created.QuadPart, (u64)e->changed.QuadPart};
      if (!e->next) break;
      p += e->next;
    }
  }
  close(h);
  for (const std::string& looked : f.looked) {
    auto it = all.find(Capitals(looked));
    if (it != all.end()) (*out)[it->first] = it->second;
  }
}

bool Agree(const Answers& a, const Answers& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, look] : a) {
    auto it = b.find(name);
    if (it == b.end() || it->second.attributes != look.attributes || it->second.size != look.size ||
        it->second.written != look.written || it->second.created != look.created)
      return false;
  }
  return true;
}

std::wstring NtFolderPath(const std::string& path) {
  static const TranslateCall translate = Find<TranslateCall>("RtlDosPathNameToNtPathName_U");
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.substr(0, path.size() - 1).c_str(), -1, wide, MAX_PATH);
  UNICODE_STRING nt;
  if (!translate(wide, &nt, nullptr, nullptr)) return L"";
  return std::wstring(nt.Buffer, nt.Length / sizeof(wchar_t));
}

template <typename Way>
double MedianMicroseconds(Way way, Answers* answers) {
  constexpr int kRounds = 51;
  std::vector<double> runs;
  for (int r = 0; r < kRounds; ++r) {
    answers->clear();
    const double t0 = BenchSeconds();
    way(answers);
    runs.push_back((BenchSeconds() - t0) * 1e6);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

using QueryFileCall = LONG(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
using QueryByPathCall = LONG(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_NETWORK_OPEN_INFORMATION);
using UnixNameCall = char*(CDECL*)(LPCWSTR);

double MedianOf(const std::function<void()>& way) {
  constexpr int kRounds = 2001;
  std::vector<double> runs;
  for (int r = 0; r < kRounds; ++r) {
    const double t0 = BenchSeconds();
    way();
    runs.push_back((BenchSeconds() - t0) * 1e6);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The second process: does one thing to the file and prints whether the
// system let it ("ok" or the error number).
int OtherProcess(const std::string& what, const std::string& path) {
  BOOL ok = FALSE;
  if (what == "write") {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD put = 0;
    ok = h != INVALID_HANDLE_VALUE && WriteFile(h, "y", 1, &put, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  } else if (what == "rename") {
    const std::string made = path + ".NEW";
    WriteWholeText(made, "new");
    ok = MoveFileExA(made.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileA(made.c_str());
  } else if (what == "recreate") {
    // The name must be free once the delete has returned.
    ok = DeleteFileA(path.c_str());
    if (ok) {
      HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ok = h != INVALID_HANDLE_VALUE;
      if (ok) CloseHandle(h);
    }
  }
  std::printf(ok ? "ok\n" : "refused (error %lu)\n", GetLastError());
  return 0;
}

std::string RunOtherProcess(const std::string& what, const std::string& path) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string line = std::string("\"") + self + "\" --other " + what + " \"" + path + "\"";
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return "no pipe";
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  PROCESS_INFORMATION pi = {};
  std::vector<char> command(line.begin(), line.end());
  command.push_back(0);
  BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(writeEnd);
  std::string answer;
  if (started) {
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got) answer.append(buffer, got);
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(readEnd);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return started ? answer : "did not start";
}

void OtherLooks(const Folder& f) {
  const std::string path = f.path + f.looked[1];
  FileLook look;
  const double ours = MedianOf([&] { LookAtFile(path.c_str(), &look); });
  std::printf("\none file (%s):\n", f.looked[1].c_str());
  std::printf("  %-58s %7.2f us\n", "the program's look (its path, 3 system calls under Wine)", ours);
  static const QueryByPathCall byPath = Find<QueryByPathCall>("NtQueryFullAttributesFile");
  using QueryBasicCall = LONG(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_BASIC_INFORMATION);
  static const QueryBasicCall basicByPath = Find<QueryBasicCall>("NtQueryAttributesFile");
  static const TranslateCall translate = Find<TranslateCall>("RtlDosPathNameToNtPathName_U");
  const UnixNameCall unixName =
      reinterpret_cast<UnixNameCall>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                                             "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  // The other exact looks by path, each asked anew (under Wine each a
  // stat, an lstat and a read of the DOS attributes, or a listing).
  UNICODE_STRING ntName;
  if (byPath && basicByPath && translate && translate(wide, &ntName, nullptr, nullptr)) {
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &ntName, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION info;
    FILE_BASIC_INFORMATION basic;
    std::printf("  %-58s %7.2f us\n", "NtQueryFullAttributesFile (3 system calls under Wine)",
                MedianOf([&] { byPath(&attributes, &info); }));
    std::printf("  %-58s %7.2f us\n", "NtQueryAttributesFile, no size (the same 3)",
                MedianOf([&] { basicByPath(&attributes, &basic); }));
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::printf("  %-58s %7.2f us\n", "GetFileAttributesExW (the same 3, and the translation)",
                MedianOf([&] { GetFileAttributesExW(wide, GetFileExInfoStandard, &data); }));
    std::printf("  %-58s %7.2f us\n", "FindFirstFileExW, basic, the exact name (opens the folder)", MedianOf([&] {
                  WIN32_FIND_DATAW found;
                  HANDLE h = FindFirstFileExW(wide, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
                  if (h != INVALID_HANDLE_VALUE) FindClose(h);
                }));
    using FreeCall = VOID(NTAPI*)(PUNICODE_STRING);
    static const FreeCall release = Find<FreeCall>("RtlFreeUnicodeString");
    if (release) release(&ntName);
  }
  if (unixName && byPath) {
    if (char* u = unixName(wide)) {
      std::wstring nt = L"\\??\\unix";
      for (const char* p = u; *p; ++p) nt += (wchar_t)(unsigned char)*p;
      HeapFree(GetProcessHeap(), 0, u);
      UNICODE_STRING name;
      name.Buffer = const_cast<PWSTR>(nt.c_str());
      name.Length = (USHORT)(nt.size() * sizeof(wchar_t));
      name.MaximumLength = (USHORT)(name.Length + sizeof(wchar_t));
      OBJECT_ATTRIBUTES attributes;
      InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
      FILE_NETWORK_OPEN_INFORMATION info;
      const double shortPath = MedianOf([&] { byPath(&attributes, &info); });
      std::printf("  %-58s %7.2f us\n", "the same on its Unix path (no prefix, no drive link)", shortPath);
    }
  }
  const double folder = MedianOf([&] { LookAtFile(f.path.c_str(), &look); });
  std::printf("  %-58s %7.2f us\n", "the folder's own look (its write and change times)", folder);
  static const QueryFileCall byHandle = Find<QueryFileCall>("NtQueryInformationFile");
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE || !byHandle) return;
  char answer[256];
  IO_STATUS_BLOCK io;
  constexpr ULONG kBasic = 4, kStandard = 5;
  const double handle = MedianOf([&] {
    byHandle(h, &io, answer, sizeof answer, kBasic);
    byHandle(h, &io, answer, sizeof answer, kStandard);
  });
  std::printf("  %-58s %7.2f us\n", "through a handle kept open (times; size and links)", handle);
  std::printf("with that handle kept open, another process's\n");
  for (const char* what : {"write", "rename", "recreate"})
    std::printf("  %-10s %s\n", what, RunOtherProcess(what, path).c_str());
  // The delete above takes effect as the handle closes: the file is made
  // again before each step.
  CloseHandle(h);
  std::printf("with no handle kept open:\n");
  for (const char* what : {"write", "rename", "recreate"}) {
    WriteWholeText(path, "xxxx");
    std::printf("  %-10s %s\n", what, RunOtherProcess(what, path).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], "--other") == 0) return OtherProcess(argv[2], argv[3]);
  std::string parent;
  if (argc > 1) {
    parent = argv[1];
  } else {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    parent = self;
    parent.resize(parent.find_last_of('\\'));
  }
  if (parent.back() != '\\') parent += '\\';
  parent += "look-folders\\";
  RemoveBenchTree(parent);
  CreateDirectoryA(parent.c_str(), nullptr);
  std::printf("machine load (1, 5, 15 min): %s\n", MachineLoad().c_str());
  std::printf("%-12s %8s %9s %16s %9s %22s %9s %7s\n", "layer files", "entries", "looks", "one by one", "per look",
              "FindFirstFileEx list", "NtQuery..", "agree");
  Folder first;
  for (int n : {3, 10, 100}) {
    const Folder f = MakeFolder(parent, n);
    const std::wstring nt = NtFolderPath(f.path);
    Answers byOne, byWin32, byNt;
    const double one = MedianMicroseconds([&](Answers* a) { LookOneByOne(f, a); }, &byOne);
    const double win32 = MedianMicroseconds([&](Answers* a) { ListWin32(f, a); }, &byWin32);
    const double ntList = MedianMicroseconds([&](Answers* a) { ListNt(nt, f, a); }, &byNt);
    const size_t entries = f.looked.size() * 2 + 1;
    std::printf("%-12d %8zu %9zu %13.1f us %6.1f us %12.1f us = %4.2fx %6.1f us = %4.2fx %s\n", n, entries,
                f.looked.size(), one, one / (double)f.looked.size(), win32, win32 / one, ntList, ntList / one,
                Agree(byOne, byWin32) && Agree(byOne, byNt) && byOne.size() == f.looked.size() ? "yes" : "NO");
    if (n == 3) first = f;
  }
  OtherLooks(first);
  std::printf("machine load (1, 5, 15 min): %s\n", MachineLoad().c_str());
  std::printf("(median of 51 rounds; a listing's figure includes matching the looked-at names in it; x = listing / "
              "one by one)\n");
  RemoveBenchTree(parent);
  return 0;
}
