/*
 * Saves the map as a picture along one of two routes, chosen by the form the Save dialog hands
 * back. A bitmap is rendered to a packed DIB and written from there; both metafile forms replay
 * the map drawing into a metafile DC, whose bytes are collected in a handle and then written in
 * one call. Nothing is written until the drawing is whole, so a stopped drawing leaves an old file
 * alone. The check box state sits in one record that the dialog hook, the save command and the
 * recorder share.
 */
#include "render/output/picture_save.h"

#include <cstring>

#include "render/boxes/box_paint.h"
#include "render/draw_map.h"
#include "render/output/map_dib.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/picture_file.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSavePictureCaller = "SavePICTFile()";

struct PictureSaveRec {
  i32 selectedOnly;         // the confirmed check box
  i32 pendingSelectedOnly;  // the check box while the dialog runs
};

PictureSaveRec gPicture = {0, 0};

// The frame of an enhanced metafile in 0.01 mm, from the current DC.
RECT EnhancedFrame(Rect r) {
  // Without a current DC the screen's stands in and is released again. Pixels times the device's
  // size in mm times 100, over its size in pixels, give 0.01 mm: 960 pixels on a device 508 mm and
  // 1920 pixels wide give 960 * 508 * 100 / 1920 = 25400, or 254 mm.
  HDC dc = QDCurrentDC();
  HDC screen = dc ? nullptr : GetDC(nullptr);
  HDC ref = dc ? dc : screen;
  i32 hs = GetDeviceCaps(ref, HORZSIZE), hr = GetDeviceCaps(ref, HORZRES);
  i32 vs = GetDeviceCaps(ref, VERTSIZE), vr = GetDeviceCaps(ref, VERTRES);
  if (screen) ReleaseDC(nullptr, screen);
  // A device that reports no resolution would otherwise cause a division by zero below.
  if (hr <= 0) hr = 1;
  if (vr <= 0) vr = 1;
  RECT frame = {r.left * hs * 100 / hr, r.top * vs * 100 / vr, r.right * hs * 100 / hr, r.bottom * vs * 100 / vr};
  return frame;
}

i32 CopyBytesToHandle(const void* data, size_t size, Handle* out) {
  *out = MyNewHandle((i32)size);
  if (!*out) return memFullErr;
  std::memcpy(**out, data, size);
  return 0;
}

// The metafile handle's bytes, with the placeable header for the rect in
// front of a plain metafile.
i32 MetafileBytes(i32 form, HGDIOBJ closed, Rect r, Handle* out) {
  // Both branches use up the closed metafile: it is deleted whether or not the handle could be
  // made. The first call asks only for the size and the second fills the handle; a size of 0 is
  // answered like a lack of memory.
  if (form == kPictureEnhancedMetafile) {
    HENHMETAFILE emf = (HENHMETAFILE)closed;
    UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    Handle h = size ? MyNewHandle((i32)size) : 0;
    if (h) GetEnhMetaFileBits(emf, size, reinterpret_cast<BYTE*>(*h));
    DeleteEnhMetaFile(emf);
    *out = h;
    return h ? 0 : memFullErr;
  }
  HMETAFILE wmf = (HMETAFILE)closed;
  UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
  Handle h = size ? MyNewHandle((i32)size + kPlaceableHeaderSize) : 0;
  if (h) {
    Point topLeft, bottomRight;
    QDSetPt(&topLeft, r.left, r.top);
    QDSetPt(&bottomRight, r.right, r.bottom);
    PlaceableHeaderToDisk(topLeft, bottomRight, (i16)GetScreenDPI(), reinterpret_cast<uint8_t*>(*h));
    GetMetaFileBitsEx(wmf, size, reinterpret_cast<BYTE*>(*h) + kPlaceableHeaderSize);
  }
  DeleteMetaFile(wmf);
  *out = h;
  return h ? 0 : memFullErr;
}

void ShowPictureNotSaved() {
  char text[kResourceStringSize + 1];
  StopAlert(GetMessageString(kPictureNotSavedMessage, text));
}

}  // namespace

const i32& SelectedOnlyForPictures = gPicture.selectedOnly;

void SetSelectedOnlyForPictures(i32 on) { gPicture.selectedOnly = on; }

