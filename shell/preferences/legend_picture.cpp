/*
 * Keeps the legend's picture as two bitmap files in the program folder, one in use and one
 * pending. Choosing takes a DIB from the clipboard or from a file and saves it under the pending
 * name; the preview looks for the pending file before the one in use, and committing moves the
 * first over the second. No variable records a pending choice: the file's existence is the whole
 * state, so choosing, previewing, committing and dropping agree without being told of each other.
 */
#include "shell/preferences/legend_picture.h"

#include <cstring>

#include "render/boxes/box_frame.h"
#include "render/picture_draw.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/objects/picture_file_choice.h"
#include "store/tables/current_user.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/files/paths.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

const char kPendingLegendName[] = "lgndtemp.bmp";

namespace {

i32 ProgramFolderPath(const char* name, char* out) {
  return ResolveFullPath(ProgramVolume(), ProgramFolder(), name, out);
}

// The same file, however the two paths are spelled.
bool SameFile(const char* a, const char* b) {
  // GetFullPathNameA works on the text of a path, so neither file has to exist; the comparison
  // then ignores case.
  char fa[MAX_PATH + 1], fb[MAX_PATH + 1];
  if (!GetFullPathNameA(a, sizeof fa, fa, nullptr) || !GetFullPathNameA(b, sizeof fb, fb, nullptr)) return false;
  return lstrcmpiA(fa, fb) == 0;
}

// The chosen file as the program folder's own: 1 legend.bmp, 2 lgndtemp.bmp, else 0.
i32 OwnLegendFile(const FSSpec& file) {
  char chosen[MAX_PATH + 1], own[MAX_PATH + 1];
  char name[256];
  // The name is a Pascal string with its length in byte 0. For "legend.bmp" that byte is 10, so
  // bytes 1 to 10 are copied and the zero goes to name[10].
  memcpy(name, file.name + 1, file.name[0]);
  name[file.name[0]] = 0;
  if (!ResolveFullPath(file.vRefNum, file.parID, name, chosen)) return 0;
  if (GetLegendPicturePath(own) && SameFile(chosen, own)) return 1;
  if (GetPendingLegendPath(own) && SameFile(chosen, own)) return 2;
  return 0;
}

// This test needs no open clipboard, so it can decide whether to offer the clipboard at all.
bool ClipboardHasPicture() { return IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP); }

// A copy of the clipboard's DIB when it holds what its header says; 0, and
// *noMemory set when the copy's block cannot be had.
PackedDIB CopyClipboardDIB(bool* noMemory) {
  // The handle stays the clipboard's: it is locked and copied, not freed, and the copy is what
  // outlives CloseClipboard.
  HANDLE data = GetClipboardData(CF_DIB);
  if (!data) return nullptr;
  SIZE_T size = GlobalSize(data);
  const uint8_t* bytes = (const uint8_t*)GlobalLock(data);
  if (!bytes) return nullptr;
  PackedDIB copy = nullptr;
  // A DIB that fails the check leaves noMemory false, which lets the caller still try the bitmap
  // format.
  if (CheckPackedDIB(bytes, size) == 0) {
    copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* target = copy ? GlobalLock(copy) : nullptr;
    if (target) {
      memcpy(target, bytes, size);
      GlobalUnlock(copy);
    } else {
      // Also reached when the block was allocated but could not be locked, so it has to be freed
      // here.
      if (copy) GlobalFree(copy);
      copy = nullptr;
      *noMemory = true;
    }
  }
  GlobalUnlock(data);
  return copy;
}

}  // namespace

i32 GetLegendPicturePath(char* out) {
  // Unlike the pending name, a constant, this name is read from the message strings on each call.
  char name[kResourceStringSize + 1];
  GetMessageString(kLegendPictureMessage, name);
  return ProgramFolderPath(name, out);
}

i32 GetPendingLegendPath(char* out) { return ProgramFolderPath(kPendingLegendName, out); }

i32 HasPendingLegendPicture() {
  char path[MAX_PATH + 1];
  return GetPendingLegendPath(path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void DropPendingLegendPicture() {
  char path[MAX_PATH + 1];
  if (GetPendingLegendPath(path)) DeleteFileA(path);
}

i32 CommitPendingLegendPicture() {
  char pending[MAX_PATH + 1], legend[MAX_PATH + 1];
  if (!HasPendingLegendPicture() || !GetPendingLegendPath(pending)) return 0;
  if (!GetLegendPicturePath(legend)) return -1;
  // One replacing move: a failure keeps the old legend.bmp in use.
  if (MoveFileExA(pending, legend, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  ReportTechErrorForFile("CommitPendingLegendPicture()", "MoveFileExA()", -1, legend);
  return -1;
}

PackedDIB ReadClipboardPicture(HWND owner) {
  if (!OpenClipboard(owner)) {
    StopAlert(GetMessageString(kClipboardUnreadableMessage, nullptr));
    return nullptr;
  }
  bool noMemory = false;
  PackedDIB dib = CopyClipboardDIB(&noMemory);
  // The bitmap is tried when the DIB is absent or refused, but not after a failed allocation: the
  // alert should then name the lack of memory.
  if (!dib && !noMemory) {
    HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
    if (bitmap) dib = BitmapToDIB(bitmap, nullptr);
  }
  // Closed before the alert, so the clipboard is not held while the message is up.
  CloseClipboard();
  if (!dib) StopAlert(GetMessageString(noMemory ? kClipboardNoMemoryMessage : kClipboardUnreadableMessage, nullptr));
  return dib;
}

i32 ChooseLegendPicture() {
  PackedDIB dib = nullptr;
  if (ClipboardHasPicture() && ShowAlert(kUseClipboardAlert, nullptr) == 1) {
    dib = ReadClipboardPicture(GetMainWindow());
    if (!dib) return -1;
  } else {
    SFReply reply;
    dib = ChooseAndReadDibFile(&reply);
    if (!dib) return -1;
    FSSpec file;
    // The spec gives the volume and folder needed to compare the choice with the program's own
    // files.
    i32 status = FSMakeFSSpec(0, 0, reply.fName, &file);
    if (status != 0) {
      ReportTechError("ChooseLegendPicture()", "FSMakeFSSpec()", status);
      DisposeDIB(dib);
      return status;
    }
    i32 own = OwnLegendFile(file);
    if (own) {
      // The legend picture itself: a picture chosen earlier must not replace it on OK.
      if (own == 1) DropPendingLegendPicture();
      DisposeDIB(dib);
      return 0;
    }
  }
  char path[MAX_PATH + 1];
  // An unresolved folder counts as -1 without a write. The DIB is disposed whatever the status.
  i32 status = GetPendingLegendPath(path) ? SaveDIB(dib, path) : -1;
  if (status != 0) ReportTechError("ChooseLegendPicture()", "WriteFileContents()", status);
  DisposeDIB(dib);
  return status;
}

void DrawLegendPreviewInRect(Rect r) {
  FillBoxBackground(r);
  char name[kResourceStringSize + 1];
  if (HasPendingLegendPicture())
    strcpy(name, kPendingLegendName);
  else
    GetMessageString(kLegendPictureMessage, name);
  PictureRequest request = {};
  request.volume = ProgramVolume();
  request.folder = ProgramFolder();
  request.name = name;
  request.target = r;  // stretched to the item, as the Legend box stretches it
  DrawPictureFile(request);
}

void DrawLegendPreview(HWND dialog, i16 item) { DrawLegendPreviewInRect(GetItemRect(dialog, item)); }
