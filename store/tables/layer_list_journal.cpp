/*
 * Records the layer file renames and deletions about to be made, and at the next start settles
 * whatever was left undone. Of the layer table only a check value is stored, so the list on disk
 * can be recognised but not rebuilt; the group table is stored whole and can be written out again.
 * FinishLayerListJournal parses the record, compares the check with the list on disk and from that
 * picks one direction for every change. The helpers look at what is on disk before each step, so a
 * run that is itself stopped can be repeated, and the journal is deleted only after them.
 */
#include "store/tables/layer_list_journal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/group_record.h"
#include "store/tables/journal_bytes.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_record.h"
#include "store/tables/layer_table.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/whole_file_bytes.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "LAYERS2.JNL";
// The journal begins with these 8 bytes, then the layer list's check at 8, the size of the group
// bytes at 12 and the group bytes from 16. The change count and the fixed-size changes follow
// them.
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'L', 'J', 'N', 'L', '1'};
// One change on disk is 434 bytes: the kind, the map name, the folder and four names of 32.
// WriteLayerListJournal and ParseJournal must keep to the same widths and order.
constexpr size_t kChangeSize = 4 + 42 + 260 + 4 * 32;

// Appends text as a field of exactly size bytes, zero-filled. At most size - 1 characters are
// kept, so a 40-character name in a 32-byte field keeps 31 and its terminator.
void PutField(std::string* out, const char* text, size_t size) {
  std::string field(size, '\0');
  memcpy(&field[0], text, strnlen(text, size - 1));
  *out += field;
}

// The caller must know that size bytes lie at at; ParseJournal's length test sees to that. The
// last byte is set to zero so that a damaged journal still gives a terminated string.
void GetField(const std::string& in, size_t at, size_t size, char* out) {
  memcpy(out, in.data() + at, size);
  out[size - 1] = 0;
}

// The live layer table as LAYERS2.VDN holds it.
std::string LiveLayerListBytes() {
  // The disk form is used, as in WriteLayerListFiles, because the check is later compared with
  // bytes read from the file and not with records in memory.
  std::string bytes((size_t)LayerCount * kLayerRecordSize, '\0');
  for (i32 i = 0; i < LayerCount; ++i) LayerRecordToDisk(*LayerAt(i), (uint8_t*)&bytes[(size_t)i * kLayerRecordSize]);
  return bytes;
}

std::string LiveGroupListBytes() {
  std::string bytes((size_t)GroupCount * kGroupRecordSize, '\0');
  for (i32 i = 0; i < GroupCount; ++i) GroupRecordToDisk(*GroupAt(i), (uint8_t*)&bytes[(size_t)i * kGroupRecordSize]);
  return bytes;
}

struct Journal {
  uint32_t layersCheck = 0;
  std::string groups;
  std::vector<LayerFileChange> changes;
};

// False for a wrong start or a length that does not fit the counts inside; j may then be partly
// filled and is not to be used.
bool ParseJournal(const std::string& in, Journal* j) {
  if (in.size() < 16 || memcmp(in.data(), kJournalMagic, 8) != 0) return false;
  j->layersCheck = GetJournalU32(in, 8);
  size_t groupsSize = GetJournalU32(in, 12), at = 16;
  // The extra 4 bytes are the change count read next: with 100 group bytes the journal must hold
  // at least 16 + 100 + 4 = 120.
  if (at + groupsSize + 4 > in.size()) return false;
  j->groups = in.substr(at, groupsSize);
  at += groupsSize;
  uint32_t count = GetJournalU32(in, at);
  at += 4;
  // The last change must end exactly where the file does, so two changes need 868 bytes after the
  // count. This refuses a cut journal and keeps the loop's reads inside the string.
  if (in.size() != at + (size_t)count * kChangeSize) return false;
  for (uint32_t k = 0; k < count; ++k, at += kChangeSize) {
    LayerFileChange c = {};
    c.kind = (i32)GetJournalU32(in, at);
    size_t p = at + 4;
    GetField(in, p, 42, c.mapName);
    p += 42;
    GetField(in, p, 260, c.folder);
    p += 260;
    GetField(in, p, 32, c.oldBase);
    GetField(in, p + 32, 32, c.newBase);
    GetField(in, p + 64, 32, c.oldLayer);
    GetField(in, p + 96, 32, c.newLayer);
    j->changes.push_back(c);
  }
  return true;
}

const char* const kSetExtensions[] = {".LYR", ".SUM", ".OBJ", ".SM2", ".FNT"};

