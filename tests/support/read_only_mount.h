// A folder of the test made read-only as a volume mounted for reading only
// is: the host folder bound onto itself and remounted read-only, so the
// system refuses every change in it as it does on a CD or a share the user
// may only read (Wine under its own rules: a name for a temporary is given
// without the file, a delete passes for done and leaves the file). Needs
// the host's shell and the right to mount; a test without them skips.
#pragma once
#include <windows.h>

#include <string>

class ReadOnlyMount {
 public:
  ReadOnlyMount() = default;
  ~ReadOnlyMount() { Unmount(); }
  ReadOnlyMount(const ReadOnlyMount&) = delete;
  ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

  // Makes the folder (a Windows path) read-only; false, with why(), when
  // the host does not let the test mount.
  bool Mount(const std::string& folder) {
    Unmount();
    unixPath_ = UnixPath(folder);
    if (unixPath_.empty()) return Fail("the folder has no host path");
    // Wine neither waits for a host program nor gives its exit code: the
    // folder itself tells when the mount is in place.
    Shell("mount --bind '" + unixPath_ + "' '" + unixPath_ + "' && mount -o remount,bind,ro '" + unixPath_ + "' '" +
          unixPath_ + "'");
    mounted_ = true;
    probe_ = folder + "ro_probe.tmp";
    if (!WaitUntilWritable(false)) {
      Unmount();
      return Fail("the host did not mount " + unixPath_ + " read-only");
    }
    return true;
  }
  void Unmount() {
    if (!mounted_) return;
    Shell("umount -l '" + unixPath_ + "'");
    WaitUntilWritable(true);
    mounted_ = false;
  }
  const std::string& why() const { return why_; }

 private:
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }
  // Whether a new file can be made in the folder, asked until it is as
  // wanted or thirty seconds have gone: on a loaded machine the host's
  // shell that Wine starts for the mount may take more than ten.
  bool WaitUntilWritable(bool wanted) {
    for (int i = 0; i < 600; ++i) {
      // A probe made just before the mount took hold cannot be deleted
      // under it: it goes once the folder is writable again, and is not
      // left as a file of the writer's.
      DeleteFileA(probe_.c_str());
      HANDLE h = CreateFileA(probe_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      bool writable = h != INVALID_HANDLE_VALUE;
      if (writable) {
        CloseHandle(h);
        DeleteFileA(probe_.c_str());
      }
      if (writable == wanted) return true;
      Sleep(50);
    }
    return false;
  }
  static std::string UnixPath(const std::string& folder) {
    typedef char*(__cdecl * ToUnix)(LPCWSTR);
    ToUnix toUnix = (ToUnix)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (!toUnix) return "";
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, wide, MAX_PATH)) return "";
    char* unix = toUnix(wide);
    if (!unix) return "";
    std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.find('\'') == std::string::npos ? out : "";
  }
  // Runs the command in the host's shell (Wine does not wait for it).
  static void Shell(const std::string& command) {
    std::string line = "Z:\\bin\\sh -c \"" + command + " >/dev/null 2>&1\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
      return;
    // For a host program Wine hands back no process and a thread value
    // that is no handle of ours: closing it would close whatever handle
    // holds that number (the window station's, and the clipboard with it).
    if (!pi.hProcess) return;
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
  }

  std::string unixPath_;
  std::string probe_;
  std::string why_;
  bool mounted_ = false;
};
