// Drive letters, network servers and the drive table. System error boxes for
// empty drives are suppressed while volume information is read.
#include "toolbox/files/volumes.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "toolbox/text/collation.h"
#include "toolbox/files/paths.h"

namespace {

// An empty root marks a free slot. Slots are filled and never emptied here, so a volume index once
// given out keeps naming the same server.
struct NetworkShare {
  char root[64];
};
NetworkShare gShares[kNetworkShareCount];

// Servers the user or the configuration named. Kept apart from the share
// table, so that servers named by file contents cannot crowd them out.
const int kTrustedServerCount = 32;
char gTrustedServers[kTrustedServerCount][64];

int FindTrusted(const char* root) {
  for (int i = 0; i < kTrustedServerCount; i++)
    if (gTrustedServers[i][0] && CompareCollated(gTrustedServers[i], root, -1, 0) == 0) return i;
  return -1;
}

DriveRecord gDrives[26];
// True until a scan has finished. Only that first scan asks for drive types; later ones carry
// isCDROM over.
bool gFirstScan = true;

// The answers HasLongFileNames keeps while a hold lasts: -1 not asked yet.
constexpr int kAnswerSlots = kFirstNetworkVolume + kNetworkShareCount;
int gAnswerHolds = 0;
// Explicitly signed, since plain char may be unsigned and could then not hold the -1. Read only
// during a hold, whose start fills it with -1.
signed char gLongNames[kAnswerSlots];
i32 gAnswersAsked = 0;

bool IsNetworkPath(const char* path) { return path && path[0] == '\\' && path[1] == '\\'; }

int FindShare(const char* root) {
  for (int i = 0; i < kNetworkShareCount; i++)
    if (gShares[i].root[0] && CompareCollated(gShares[i].root, root, -1, 0) == 0) return i;
  return -1;
}

// Finds the server's slot or claims the first free one, so one server keeps one index. Gives -1
// when the table is full or the root is outside 3 to 63 characters: two backslashes alone name no
// server, and 63 is what a slot holds beside its terminator.
int EnterShare(const char* path) {
  char root[512];
  GetPathRoot(root, path);
  if (strlen(root) > 63 || strlen(root) < 3) return -1;
  int slot = FindShare(root);
  if (slot >= 0) return slot;
  for (int i = 0; i < kNetworkShareCount; i++) {
    if (!gShares[i].root[0]) {
      strcpy(gShares[i].root, root);
      return i;
    }
  }
  return -1;
}

const VolumeProbe* gProbe = nullptr;

DWORD LogicalDrives() { return gProbe && gProbe->logicalDrives ? gProbe->logicalDrives() : GetLogicalDrives(); }

UINT DriveType(const char* root) {
  return gProbe && gProbe->driveType ? gProbe->driveType(root) : GetDriveTypeA(root);
}

// Asks for the volume information without the system's "no disk" box.
bool QueryVolume(const char* root, char* label, DWORD labelSize, DWORD* maxComponent) {
  // A probe tells no name length, so 255 stands in and HasLongFileNames answers 1 for each volume
  // it reports as present.
  if (gProbe && gProbe->volumeLabel) {
    if (maxComponent) *maxComponent = 255;
    return gProbe->volumeLabel(root, label, labelSize) != 0;
  }
  // The error mode belongs to the whole process, so the old one is put back right after the call.
  UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD serial = 0, flags = 0, component = 0;
  BOOL ok = GetVolumeInformationA(root, label, labelSize, &serial, &component, &flags, nullptr, 0);
  SetErrorMode(old);
  if (maxComponent) *maxComponent = component;
  return ok != 0;
}

}  // namespace

// Expects a full path: the first letter alone decides, so "maps" would give 12, the index of M. A
// UNC path may claim a share slot as a side effect.
VolumeIndex GetPathVolume(const char* path) {
  if (!path) return kNoVolume;
  if (isalpha((unsigned char)path[0])) return (VolumeIndex)(toupper((unsigned char)path[0]) - 'A');
  if (IsNetworkPath(path)) {
    int slot = EnterShare(path);
    return slot < 0 ? kNoVolume : (VolumeIndex)(kFirstNetworkVolume + slot);
  }
  return kNoVolume;
}

// root needs room for 64 bytes. A network slot not yet claimed gives 0 with an empty root, which
// is why callers here also test root[0].
i32 GetVolumeRoot(VolumeIndex volume, char* root) {
  root[0] = 0;
  if (volume >= 0 && volume < 26) {
    root[0] = (char)('A' + volume);
    root[1] = ':';
    root[2] = 0;
    return 0;
  }
  if (volume >= kFirstNetworkVolume && volume < kFirstNetworkVolume + kNetworkShareCount) {
    strcpy(root, gShares[volume - kFirstNetworkVolume].root);
    return 0;
  }
  return -1;
}

