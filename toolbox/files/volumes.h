// Volumes: drive letters, the network share table and the drive table that
// recognises CD-ROM drives by their volume labels.
#pragma once
#include "toolbox/files/file_types.h"

// The volume of a path: 0-25 for a drive letter, 26-35 for a network server
// (entered into the share table when new); -1 otherwise or when it is full.
VolumeIndex GetPathVolume(const char* path);
// The root of a volume ("D:" or "\\server"); 0, or -1 for an index out of range.
i32 GetVolumeRoot(VolumeIndex volume, char* root);
// Marks the server of a UNC path as reachable (up to 32 servers); 0 or -1.
// Only paths the user chose in a dialog or that the configuration names may
// be trusted this way; a UNC path read from a file is never reached unless
// its server was trusted.
i32 TrustNetworkPath(const char* path);
// 1 when the file layer may touch the path: any drive path, or a UNC path of
// a trusted server; device and long-path forms ("\\.\", "\\?\") never.
i32 IsReachablePath(const char* path);
// Rebuilds the drive table; returns change bits (1 a drive has a new volume,
// 2 a drive lost or changed its volume), per drive in changes[26] when given.
i32 RescanVolumes(i32* changes);
// 1 when a known CD-ROM drive now reports a different label than recorded.
i32 HasCDChanged();

// What the drive table asks of the system: the drive letters present, a
// drive's type and its volume label (0 when the drive holds no volume).
// Tests install one to make drives appear, change and vanish; null returns
// to the system's own answers.
struct VolumeProbe {
  unsigned long (*logicalDrives)();
  unsigned (*driveType)(const char* root);
  int (*volumeLabel)(const char* root, char* label, unsigned long size);
  // The bytes free to the user on the volume of root; 0 when known. Null
  // asks the system.
  int (*freeBytes)(const char* root, double* bytes);
};
void InstallVolumeProbe(const VolumeProbe* probe);
// Empties the drive table as before the first scan (a probe was installed).
void ForgetDrives();
// Finds a drive by "X:" or by volume label; 1 when found (drive text and
// index filled when asked for), 0 otherwise.
i32 FindVolume(const char* text, char* drive, i16* index, i32 cdromOnly);
// 1 when the volume allows names longer than 254 characters.
i32 HasLongFileNames(VolumeIndex volume);
// While held (holds nest), each volume's answer to HasLongFileNames is asked
// of the system once and kept: a change that makes a map and its layer
// files asks several times, and each answer costs the system a look at its
// mount tables (about a millisecond under Wine). The last release forgets
// the answers, so a volume swapped between two changes is asked again.
void HoldVolumeAnswers();
void ReleaseVolumeAnswers();
// How many times HasLongFileNames asked the system (a counter for tests).
i32 VolumeAnswersAsked();
// Free bytes of the volume holding rootPath (or of the volume index when the
// path is null); 0, or -1 with 0 bytes.
i32 FreeBytesOnVolume(VolumeIndex volume, double* bytes, const char* rootPath);

// The drive table row of drive index 0-25 (read-only view for callers and tests).
struct DriveRecord {
  i16 letter;  // 'A' + index, 0 when not mounted
  i16 index;
  char label[32];
  i32 isCDROM;
  i32 known;
  i32 mounted;
};
const DriveRecord* GetDriveRecord(i16 index);
