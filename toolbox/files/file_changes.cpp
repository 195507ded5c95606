#include "toolbox/files/file_changes.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

u32 gClock = 0;
u32 gAllChanged = 0;
// Stamps by normalised path; the nodes stay where they are, so an open
// file can keep a pointer to its own stamp.
std::unordered_map<std::string, u32>& Stamps() {
  static std::unordered_map<std::string, u32> stamps;
  return stamps;
}
const int kMaxTracked = 1025;
u32* gOpenStamp[kMaxTracked];

// Names compare without case, and a CD-ROM's ";1" names the same file.
// Every drawing asks about each of its files several times, so the name is
// normalised into one kept string (the program asks from one thread) rather
// than a new one per question.
const std::string& Normalised(const char* path) {
  static std::string s;
  s.assign(path ? path : "");
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, ";1") == 0) s.resize(s.size() - 2);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
    if (c == '/') c = '\\';
  }
  return s;
}

}  // namespace

void NoteFileChanged(const char* fullPath) { Stamps()[Normalised(fullPath)] = ++gClock; }

void NoteFileRefChanged(FileRef ref) {
  if (ref > 0 && ref < kMaxTracked && gOpenStamp[ref]) {
    *gOpenStamp[ref] = ++gClock;
  } else {
    // A file opened some other way: nothing tells which it is.
    NoteFilesChanged();
  }
}

void NoteFilesChanged() { gAllChanged = ++gClock; }

u32 FileChangeClock() { return gClock; }

u32 FileLastChanged(const char* fullPath) {
  auto it = Stamps().find(Normalised(fullPath));
  u32 own = it == Stamps().end() ? 0 : it->second;
  return own > gAllChanged ? own : gAllChanged;
}

bool FileChangedSince(const char* fullPath, u32 clock) { return gClock > clock && FileLastChanged(fullPath) > clock; }

void TrackOpenFile(FileRef ref, const char* fullPath) {
  if (ref > 0 && ref < kMaxTracked) gOpenStamp[ref] = &Stamps()[Normalised(fullPath)];
}

void UntrackOpenFile(FileRef ref) {
  if (ref > 0 && ref < kMaxTracked) gOpenStamp[ref] = nullptr;
}