i32 TrustNetworkPath(const char* path) {
  if (!IsNetworkPath(path) || path[2] == '.' || path[2] == '?') return -1;
  char root[512];
  GetPathRoot(root, path);
  if (strlen(root) < 3 || strlen(root) > 63) return -1;
  // A server already trusted succeeds without taking a second slot, even when the table is full.
  if (FindTrusted(root) >= 0) return 0;
  for (int i = 0; i < kTrustedServerCount; i++) {
    if (!gTrustedServers[i][0]) {
      strcpy(gTrustedServers[i], root);
      return 0;
    }
  }
  return -1;
}

i32 IsReachablePath(const char* path) {
  if (!path) return 0;
  if (!IsNetworkPath(path)) return 1;
  if (path[2] == '.' || path[2] == '?') return 0;
  char root[512];
  GetPathRoot(root, path);
  // Only the trusted table counts; a server that GetPathVolume merely entered among the shares
  // stays out of reach.
  return FindTrusted(root) >= 0 ? 1 : 0;
}

i32 RescanVolumes(i32* changes) {
  // A drive the scan finds changed may hold another volume.
  memset(gLongNames, -1, sizeof gLongNames);
  if (changes) memset(changes, 0, 26 * sizeof(i32));
  DriveRecord before[26];
  // The old rows are needed below to tell what changed, as the table is rebuilt in place.
  memcpy(before, gDrives, sizeof before);
  for (int i = 0; i < 26; i++) {
    gDrives[i].letter = 0;
    gDrives[i].index = 0;
    gDrives[i].label[0] = 0;
    gDrives[i].mounted = 0;
    if (gFirstScan) gDrives[i].isCDROM = gDrives[i].known = 0;
  }
  DWORD mask = LogicalDrives();
  // Starts at C: the floppy letters A and B are not queried, so their rows stay empty.
  for (int i = 2; i < 26; i++) {
    if (!(mask & (1u << i))) continue;
    char root[4] = {(char)('A' + i), ':', '\\', 0};
    if (gFirstScan && DriveType(root) == DRIVE_CDROM) {
      gDrives[i].isCDROM = 1;
      gDrives[i].known = 1;
    }
    char label[MAX_PATH + 1] = {};
    if (QueryVolume(root, label, sizeof label, nullptr)) {
      gDrives[i].letter = (i16)('A' + i);
      gDrives[i].index = (i16)i;
      // Keeps at most 30 characters; HasCDChanged must cut its fresh label to the same length.
      snprintf(gDrives[i].label, 31, "%s", label);
      gDrives[i].known = 1;
      gDrives[i].mounted = 1;
    }
  }
  i32 result = 0;
  for (int i = 0; i < 26; i++) {
    const DriveRecord& o = before[i];
    const DriveRecord& n = gDrives[i];
    if (o.letter == n.letter && strcmp(o.label, n.label) == 0 && o.isCDROM == n.isCDROM && o.mounted == n.mounted)
      continue;
    // A disc put in gives 1, one taken out 2, one swapped for another label 3. An empty CD-ROM
    // drive met by the first scan differs only in isCDROM and gives 0.
    i32 bits = 0;
    if (o.label[0] || o.mounted) bits |= 2;
    if (n.label[0] || n.mounted) bits |= 1;
    result |= bits;
    if (changes) changes[i] = bits;
  }
  gFirstScan = false;
  return result;
}

// Only the pointer is kept, so the probe must outlive its use. Each function left null falls back
// to the system.
void InstallVolumeProbe(const VolumeProbe* probe) { gProbe = probe; }

// Resetting gFirstScan makes the next RescanVolumes ask for drive types again; otherwise the
// CD-ROM flags of the former source would stay.
void ForgetDrives() {
  memset(gDrives, 0, sizeof gDrives);
  gFirstScan = true;
}

// Compares without updating the table, so a change is reported again until RescanVolumes records
// it. A drive that had no label at the last scan is passed over; one that no longer answers counts
// as changed.
i32 HasCDChanged() {
  for (int i = 0; i < 26; i++) {
    const DriveRecord& d = gDrives[i];
    if (!d.isCDROM || !d.known || !d.label[0]) continue;
    char root[4] = {(char)('A' + i), ':', '\\', 0};
    char label[MAX_PATH + 1] = {};
    if (!QueryVolume(root, label, sizeof label, nullptr)) return 1;
    char cut[32];
    snprintf(cut, 31, "%s", label);
    if (strcmp(cut, d.label) != 0) return 1;
  }
  return 0;
}

