// Picture files drawn into a rectangle of the current port: Windows
// bitmaps stretched to it, metafiles (plain or placeable) mapped onto it.
// Names come from object records and settings: only a bare name inside the
// given folder is drawn; anything else, a missing file or a file that
// cannot be read fills the rectangle with pattern 4.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

struct PictureRequest {
  VolumeIndex volume;  // the folder of the picture (the map's, or the program's for legends)
  DirRef folder;
  const char* name;  // a bare name; no extension or ".pic": .bmp, then .wmf
  HWND window;       // not used for drawing
  Rect target;
  i32 aspect;               // fit the picture's proportions
  const Rect* pictureRect;  // a metafile's own rect for aspect fitting
  i32 frame;
  i32 clip;
};

// Draws the picture or the pattern-4 fill; frames the target when asked. 0.
i32 DrawPictureFile(const PictureRequest& request);
// 0 and (0, 0, height, width) of a bitmap file; -1 when it cannot be resolved, found or read.
i32 GetPictureFileSize(VolumeIndex volume, DirRef folder, const char* name, Rect* size);
// The rect with the picture's proportions centred on the target.
Rect FitPictureRect(Rect target, Rect picture);
// The full path of the picture file the name stands for in the folder
// (out MAX_PATH): 1 when it is a bare name that resolves there.
i32 ResolvePicturePath(VolumeIndex volume, DirRef folder, const char* name, char* out);
