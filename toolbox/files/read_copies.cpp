// Every drawing and every search opens the layer files it reads and closes
// them at its end, so that no file stays open between the user's steps.
// Under Wine each open and close is a round trip to the system's server,
// which on a busy machine costs more than reading the file: a drawing of
// many layer files spent more in opening them than in drawing. A file read
// in a read-only stretch is therefore read whole once, its handle closed at
// once, and the next read-only open of the same unchanged file is served
// from that copy, asking the system only for the file's size and times.
#include "toolbox/files/read_copies.h"

#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "toolbox/files/file_access.h"
#include "toolbox/files/file_changes.h"
#include "toolbox/files/file_look.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"

namespace {

// Larger files are read through their window as before; all copies
// together stay under the second limit.
constexpr u64 kLargestCopy = 8u << 20;
constexpr u64 kAllCopies = 48u << 20;
// A file written less than this before it was read may be written again
// within the same tick of a coarse clock (two seconds on FAT) without its
// time changing: it is not copied.
constexpr u64 kSettled = 3ull * 10000000ull;

struct LookAhead {
  FileLook look;
  u32 clock;  // the program's file-change clock when it was taken
};

struct ReadCopy {
  std::shared_ptr<const std::string> bytes;
  FileLook look;
  u32 clock;  // the program's file-change clock when it was read
};

// The room of copies forgotten, kept for the copies read next. Wine gives
// a large block a mapping of its own and may hand back the pages of
// smaller ones when they are freed: each copy read anew (a file another
// program changed) then faulted its pages in afresh, which in a virtual
// machine cost more than reading the file. The room is taken
// by a copy of at most its size and at least half of it (made with an
// eighth to spare), and given back to the heap when memory is short.
constexpr size_t kSmallestKeptRoom = 64u << 10;
constexpr u64 kAllSpareRoom = kLargestCopy;

struct SpareRoom {
  std::vector<std::string*> blocks;
  u64 bytes = 0;
  u32 fresh = 0;  // copies of kept size whose room was not found spare
};

// Never destroyed: a copy still held at the end gives its room back here.
SpareRoom& Spares() {
  static SpareRoom* spares = new SpareRoom;
  return *spares;
}

void GiveBackRoom(std::string* bytes) {
  SpareRoom& spares = Spares();
  const size_t room = bytes->capacity();
  if (room < kSmallestKeptRoom || spares.bytes + room > kAllSpareRoom) {
    delete bytes;
    return;
  }
  spares.blocks.push_back(bytes);
  spares.bytes += room;
}

// A copy's bytes of the given size, their contents not yet the file's.
std::shared_ptr<std::string> NewCopyBytes(size_t size) {
  SpareRoom& spares = Spares();
  std::string* bytes = nullptr;
  size_t best = 0;
  for (size_t i = 0; i < spares.blocks.size(); ++i) {
    const size_t room = spares.blocks[i]->capacity();
    if (room >= size && room / 2 <= size && (!bytes || room < spares.blocks[best]->capacity())) {
      bytes = spares.blocks[i];
      best = i;
    }
  }
  if (bytes) {
    spares.blocks.erase(spares.blocks.begin() + (std::ptrdiff_t)best);
    spares.bytes -= bytes->capacity();
  } else {
    bytes = new std::string;
    if (size >= kSmallestKeptRoom) {
      ++spares.fresh;
      // A file another program changed has often grown by an object or two.
      bytes->reserve(size + size / 8);
    }
  }
  // Within its room the string is not moved; only growth is zeroed.
  bytes->resize(size);
  return std::shared_ptr<std::string>(bytes, GiveBackRoom);
}

std::unordered_map<std::string, ReadCopy>& Copies() {
  static std::unordered_map<std::string, ReadCopy> copies;
  return copies;
}
u64 gCopiedBytes = 0;

// Looks taken ahead, by the full path in capitals: a name of the same file
// in another case finds its look. A drawing takes one for each layer file
// and forgets them all at each close, so entries are kept and a look
// stands only while its round is the current one: forgetting all is one
// step, and no entry is made or freed for each file.
struct LookAheadEntry {
  LookAhead ahead;
  u32 round = 0;  // 0: stands in no round
};
std::unordered_map<std::string, LookAheadEntry>& LooksAhead() {
  static std::unordered_map<std::string, LookAheadEntry> looks;
  return looks;
}
u32 gLookRound = 1;
size_t gStandingLooks = 0;
// A program reaches a few hundred files at most: a fuller table is simply
// started again.
constexpr size_t kKeptLookEntries = 4096;

bool Stands(const LookAheadEntry& e) { return e.round == gLookRound; }

void Drop(LookAheadEntry* e) {
  if (!Stands(*e)) return;
  e->round = 0;
  --gStandingLooks;
}

void ForgetEveryLookAhead() {
  LooksAhead().clear();
  gStandingLooks = 0;
}

// The keys are made in one kept string (the program asks from one thread):
// a drawing asks about each of its files several times.
const std::string& LookKey(const char* path) {
  static std::string key;
  key.assign(path);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return key;
}

const std::string& CopyKey(const char* path) {
  static std::string key;
  key.assign(path);
  return key;
}

u64 Join(const FILETIME& t) { return ((u64)t.dwHighDateTime << 32) | t.dwLowDateTime; }

bool LookAt(const char* path, FileLook* look) {
  return LookAtFile(path, look) && !(look->attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The look taken ahead for this open when it still stands (each is used
// once), else the system's.
bool LookAtForOpen(const char* path, FileLook* look) {
  auto& looks = LooksAhead();
  if (gStandingLooks > 0) {
    auto it = looks.find(LookKey(path));
    if (it != looks.end() && Stands(it->second)) {
      const LookAhead ahead = it->second.ahead;
      Drop(&it->second);
      if (!FileChangedSince(path, ahead.clock)) {
        *look = ahead.look;
        return true;
      }
    }
  }
  return LookAt(path, look);
}

bool SameLook(const FileLook& a, const FileLook& b) {
  return a.size == b.size && a.written == b.written && a.created == b.created && a.changed == b.changed;
}

void Forget(std::unordered_map<std::string, ReadCopy>::iterator it) {
  gCopiedBytes -= it->second.bytes->size();
  Copies().erase(it);
}

void Keep(const std::string& path, std::shared_ptr<const std::string> bytes, const FileLook& look, u32 clock) {
  if (bytes->size() > kAllCopies) return;
  if (gCopiedBytes + bytes->size() > kAllCopies) DropReadCopies();
  gCopiedBytes += bytes->size();
  Copies()[path] = ReadCopy{std::move(bytes), look, clock};
}

// Copies are kept of files on the machine's own disks only: a CD would be
// read whole where a drawing needs a window of it, and a network share's
// clock need not keep step with this machine's. Asking the system for a
// drive's kind costs more than opening a file, so each letter is asked once.
bool OnLocalDisk(const char* path) {
  static UINT kinds[26];  // 0: not asked yet (DRIVE_UNKNOWN is never kept)
  char letter = path[0] >= 'a' && path[0] <= 'z' ? (char)(path[0] - 32) : path[0];
  if (letter < 'A' || letter > 'Z' || path[1] != ':') return false;
  UINT& kind = kinds[letter - 'A'];
  if (kind == 0) {
    char root[4] = {letter, ':', '\\', 0};
    kind = GetDriveTypeA(root);
    if (kind == DRIVE_UNKNOWN) {
      kind = 0;
      return false;
    }
  }
  return kind == DRIVE_FIXED || kind == DRIVE_RAMDISK;
}

bool Settled(const FileLook& look) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return Join(now) >= look.written + kSettled;
}

}  // namespace

i32 OpenReadCopy(VolumeIndex volume, DirRef folder, const char* name, FileRef* ref) {
  *ref = 0;
  char path[MAX_PATH + 1];
  FileLook before;
  if (!ResolveFullPath(volume, folder, name, path) || !IsReachablePath(path) || !LookAtForOpen(path, &before))
    return hopendf(volume, folder, name, kOpenReadOnly, ref);
  auto it = Copies().find(CopyKey(path));
  if (it != Copies().end()) {
    if (SameLook(it->second.look, before) && !FileChangedSince(path, it->second.clock))
      return OpenMemoryCopy(path, it->second.bytes, before.written, before.changed, ref);
    Forget(it);
  }
  // A file written just now (the program's own edit, a partner's import)
  // may be written again at once: it is read through its window as before,
  // not whole at every drawing until it settles.
  if (before.size > kLargestCopy || !OnLocalDisk(path) || !Settled(before))
    return hopendf(volume, folder, name, kOpenReadOnly, ref);
  const u32 clock = FileChangeClock();
  FileRef real = 0;
  i32 status = hopendf(volume, folder, name, kOpenReadOnly, &real);
  if (status != 0) return status;
  std::shared_ptr<std::string> bytes = NewCopyBytes((size_t)before.size);
  i32 n = (i32)before.size;
  bool whole = n == 0 || (FSRead(real, &n, &(*bytes)[0]) == 0 && n == (i32)before.size);
  FileLook after;
  // A file that changed while it was read is read through its handle.
  if (!whole || !LookAt(path, &after) || !SameLook(before, after)) {
    if (SetFPos(real, kFPosFromStart, 0) != 0) {
      FSClose(real);
      return hopendf(volume, folder, name, kOpenReadOnly, ref);
    }
    *ref = real;
    return 0;
  }
  FSClose(real);
  Keep(path, bytes, before, clock);
  return OpenMemoryCopy(path, std::move(bytes), before.written, before.changed, ref);
}

bool LookAheadAtFile(const char* fullPath, u64* size, u64* written, u64* changed) {
  LookAhead ahead;
  ahead.clock = FileChangeClock();
  if (!LookAt(fullPath, &ahead.look)) return false;
  if (LooksAhead().size() >= kKeptLookEntries) ForgetEveryLookAhead();
  LookAheadEntry& entry = LooksAhead()[LookKey(fullPath)];
  if (!Stands(entry)) ++gStandingLooks;
  entry.ahead = ahead;
  entry.round = gLookRound;
  *size = ahead.look.size;
  *written = ahead.look.written;
  *changed = ahead.look.changed;
  return true;
}

void ForgetLookAhead(const char* fullPath) {
  if (gStandingLooks == 0) return;
  auto it = LooksAhead().find(LookKey(fullPath));
  if (it != LooksAhead().end()) Drop(&it->second);
}

void ForgetLooksAhead() {
  gStandingLooks = 0;
  if (++gLookRound == 0) {
    ForgetEveryLookAhead();
    gLookRound = 1;
  }
}

void DropReadCopies() {
  ForgetEveryLookAhead();
  Copies().clear();
  gCopiedBytes = 0;
}

void GiveBackCopyRoom() {
  SpareRoom& spares = Spares();
  for (std::string* bytes : spares.blocks) delete bytes;
  spares.blocks.clear();
  spares.bytes = 0;
}

u32 CountFreshCopyRoom() { return Spares().fresh; }