i32 RecordMapMetafile(i32 form, Rect mapRect, Handle* bytes) {
  *bytes = 0;
  Rect r = mapRect;
  // The recording starts at (0, 0), so the map rect gives only the picture's size; what it shows
  // comes from CurrentView.
  QDOffsetRect(&r, (i16)-r.left, (i16)-r.top);
  // Only a plain metafile estimates its text widths and takes the screen's resolution.
  MetafileRecordingScope recording(form != kPictureEnhancedMetafile);
  HDC dc;
  if (form == kPictureEnhancedMetafile) {
    RECT frame = EnhancedFrame(r);
    dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  } else {
    dc = CreateMetaFileA(nullptr);
    // A plain metafile is created without a frame, so the drawing's size is recorded in it as the
    // window extent.
    if (dc) SetWindowExtEx(dc, r.right, r.bottom, nullptr);
  }
  if (!dc) {
    ReportTechError("RecordMapMetafile()",
                    form == kPictureEnhancedMetafile ? "CreateEnhMetaFile()" : "CreateMetaFile()", 0);
    return -1;
  }

  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  QDSetPort(dc);
  DrawFlags flags = {};
  flags.f[kDrawDirect] = 1;
  flags.f[kDrawVector] = 1;
  flags.f[kDrawSelectedOnly] = SelectedOnlyForPictures;
  i32 drawn = DrawMap(dc, r, CurrentView, flags);
  if (drawn == kMapDrawn) {
    // Set again so that the boxes go into the metafile whichever port DrawMap left current.
    QDSetPort(dc);
    DrawShownBoxes(r, kBoxPrinted);
  }
  // The port has to be off the metafile DC before the close below, which ends that DC.
  QDSetPort(nullptr);
  QDSetPort(saved);

  HGDIOBJ closed = form == kPictureEnhancedMetafile ? (HGDIOBJ)CloseEnhMetaFile(dc) : (HGDIOBJ)CloseMetaFile(dc);
  // A map that was not drawn whole is no picture: the metafile is deleted and DrawMap's code goes
  // back with *bytes still 0.
  if (drawn != kMapDrawn) {
    if (form == kPictureEnhancedMetafile)
      DeleteEnhMetaFile((HENHMETAFILE)closed);
    else
      DeleteMetaFile((HMETAFILE)closed);
    return drawn;
  }
  if (!closed) return -1;
  return MetafileBytes(form, closed, r, bytes);
}

i32 WriteMapPicture(const char* path, i32 form, Rect mapRect) {
  if (form == kPictureBitmap) {
    PackedDIB dib = RenderMapToDIB(mapRect, 0, 1);
    if (!dib) return -1;
    i32 result = SaveDIB(dib, path);
    FreeMapDIB(dib);
    if (result != 0) ReportTechError(kSavePictureCaller, "SaveDIB()", result);
    return result;
  }

  SetWatchCursor();
  char text[kResourceStringSize + 1];
  OpenProgressDialog(GetMessageString(kSavingPictureMessage, text), GetMainWindow());
  SetProgressText(GetMessageString(kPressEscMessage, text), 1);
  HWND progress = GetProgressDialogWindow();
  if (progress) ShowWindow(GetDlgItem(progress, kProgressStopItem), SW_HIDE);

  Handle bytes = 0;
  i32 result = RecordMapMetafile(form, mapRect, &bytes);
  if (result == 0) {
    FileContents contents;
    contents.name = path;
    // The contents only point into the handle, so it is disposed of after the write.
    contents.buffer = *bytes;
    contents.count = GetHandleSize(bytes);
    result = WriteFileContents(contents);
    if (result != 0) ReportTechError("WriteMapPicture()", "WriteFileContents()", result);
  }
  if (bytes) DisposeHandle(bytes);
  CloseProgressDialog(GetMainWindow());
  return result;
}

UINT_PTR CALLBACK SavePictureHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    gPicture.pendingSelectedOnly = SelectedOnlyForPictures;
    CheckDlgButton(dialog, kSaveSelectedOnlyItem, gPicture.pendingSelectedOnly ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    WORD item = LOWORD(wParam);
    // OK reads the box too, but then falls through to FALSE so that the dialog still carries out
    // its own OK.
    if (item == IDOK || item == kSaveSelectedOnlyItem)
      gPicture.pendingSelectedOnly = IsDlgButtonChecked(dialog, kSaveSelectedOnlyItem) == BST_CHECKED;
    if (item == kSavePrintModeItem || item == kSaveSelectedOnlyItem) return TRUE;
  }
  return FALSE;
}

i32 SavePICTFile() {
  Rect rect = ShellMapRect();
  SFReply reply = {};
  Point where = GetDialogWhere(kSavePictureTemplate);
  gPicture.pendingSelectedOnly = SelectedOnlyForPictures;
  StandardFileRequest request;
  request.where = &where;
  request.typeText = "FMW.";
  request.hook = SavePictureHook;
  request.templateNumber = kSavePictureTemplate;
  request.filterProc = DefaultFileDialogFilter;
  SFPPutFile(request, &reply);
  if (!reply.good) return -1;
  // The check box counts only for a save the user confirmed.
  gPicture.selectedOnly = gPicture.pendingSelectedOnly;
  char path[256];
  // The name arrives with its length in front and is converted in place, so the work is done on a
  // copy.
  std::memcpy(path, reply.fName, sizeof path);
  PtoCstr(reinterpret_cast<StringPtr>(path));
  // The dialog was given a pointer to this point, and its h is read back as the chosen form. A
  // value outside 0 to 2 falls back to the placeable metafile: 2 stays enhanced, 7 becomes 1.
  i32 form = where.h >= kPictureBitmap && where.h <= kPictureEnhancedMetafile ? where.h : kPictureMetafile;
  i32 result = WriteMapPicture(path, form, rect);
  // A missing image (-1) has had its own alert.
  if (result != 0 && result != -1) ShowPictureNotSaved();
  return result;
}

i32 SaveMapPicture() { return SavePICTFile(); }
