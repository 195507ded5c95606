// The peers of the benchmarks: Debian programs run from a Windows program
// under Wine through /bin/sh, timed by the shell itself so Wine's process
// start does not count, and the machine's load. Paths handed to them are
// Unix paths (UnixPathOf).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The Unix path of a Windows path, or "" outside Wine.
inline std::string UnixPathOf(const std::string& path) {
  typedef char*(CDECL * UnixNameProc)(LPCWSTR);
  static UnixNameProc proc =
      (UnixNameProc)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  if (!proc) return "";
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return "";
  char* unix = proc(wide);
  if (!unix) return "";
  std::string out = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return out;
}

// The first line of a small file, "" when it cannot be read.
inline std::string FirstLineOf(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  char text[256];
  DWORD done = 0;
  ReadFile(h, text, sizeof text - 1, &done, nullptr);
  CloseHandle(h);
  text[done] = 0;
  std::string line = text;
  size_t end = line.find_first_of("\r\n");
  return end == std::string::npos ? line : line.substr(0, end);
}

// The load averages of the machine, as /proc/loadavg gives them.
inline std::string MachineLoad() {
  std::string line = FirstLineOf("Z:\\proc\\loadavg");
  if (line.empty()) return "unknown";
  size_t third = line.find(' ');
  for (int k = 0; k < 2 && third != std::string::npos; ++k) third = line.find(' ', third + 1);
  return third == std::string::npos ? line : line.substr(0, third);
}

// Runs the shell command in the Unix folder and returns its wall-clock
// seconds, or -1 when it failed or the shell could not start. The folder is
// the Windows name of the same folder, where the timing file is written.
// Wine cannot wait for a Unix process, so the shell renames its finished
// timing file into place and this waits for that name to appear.
inline double TimeShellCommand(const std::string& unixFolder, const std::string& folder, const std::string& command) {
  std::string timing = folder + "peer_time.txt";
  DeleteFileA(timing.c_str());
  // Wine hands the shell a PATH of Windows folders.
  std::string script = "PATH=/usr/local/bin:/usr/bin:/bin; cd '" + unixFolder + "' || exit; s=$(date +%s%N); (" +
                       command +
                       ") >/dev/null 2>&1; r=$?; e=$(date +%s%N); if [ $r = 0 ]; then echo $((e - s)); else echo "
                       "failed; fi > peer_time.tmp; mv peer_time.tmp peer_time.txt";
  std::string line = "/bin/sh -c \"" + script + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (DWORD waited = 0; GetFileAttributesA(timing.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 5) {
    if (waited > 3600 * 1000) return -1;
    Sleep(5);
  }
  std::string ns = FirstLineOf(timing);
  if (ns.empty() || ns == "failed") return -1;
  return atof(ns.c_str()) / 1e9;
}

// 1 when the Unix program is on the PATH of /bin/sh.
inline bool HavePeerProgram(const std::string& unixFolder, const std::string& folder, const char* program) {
  return TimeShellCommand(unixFolder, folder, std::string("command -v ") + program) >= 0;
}