// The layer file's files that still carry from take the name to; its .LYR
// then names the layer. 1 when anything changed.
bool MoveLayerFileTo(VolumeIndex volume, DirRef folder, const char* from, const char* to, const char* layer) {
  bool changed = false;
  char oldName[48], newName[48];
  for (const char* ext : kSetExtensions) {
    snprintf(oldName, sizeof oldName, "%s%s", from, ext);
    snprintf(newName, sizeof newName, "%s%s", to, ext);
    // A file moves only when the old name exists and the new one does not, so files moved before
    // the stop are left alone and none is overwritten.
    if (ItemExists(volume, folder, oldName) && !ItemExists(volume, folder, newName) &&
        hrename(volume, folder, oldName, newName) == 0)
      changed = true;
  }
  // The name inside the .LYR is a separate write from the renames, so it is examined even when
  // every file already has its new name.
  snprintf(newName, sizeof newName, "%s.LYR", to);
  uint8_t disk[kLayerFileImageSize];
  if (ReadFileContents(volume, folder, newName, disk, kLayerFileImageSize, nullptr) != 0) return changed;
  LayerFileImage image;
  LayerFileImageFromDisk(disk, &image);
  // A name that is already right is not written again; with no file moved either, the caller then
  // has nothing to report.
  if (strcmp(image.name, layer) == 0) return changed;
  snprintf(image.name, sizeof image.name, "%s", layer);
  LayerFileImageToDisk(image, disk);
  FileHead head;
  head.volume = volume;
  head.folder = folder;
  head.name = newName;
  head.type = kLayerFileType;
  head.bytes = disk;
  head.count = kLayerFileImageSize;
  if (RewriteFileHead(head, "FinishLayerListJournal()") == 0) changed = true;
  return changed;
}

// The files a deletion of the layer file takes, as the Layer List deletes them.
bool DeleteLayerFileLeft(VolumeIndex volume, DirRef folder, const char* base) {
  bool changed = false;
  char name[48];
  // The same extensions in the same order as DeleteLayerFileSet deletes them, the .LYR first.
  for (const char* ext : {".LYR", ".SUM", ".OBJ", ".SM2", ".NNX"}) {
    snprintf(name, sizeof name, "%s%s", base, ext);
    if (ItemExists(volume, folder, name) && hdelete(volume, folder, name) == 0) changed = true;
  }
  return changed;
}

// A map folder inside the journal's own folder is kept by its path below
// it, so that a program folder moved or copied whole keeps its journal true.
constexpr char kBelowJournal[] = ".\\";

std::string JournalFolderPath() {
  char path[600] = "";
  GetDirectoryFromID(CurrentUser.folder, path);
  return path;
}

void StoreFolder(const char* folder, char* out, size_t size) {
  const std::string own = JournalFolderPath();
  if (!own.empty() && _strnicmp(folder, own.c_str(), own.size()) == 0)
    snprintf(out, size, "%s%s", kBelowJournal, folder + own.size());
  else
    snprintf(out, size, "%s", folder);
}

// The reverse of StoreFolder, using the folder the journal lies in now; a path without the marker
// comes back as it was stored.
std::string StoredFolderPath(const char* stored) {
  if (strncmp(stored, kBelowJournal, 2) == 0) return JournalFolderPath() + (stored + 2);
  return stored;
}

}  // namespace

i32 WriteLayerListJournal(const LayerFileChange* changes, i32 count) {
  std::string bytes(kJournalMagic, 8);
  PutJournalU32(&bytes, JournalCheck(LiveLayerListBytes()));
  const std::string groups = LiveGroupListBytes();
  PutJournalU32(&bytes, (uint32_t)groups.size());
  bytes += groups;
  PutJournalU32(&bytes, (uint32_t)count);
  for (i32 k = 0; k < count; ++k) {
    const LayerFileChange& c = changes[k];
    PutJournalU32(&bytes, (uint32_t)c.kind);
    PutField(&bytes, c.mapName, 42);
    char folder[260];
    StoreFolder(c.folder, folder, sizeof folder);
    PutField(&bytes, folder, 260);
    PutField(&bytes, c.oldBase, 32);
    PutField(&bytes, c.newBase, 32);
    PutField(&bytes, c.oldLayer, 32);
    PutField(&bytes, c.newLayer, 32);
  }
  i32 status = WriteWholeFileBytes(CurrentUser.volume, CurrentUser.folder, kJournalFile, kLayerListType, bytes);
  if (status != 0) {
    char path[600];
    ReportTechErrorForFile("WriteLayerListJournal()", "WriteFileContents()", status,
                           MakeFullPath(CurrentUser.volume, CurrentUser.folder, kJournalFile, path));
  }
  return status;
}

i32 DeleteLayerListJournal() {
  // No journal counts as success, so the call may be repeated.
  if (!ItemExists(CurrentUser.volume, CurrentUser.folder, kJournalFile)) return 0;
  i32 status = hdelete(CurrentUser.volume, CurrentUser.folder, kJournalFile);
  if (status != 0) {
    char path[600];
    ReportTechErrorForFile("DeleteLayerListJournal()", "hdelete()", status,
                           MakeFullPath(CurrentUser.volume, CurrentUser.folder, kJournalFile, path));
  }
  return status;
}