i32 FindVolume(const char* text, char* drive, i16* index, i32 cdromOnly) {
  if (!text) return 0;
  // Only exactly "X:" is taken as a drive, and it is checked with the system, so this works before
  // any scan. Other text, "D:\" included, is looked up as a label.
  if (isalpha((unsigned char)text[0]) && text[1] == ':' && text[2] == 0) {
    int i = toupper((unsigned char)text[0]) - 'A';
    if (!(LogicalDrives() & (1u << i))) return 0;
    if (cdromOnly) {
      char root[4] = {(char)('A' + i), ':', '\\', 0};
      if (DriveType(root) != DRIVE_CDROM) return 0;
    }
    if (drive) strcpy(drive, text);
    if (index) *index = (i16)i;
    return 1;
  }
  // Labels come from the last RescanVolumes; when two drives carry the same one, the lower letter
  // wins.
  for (int i = 0; i < 26; i++) {
    const DriveRecord& d = gDrives[i];
    if (!d.label[0] || (cdromOnly && !d.isCDROM)) continue;
    if (CompareCollated(d.label, text, -1, 0) != 0) continue;
    if (drive) {
      drive[0] = (char)('A' + i);
      drive[1] = ':';
      drive[2] = 0;
    }
    if (index) *index = (i16)i;
    return 1;
  }
  return 0;
}

namespace {

i32 AskLongFileNames(VolumeIndex volume) {
  ++gAnswersAsked;
  char root[80];
  if (GetVolumeRoot(volume, root) != 0 || !root[0]) return 0;
  // Keeps the query below from contacting a server nobody trusted; the answer is then 0, as for a
  // failed query.
  if (!IsReachablePath(root)) return 0;
  strcat(root, "\\");
  DWORD component = 0;
  char label[MAX_PATH + 1];
  if (!QueryVolume(root, label, sizeof label, &component)) return 0;
  // A component limit of 255 gives 1, one of 12 gives 0.
  return component > 254 ? 1 : 0;
}

}  // namespace

i32 HasLongFileNames(VolumeIndex volume) {
  const bool kept = gAnswerHolds > 0 && volume >= 0 && volume < kAnswerSlots;
  // A kept 0 counts as an answer too, so a volume that failed once is not asked again during the
  // hold.
  if (kept && gLongNames[volume] >= 0) return gLongNames[volume];
  const i32 answer = AskLongFileNames(volume);
  if (kept) gLongNames[volume] = (signed char)answer;
  return answer;
}

void HoldVolumeAnswers() {
  // Only the outermost hold clears the answers; a nested one goes on using them.
  if (gAnswerHolds++ == 0) memset(gLongNames, -1, sizeof gLongNames);
}

void ReleaseVolumeAnswers() {
  // A release without a hold does nothing, so the count cannot fall below zero.
  if (gAnswerHolds > 0 && --gAnswerHolds == 0) memset(gLongNames, -1, sizeof gLongNames);
}

i32 VolumeAnswersAsked() { return gAnswersAsked; }

i32 FreeBytesOnVolume(VolumeIndex volume, double* bytes, const char* rootPath) {
  *bytes = 0;
  char root[520];
  if (rootPath && IsNetworkPath(rootPath)) {
    // A share's root is \\server\share\: the first three characters would
    // name no volume at all.
    const char* p = strchr(rootPath + 2, '\\');
    // A server without a share has no free space to ask for. "\\srv\maps\a" is cut to
    // "\\srv\maps\" below.
    if (!p) return -1;
    const char* q = strchr(p + 1, '\\');
    size_t len = q ? (size_t)(q - rootPath) : strlen(rootPath);
    if (len + 2 > sizeof root) return -1;
    memcpy(root, rootPath, len);
    root[len] = '\\';
    root[len + 1] = 0;
  } else if (rootPath && rootPath[0]) {
    // The size of 4 keeps three characters: "D:\Maps\a" becomes "D:\", and a bare "D:" gets its
    // backslash on the next line.
    snprintf(root, 4, "%s", rootPath);
    if (strlen(root) == 2 && root[1] == ':') strcat(root, "\\");
  } else {
    if (GetVolumeRoot(volume, root) != 0 || !root[0]) return -1;
    strcat(root, "\\");
  }
  if (!IsReachablePath(root)) return -1;
  if (gProbe && gProbe->freeBytes) return gProbe->freeBytes(root, bytes) == 0 ? 0 : -1;
  ULARGE_INTEGER avail, total, free;
  UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // avail is what this user may still write, which a disk quota can make smaller than the volume's
  // free total.
  BOOL ok = GetDiskFreeSpaceExA(root, &avail, &total, &free);
  SetErrorMode(old);
  if (!ok) return -1;
  *bytes = (double)avail.QuadPart;
  return 0;
}

// Points into the live table, so the row changes under the caller at the next RescanVolumes or
// ForgetDrives.
const DriveRecord* GetDriveRecord(i16 index) { return index >= 0 && index < 26 ? &gDrives[index] : nullptr; }
