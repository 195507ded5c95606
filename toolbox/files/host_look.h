// Under Wine on a Linux host, the host's own answer for a file's size and
// times: one system call on the file's host path, where the system's own
// look is three (a stat, an lstat and a read of the file's DOS attributes).
// It answers the size and times the system's look would, not the DOS
// attributes, so a caller trusts it only to say a file is unchanged since
// a look of the system's own that it agreed with.
#pragma once
#include <string>

#include "toolbox/memory/status.h"

struct HostLook {
  u64 size;
  u64 written, changed;  // 100 ns units since 1601, as the system's look gives them
  u64 device, inode;     // a file put in the path's place is another inode
  bool regular;          // a plain file, not a folder or a device
};

// The host path of a full path whose system form is ntPath ("\??\C:\..."),
// only when asking the host at that path reaches the file the system's own
// look reaches: the program runs under Wine on Linux and the host path
// ends in the path's own text, letter for letter (the system matches
// another case than the disk's by a search of the folder, which a look at
// a fixed host path would not repeat). False otherwise.
bool HostPathOf(const wchar_t* fullPath, const std::wstring& ntPath, std::string* hostPath);
// The host's answer for the file at a host path now; false when there is
// none or it cannot be looked at.
bool LookOnHost(const std::string& hostPath, HostLook* look);
