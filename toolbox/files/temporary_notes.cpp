#include "toolbox/files/temporary_notes.h"

#include <windows.h>

#include <cstring>

#include "toolbox/files/file_changes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/files/write_faults.h"

namespace {

constexpr char kRecordFile[] = "TEMPS.JNL";

std::string gRecordFolder;
std::vector<std::string> gSweptFolders;
// This run's notes not yet struck: a replacement that was never noted
// does not look at the record.
std::vector<std::string> gNoted;

bool SamePath(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

bool IsBelow(const std::string& folder, const std::string& top) {
  return folder.size() >= top.size() && _strnicmp(folder.c_str(), top.c_str(), top.size()) == 0;
}

std::string ReadRecord(const std::string& path) {
  std::string text;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
  CloseHandle(h);
  return text;
}

// The whole lines only: a record cut short by a crash loses its last note,
// never turns it into another path.
std::vector<std::string> RecordLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    if (end > at) lines.push_back(text.substr(at, end - at));
  return lines;
}

// The record replaced whole through a temporary of the program folder
// (which the start sweeps), or removed when no note is left. Each step
// counts as a change; false when one failed.
bool WriteRecord(const std::string& folder, const std::vector<std::string>& lines) {
  const std::string path = folder + kRecordFile;
  if (lines.empty()) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    if (FileChangeMustFail() || !DeleteFileA(path.c_str())) return false;
    NoteFileChanged(path.c_str());
    return true;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  char temp[MAX_PATH + 1];
  if (FileChangeMustFail() || !GetTempFileNameA(folder.c_str(), "vw", 0, temp)) return false;
  NoteFileChanged(temp);
  HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD put = 0;
  bool written = h != INVALID_HANDLE_VALUE && !FileChangeMustFail() &&
                 WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr) && put == text.size() &&
                 FlushFileBuffers(h);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (written && !FileChangeMustFail() &&
      MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    NoteFileChanged(path.c_str());
    return true;
  }
  // A temporary the disk keeps is the start's to remove, as every other.
  if (!FileChangeMustFail()) DeleteFileA(temp);
  return false;
}

// A record shared by the runs of one program folder: each change reads it
// afresh, so another run's notes stay.
void ChangeRecord(const std::string& tempPath, bool add) {
  if (gRecordFolder.empty()) return;
  const DWORD why = GetLastError();
  std::vector<std::string> lines = RecordLines(ReadRecord(gRecordFolder + kRecordFile));
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!SamePath(line, tempPath)) kept.push_back(line);
  if (add) kept.push_back(tempPath);
  if (add || kept.size() != lines.size()) WriteRecord(gRecordFolder, kept);
  SetLastError(why);
}

}  // namespace

void SetTemporaryRecordFolder(const char* folderPath) {
  gRecordFolder = folderPath ? folderPath : "";
  if (!gRecordFolder.empty()) return;
  gSweptFolders.clear();
  gNoted.clear();
}

void NoteFolderSwept(const char* folderPath) {
  for (const std::string& f : gSweptFolders)
    if (SamePath(f, folderPath)) return;
  gSweptFolders.push_back(folderPath);
}

bool TemporaryNeedsNote(const char* folderPath) {
  if (gRecordFolder.empty() || IsBelow(folderPath, gRecordFolder)) return false;
  for (const std::string& f : gSweptFolders)
    if (SamePath(f, folderPath)) return false;
  return true;
}

void NoteOutsideTemporary(const char* tempPath) {
  ChangeRecord(tempPath, true);
  gNoted.push_back(tempPath);
}

void StrikeOutsideTemporary(const char* tempPath) {
  for (size_t i = 0; i < gNoted.size(); ++i) {
    if (!SamePath(gNoted[i], tempPath)) continue;
    gNoted.erase(gNoted.begin() + (long)i);
    ChangeRecord(tempPath, false);
    return;
  }
}

std::vector<std::string> RemoveNotedTemporaries(const char* folderPath) {
  std::vector<std::string> removed;
  const std::string folder = folderPath;
  const std::string path = folder + kRecordFile;
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return removed;
  std::vector<std::string> kept;
  for (const std::string& line : RecordLines(ReadRecord(path))) {
    // Only a file named as the program names its temporaries: a stale note
    // never reaches a file of the user's.
    const size_t slash = line.rfind('\\');
    const bool full = line.size() > 3 && ((line[1] == ':' && line[2] == '\\') || line.compare(0, 2, "\\\\") == 0);
    if (!full || slash == std::string::npos || !IsOwnTemporaryName(line.c_str() + slash + 1))
      continue;
    const DWORD attributes = GetFileAttributesA(line.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    // One another run is writing now is open, and stays noted.
    HANDLE held = CreateFileA(line.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      kept.push_back(line);
      continue;
    }
    CloseHandle(held);
    if (FileChangeMustFail() || !DeleteFileA(line.c_str())) {
      kept.push_back(line);
      continue;
    }
    NoteFileChanged(line.c_str());
    removed.push_back(line);
  }
  WriteRecord(folder, kept);
  return removed;
}
