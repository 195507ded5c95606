// The offscreen images of the map window: the main image the map is drawn
// into and copied from, and the tagless copy kept before selection tags
// are drawn, so that removing every tag is one copy instead of a redraw.
#pragma once
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/offscreen.h"
#include "toolbox/memory/status.h"

struct MapImagesRec {
  OffscreenRec main;
  i32 mainExists;
  i32 mainCurrent;
  OffscreenRec tagless;
  i32 taglessExists;
  i32 taglessValid;
  u32 lastCopyTime;  // ms of the last throttled copy
};
// The images and the options below are one record owned by map_images.cpp;
// these names read it, and only the functions of this header change it.
extern const MapImagesRec& MapImages;

// Configuration of the shell (VARODAVA.TXT), set at start-up: keep a
// tagless image (1 at start; SetSaveTaglessImage), the selection tag colour
// (0: red; SetSelectionTagColor), and whether the run is a command-line
// batch (nothing is copied to windows; SetCommandLineRun).
extern const i32& SaveTaglessImageFlag;
extern const u32& SelectionTagColor;
extern const i32& CommandLineRun;

void SetSaveTaglessImage(i32 on);
void SetSelectionTagColor(u32 colour);
void SetCommandLineRun(i32 on);

// The port saved by BeginMapDrawing, given back to EndMapDrawing.
struct MapDrawingPort {
  GrafPtr saved;
  i32 second;  // always 0: offscreen drawing is ended
};

// Makes (or remakes for a new map rectangle) the main and tagless images;
// 0, or the error of NewOffscreen after one retry with shrunk buffers.
i32 UpdateMapImages();
// Mode 0 draws into the main image (the given port when it cannot be made),
// any other mode straight into the port. Nothing while the main window is minimised.
MapDrawingPort BeginMapDrawing(GrafPtr port, Rect r, i16 mode);
void EndMapDrawing(MapDrawingPort saved);
// Copies the main image to the map window (nothing with skip, while
// minimised, in a batch run, or within 200 ms of the last throttled copy);
// with overlays the XOR marks are drawn again. -1 without a main image.
i32 BlitMapImage(i32 skip, i32 overlays, i32 throttle);
// Marks the main image current and copies it with the overlays (not while drawing is held).
void ValidateMapImage();
// The image is stale and the stop point none.
void InvalidateMapImage();
// Marks the main image current or stale, nothing copied and the stop point
// kept (a caller that has put the image right by other means).
void SetMapImageCurrent(i32 current);
// The tagless copy no longer matches the main image (a drawing is due).
void InvalidateTaglessImage();
// The main image and whether it is current (current may be null).
void GetMapImage(OffscreenRec* image, i32* current);
void DisposeMapImages();
// Main image into the tagless one (save) or back.
void CopyTaglessImage(i32 save);
void SaveTaglessImage();
// 1 when a valid tagless image was copied back.
i32 RestoreTaglessImage();
