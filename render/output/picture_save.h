// File > Save as Picture: the map window's view as a Windows bitmap (the
// offscreen image, boxes included), a placeable Windows metafile or an
// enhanced metafile (both drawn again as vectors, optionally only the
// selected objects, then the shown boxes). A new file replaces an old one
// only once it is whole.
#pragma once
#include <windows.h>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i32 { kPictureBitmap = 0, kPictureMetafile = 1, kPictureEnhancedMetafile = 2 };

// The check box of the Save dialog, kept for the rest of the run;
// picture_save.cpp owns it and SetSelectedOnlyForPictures changes it.
extern const i32& SelectedOnlyForPictures;
void SetSelectedOnlyForPictures(i32 on);

// The menu command: SavePICTFile.
i32 SaveMapPicture();
// 0 saved; -1 cancelled or no bitmap; a writer's error code; 1 (or 2) when
// the metafile drawing was stopped or not drawn (the old file then stays).
i32 SavePICTFile();
// The Save dialog's hook: the check box of item 12.
UINT_PTR CALLBACK SavePictureHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Writes the map rect's picture in the form to the path, with the codes of
// SavePICTFile; a failure or stop leaves an old file as it was.
i32 WriteMapPicture(const char* path, i32 form, Rect mapRect);
// The bytes of a metafile (kPictureMetafile: placeable, header included)
// of the map rect drawn as vectors with the shown boxes, in a new handle.
// 0, or DrawMap's result when the map was not drawn whole (no handle).
i32 RecordMapMetafile(i32 form, Rect mapRect, Handle* bytes);
