/*
 * Holds the two offscreen images in one file-local record and moves pixels between them and the
 * map window. BeginMapDrawing has UpdateMapImages make images that fit the map rectangle and
 * directs drawing into the main one, EndMapDrawing puts the earlier port back, and BlitMapImage
 * carries the result to the window. For each image one flag says that it exists and another that
 * its pixels can be used; disposing of an image clears both. Other code reads the record through
 * const references, so a change has to go through the functions here.
 */
#include "render/map_images.h"

#include <windows.h>

#include "render/draw_progress.h"
#include "render/draw_state.h"
#include "render/overlays.h"
#include "render/view_shell.h"
#include "store/tables/file_cache.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

struct MapImageStateRec {
  MapImagesRec images;
  i32 saveTagless;
  u32 tagColour;
  i32 commandLineRun;
};

MapImageStateRec gImages = {{}, 1, 0, 0};

// False also without a main window, so drawing can start then; BlitMapImage tests for the window
// itself.
bool MainWindowMinimised() {
  HWND main = GetMainWindow();
  return main && IsIconic(main);
}

// Position counts as well as size, because the images are kept in the coordinates of the map
// rectangle and BlitMapImage uses the same corners for source and destination.
bool SameRect(const OffscreenRec& image, Rect r) {
  return image.topLeft.h == r.left && image.topLeft.v == r.top && image.bottomRight.h == r.right &&
         image.bottomRight.v == r.bottom;
}

i32 MakeImage(OffscreenRec* image, Rect r) {
  Point tl, br;
  QDSetPt(&tl, r.left, r.top);
  QDSetPt(&br, r.right, r.bottom);
  i32 err = NewOffscreen(image, GetMainWindow(), tl, br);
  if (err) {
    ShrinkBufferedFiles(0);
    err = NewOffscreen(image, GetMainWindow(), tl, br);
  }
  return err;
}

void CopyImage(const OffscreenRec& from, GrafPtr to, const OffscreenRec& toImage) {
  CopyOffscreen(&from, to, from.topLeft, from.bottomRight, toImage.topLeft, toImage.bottomRight);
}

}  // namespace

const MapImagesRec& MapImages = gImages.images;
const i32& SaveTaglessImageFlag = gImages.saveTagless;
const u32& SelectionTagColor = gImages.tagColour;
const i32& CommandLineRun = gImages.commandLineRun;

void SetSaveTaglessImage(i32 on) { gImages.saveTagless = on; }
void SetSelectionTagColor(u32 colour) { gImages.tagColour = colour; }
void SetCommandLineRun(i32 on) { gImages.commandLineRun = on; }

i32 UpdateMapImages() {
  Rect r = ShellMapRect();
  MapImagesRec& m = gImages.images;
  if (m.mainExists && !SameRect(m.main, r)) {
    DisposeOffscreen(&m.main);
    m.mainExists = 0;
    m.mainCurrent = 0;
  }
  if (SaveTaglessImageFlag && m.taglessExists && !SameRect(m.tagless, r)) {
    DisposeOffscreen(&m.tagless);
    m.taglessExists = 0;
    m.taglessValid = 0;
  }
  if (m.mainExists) return 0;
  i32 err = MakeImage(&m.main, r);
  if (err) return err;
  m.mainExists = 1;
  // Tried only along with a new main image, and a failure is no error: RestoreTaglessImage then
  // returns 0.
  if (SaveTaglessImageFlag && !m.taglessExists && MakeImage(&m.tagless, r) == 0) m.taglessExists = 1;
  return 0;
}

MapDrawingPort BeginMapDrawing(GrafPtr port, Rect r, i16 mode) {
  MapDrawingPort saved = {nullptr, 0};
  if (MainWindowMinimised()) return saved;
  QDGetPort(&saved.saved);
  if (mode == 0 && UpdateMapImages() == 0) {
    BeginOffscreenDrawing(&gImages.images.main);
  } else {
    QDSetPort(port);
  }
  return saved;
}

void EndMapDrawing(MapDrawingPort saved) {
  if (MainWindowMinimised()) return;
  QDSetPort(saved.saved);
  if (saved.second == 0 && gImages.images.mainExists) EndOffscreenDrawing(&gImages.images.main);
}

i32 BlitMapImage(i32 skip, i32 overlays, i32 throttle) {
  if (skip || MainWindowMinimised() || CommandLineRun) return 0;
  if (throttle) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x20 is 48
    // ms, so that copy is dropped.
    u32 now = GetTickCount();
    if (now - gImages.images.lastCopyTime < 200) return 0;
    gImages.images.lastCopyTime = now;
  }
  if (!gImages.images.mainExists) return -1;
  HWND main = GetMainWindow();
  if (!main) return 0;
  Rect r = ShellMapRect();
  Point tl, br;
  QDSetPt(&tl, r.left, r.top);
  QDSetPt(&br, r.right, r.bottom);
  CopyOffscreen(&gImages.images.main, main, tl, br, tl, br);
  if (overlays) RedrawOverlays(0);
  return 0;
}

void ValidateMapImage() {
  if (!gImages.images.mainExists || GetDrawSuspendCount()) return;
  gImages.images.mainCurrent = 1;
  BlitMapImage(0, 1, 0);
}

void InvalidateMapImage() {
  gImages.images.mainCurrent = 0;
  ClearDrawStopPoint();
}

void SetMapImageCurrent(i32 current) { gImages.images.mainCurrent = current; }

void InvalidateTaglessImage() { gImages.images.taglessValid = 0; }

void GetMapImage(OffscreenRec* image, i32* current) {
  // The caller gets a copy of the record, but the image stays owned here and goes away with a new
  // map rectangle or DisposeMapImages.
  if (image) *image = gImages.images.main;
  if (current) *current = gImages.images.mainExists && gImages.images.mainCurrent;
}

void DisposeMapImages() {
  MapImagesRec& m = gImages.images;
  if (m.mainExists) DisposeOffscreen(&m.main);
  if (m.taglessExists) DisposeOffscreen(&m.tagless);
  m.mainExists = m.mainCurrent = m.taglessExists = m.taglessValid = 0;
}

void CopyTaglessImage(i32 save) {
  MapImagesRec& m = gImages.images;
  // Cleared first, so that a save that finds an image lacking leaves no old copy marked valid.
  if (save) m.taglessValid = 0;
  if (!m.taglessExists || !m.mainExists) return;
  if (save) {
    CopyImage(m.main, m.tagless.dc, m.tagless);
    m.taglessValid = 1;
  } else {
    CopyImage(m.tagless, m.main.dc, m.main);
  }
}

void SaveTaglessImage() { CopyTaglessImage(1); }

i32 RestoreTaglessImage() {
  const MapImagesRec& m = gImages.images;
  if (!m.taglessValid || !m.mainExists || !SaveTaglessImageFlag || !m.taglessExists) return 0;
  CopyTaglessImage(0);
  return 1;
}