void FinishLayerListJournal() {
  const VolumeIndex volume = CurrentUser.volume;
  const DirRef folder = CurrentUser.folder;
  std::string bytes;
  if (!ReadWholeFileBytes(volume, folder, kJournalFile, &bytes)) return;
  char journalPath[600];
  MakeFullPath(volume, folder, kJournalFile, journalPath);
  Journal j;
  if (!ParseJournal(bytes, &j)) {
    // Nothing in an unreadable journal is acted on. It is removed so that the next start does not
    // meet it again, and the note is made only if that worked.
    if (hdelete(volume, folder, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath, "An unreadable record of a Layer List change was removed.");
    return;
  }
  std::string layers;
  ReadWholeFileBytes(volume, folder, kLayerListFile, &layers);
  // This one comparison sets the direction for all that follows: equal means carry the changes
  // forward, different means take the renames back.
  const bool committed = JournalCheck(layers) == j.layersCheck;
  const i32 mendsBefore = CountLoadMends();
  if (committed) {
    std::string groups;
    // WriteLayerListFiles writes the groups after the layers, so a stop between the two leaves a
    // new layer list beside old groups. The journal's copy then replaces them.
    if (!ReadWholeFileBytes(volume, folder, kGroupListFile, &groups) || groups != j.groups) {
      char path[600];
      if (WriteWholeFileBytes(volume, folder, kGroupListFile, kLayerListType, j.groups) == 0)
        NoteLoadMend(nullptr, MakeFullPath(volume, folder, kGroupListFile, path),
                     "The layer groups were saved as the Layer List change that was stopped left them.");
    }
  }
  for (const LayerFileChange& c : j.changes) {
    DirRef mapFolder = kNoDirRef;
    const std::string folderPath = StoredFolderPath(c.folder);
    // A map folder that cannot be found is passed over, and the other changes still get their
    // turn.
    if (GetIDFromDirectory(&mapFolder, folderPath.c_str(), 1) != 1) continue;
    const VolumeIndex mapVolume = GetPathVolume(folderPath.c_str());
    char what[1000], path[600];
    if (c.kind == kLayerFileRenamed) {
      // For a rename of ROADS to STREETS, a committed change moves the remaining ROADS files to
      // STREETS; otherwise those already called STREETS go back to ROADS.
      const char* to = committed ? c.newBase : c.oldBase;
      const char* from = committed ? c.oldBase : c.newBase;
      const char* layer = committed ? c.newLayer : c.oldLayer;
      if (!MoveLayerFileTo(mapVolume, mapFolder, from, to, layer)) continue;
      char fromPath[600];
      std::string fromFiles = std::string(from) + ".*";
      MakeFullPath(mapVolume, mapFolder, fromFiles.c_str(), fromPath);
      if (committed)
        snprintf(what, sizeof what,
                 "The rename of the layer \"%s\" to \"%s\" was stopped half-way: it was finished (the files %s "
                 "took this name).",
                 c.oldLayer, c.newLayer, fromPath);
      else
        snprintf(what, sizeof what,
                 "The rename of the layer \"%s\" to \"%s\" was stopped before the layer list was saved: it was "
                 "taken back (the files %s took this name again).",
                 c.oldLayer, c.newLayer, fromPath);
      std::string file = std::string(to) + ".LYR";
      NoteLoadMend(c.mapName, MakeFullPath(mapVolume, mapFolder, file.c_str(), path), what);
    } else if (c.kind == kLayerFileDeleted && committed) {
      // Deletions are only carried forward: without the commit this branch is not entered and the
      // files still present stay.
      if (!DeleteLayerFileLeft(mapVolume, mapFolder, c.oldBase)) continue;
      snprintf(what, sizeof what, "The deletion of the layer \"%s\" was stopped half-way: its files here were deleted.",
               c.oldLayer);
      std::string file = std::string(c.oldBase) + ".LYR";
      NoteLoadMend(c.mapName, MakeFullPath(mapVolume, mapFolder, file.c_str(), path), what);
    }
  }
  // A change taken back is told even where no file needed mending: the
  // user learns that the Layer List's last OK was not kept. A journal whose
  // change was whole already is only a left-over.
  if (hdelete(volume, folder, kJournalFile) == 0 && (!committed || CountLoadMends() > mendsBefore))
    NoteLoadMend(nullptr, journalPath,
                 committed ? "A Layer List change that was stopped half-way was finished."
                           : "A Layer List change that was stopped before the layer list was saved was taken back: "
                             "the layers are as they were before it.");
}
