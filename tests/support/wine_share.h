// A folder that the program reaches as a network share, \\server\share\:
// Wine takes a UNC path to the folder dosdevices\unc\server\share of its
// prefix, so a test can put a server's files there without a network.
#pragma once
#include <windows.h>

#include <string>

// The share's UNC path with its trailing backslash, the folder made; empty
// when the test does not run under a Wine prefix it can name.
inline std::string MakeWineShare(const std::string& server, const std::string& share) {
  char prefix[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
  if (n == 0 || n >= sizeof prefix || prefix[0] != '/') return "";
  std::string folder = std::string("Z:") + prefix;
  for (char& c : folder)
    if (c == '/') c = '\\';
  for (const std::string& part : {std::string("dosdevices"), std::string("unc"), server, share}) {
    folder += "\\" + part;
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return "";
  return "\\\\" + server + "\\" + share + "\\";
}
