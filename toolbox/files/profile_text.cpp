// The .INI file is replaced whole, as every other file the program replaces:
// the system's own profile writer rewrites the file in place, and a disk
// that fills up part way leaves it cut (often empty), every other section
// lost, while the call still passes for done.
#include "toolbox/files/profile_text.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"

namespace {

bool SameWithoutCase(const std::string& a, const char* b) { return _stricmp(a.c_str(), b) == 0; }

std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The file's lines without their ends (a missing file has none).
std::vector<std::string> SplitLines(const char* text, i32 size) {
  std::vector<std::string> lines;
  std::string line;
  for (i32 i = 0; i < size; ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The section's name when the line opens one.
bool SectionOf(const std::string& line, std::string* name) {
  std::string t = Trimmed(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  *name = Trimmed(t.substr(1, close - 1));
  return true;
}

bool KeyOf(const std::string& line, std::string* key) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  *key = Trimmed(line.substr(0, eq));
  return true;
}

// The file the system's profile calls read for the name: a name without a
// folder stands in the Windows folder.
std::string ProfilePath(const char* name) {
  if (std::strpbrk(name, "\\/:")) return name;
  char folder[MAX_PATH];
  UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n == 0 || n >= sizeof folder) return name;
  return std::string(folder) + "\\" + name;
}

}  // namespace

void SetProfileText(std::vector<std::string>* lines, const char* section, const char* key, const char* value) {
  std::vector<std::string>& l = *lines;
  size_t start = l.size(), end = l.size();
  std::string name;
  for (size_t i = 0; i < l.size(); ++i) {
    if (!SectionOf(l[i], &name)) continue;
    if (start < l.size()) {
      end = i;
      break;
    }
    if (SameWithoutCase(name, section)) start = i;
  }
  const std::string entry = std::string(key) + "=" + value;
  if (start == l.size()) {
    // A new section goes at the end, set apart by an empty line.
    if (!l.empty() && !Trimmed(l.back()).empty()) l.push_back("");
    l.push_back(std::string("[") + section + "]");
    l.push_back(entry);
    return;
  }
  std::string found;
  for (size_t i = start + 1; i < end; ++i)
    if (KeyOf(l[i], &found) && SameWithoutCase(found, key)) {
      l[i] = entry;
      return;
    }
  // After the section's last line that is not empty.
  size_t at = end;
  while (at > start + 1 && Trimmed(l[at - 1]).empty()) --at;
  l.insert(l.begin() + (long)at, entry);
}

i32 WriteProfileText(const char* section, const char* key, const char* value, const char* fullPath) {
  if (!section || !key || !value || !fullPath) return -1;
  const std::string where = ProfilePath(fullPath);
  fullPath = where.c_str();
  Handle old = nullptr;
  std::vector<std::string> lines;
  if (ItemExists(0, kNoDirRef, fullPath)) {
    if (ReadFileContents(0, kNoDirRef, fullPath, nullptr, 0, &old) != 0) {
      NoteFileFailure("WriteProfileText()", fullPath, LastNotedFileError(), -1);
      return -1;
    }
    lines = SplitLines(*old, GetHandleSize(old));
    DisposeHandle(old);
  }
  SetProfileText(&lines, section, key, value);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  FileContents file;
  file.name = fullPath;
  file.buffer = text.data();
  file.count = (i32)text.size();
  if (WriteFileContents(file) != 0) {
    NoteFileFailure("WriteProfileText()", fullPath, LastNotedFileError(), -1);
    return -1;
  }
  return 0;
}
