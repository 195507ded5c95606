/*
 * Draws a named picture file into a rectangle of the current port. The name is first resolved
 * inside its folder, then an extension is chosen if it has none or ".pic", and the final extension
 * picks the bitmap or the metafile path. Both paths report failure by returning false, and
 * DrawPictureFile then fills the rectangle instead. They may also change the target, and the frame
 * follows the changed one.
 */
#include "render/picture_draw.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "render/metafile_player.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/picture_file_io.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/collation.h"

namespace {

// A dot counts only after the last backslash, so "C:\maps.old\river" has no extension. The result
// points into the path, at the dot.
const char* Extension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '\\');
  return dot && (!slash || dot > slash) ? dot : nullptr;
}

bool SameExtension(const char* ext, const char* wanted) { return ext && _stricmp(ext, wanted) == 0; }

// A name without extension or with ".pic" stands for the .bmp of that
// name, else the .wmf; when neither exists it stays as it was.
void ChoosePictureFile(char* path) {
  const char* ext = Extension(path);
  if (ext && !SameExtension(ext, ".pic")) return;
  char base[MAX_PATH];
  std::snprintf(base, sizeof base, "%s", path);
  // Cuts the copy at the dot: "river.pic" becomes "river", then "river.bmp" and "river.wmf" are
  // tried in that order.
  if (ext) base[ext - path] = 0;
  for (const char* candidate : {".bmp", ".wmf"}) {
    char tried[MAX_PATH + 8];
    std::snprintf(tried, sizeof tried, "%s%s", base, candidate);
    if (ItemExists(0, 0, tried)) {
      std::snprintf(path, MAX_PATH, "%s", tried);
      return;
    }
  }
}

bool DrawBitmapFile(const char* path, const PictureRequest& req, Rect* target) {
  PackedDIB dib = LoadDIB(path);
  if (!dib) return false;
  // The header can be read only while the block is locked, and it is unlocked again before DrawDIB
  // gets the handle.
  if (req.aspect) {
    const void* header = GlobalLock(dib);
    Rect picture;
    QDSetRect(&picture, 0, 0, (i16)DIBWidth(header), (i16)DIBHeight(header));
    GlobalUnlock(dib);
    *target = FitPictureRect(*target, picture);
  }
  DrawDIB(dib, QDCurrentDC(), &kWholeDIBRect, target);
  DisposeDIB(dib);
  return true;
}

bool DrawMetaFile(const char* path, const PictureRequest& req, Rect* target) {
  HDC dc = QDCurrentDC();
  if (!dc) return false;
  Handle bytes = nullptr;
  if (ReadPictureFile(path, &bytes) != 0 || !bytes) return false;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*bytes);
  size_t size = (size_t)GetHandleSize(bytes);
  Rect bounds;
  size_t start = 0;
  i32 layout = ReadMetaFileLayout(data, size, &start, &bounds);
  if (layout < 0) {
    DisposeHandle(bytes);
    return false;
  }
  // Unlike a bitmap, a metafile is fitted only when the caller supplies its rect; otherwise it is
  // stretched over the whole target.
  if (req.aspect && req.pictureRect) *target = FitPictureRect(*target, *req.pictureRect);
  // The mapping, the clip and whatever DC state the metafile's records change are undone together
  // by the RestoreDC below.
  int saved = SaveDC(dc);
  // IntersectClipRect takes logical coordinates, so it has to run before the mapping changes. The
  // viewport extent in turn takes effect only once the mode is MM_ANISOTROPIC.
  if (req.clip) IntersectClipRect(dc, target->left, target->top, target->right, target->bottom);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, target->right - target->left, target->bottom - target->top, nullptr);
  SetViewportOrgEx(dc, target->left, target->top, nullptr);
  if (layout == 1) {
    // A placeable metafile's own bounds are its window unless its records say otherwise.
    SetWindowOrgEx(dc, bounds.left, bounds.top, nullptr);
    SetWindowExtEx(dc, bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr);
  }
  PlayMetaFileBytesChecked(dc, data, size);
  RestoreDC(dc, saved);
  DisposeHandle(bytes);
  return true;
}

}  // namespace

i32 ResolvePicturePath(VolumeIndex volume, DirRef folder, const char* name, char* out) {
  out[0] = 0;
  // Records name a file in the folder: paths, "..", drives, shares and
  // devices are refused before any lookup.
  char folderPath[MAX_PATH + 2];
  if (!name || !GetDirectoryFromID(folder, folderPath)) return 0;
  (void)volume;
  // ResolveNameInFolder reports success as 0; callers of this function get 1 for it.
  return ResolveNameInFolder(folderPath, name, out, MAX_PATH) == 0 ? 1 : 0;
}

i32 DrawPictureFile(const PictureRequest& req) {
  Rect target = req.target;
  bool drawn = false;
  char path[MAX_PATH];
  if (ResolvePicturePath(req.volume, req.folder, req.name, path)) {
    ChoosePictureFile(path);
    if (ItemExists(0, 0, path)) {
      const char* ext = Extension(path);
      if (SameExtension(ext, ".bmp"))
        drawn = DrawBitmapFile(path, req, &target);
      else if (SameExtension(ext, ".wmf"))
        drawn = DrawMetaFile(path, req, &target);
    }
  }
  // A failed draw returns before it touches the target, so the pattern covers the full requested
  // rect.
  if (!drawn) QDFillRect(&target, 4);
  if (req.frame) {
    QDPenNormal();
    u32 black = 0;
    QDRGBForeColor(&black);
    QDFrameRect(&target);
  }
  return 0;
}

i32 GetPictureFileSize(VolumeIndex volume, DirRef folder, const char* name, Rect* size) {
  char path[MAX_PATH];
  // The name is used as it stands: no .bmp or .wmf is chosen for it here, as DrawPictureFile would
  // do.
  if (!ResolvePicturePath(volume, folder, name, path) || !ItemExists(0, 0, path)) return -1;
  PackedDIB dib = LoadDIB(path);
  if (!dib) return -1;
  const void* header = GlobalLock(dib);
  QDSetRect(size, 0, 0, (i16)DIBWidth(header), (i16)DIBHeight(header));
  GlobalUnlock(dib);
  DisposeDIB(dib);
  return 0;
}

Rect FitPictureRect(Rect target, Rect picture) {
  i32 H = picture.bottom - picture.top, W = picture.right - picture.left;
  i32 h = target.bottom - target.top, w = target.right - target.left;
  i32 width, height;
  if (H < W) {
    width = w;
    height = W ? (i32)std::floor((float)h * (float)H / (float)W + 0.5f) : h;
  } else {
    height = h;
    // A picture rect of 0 by 0 comes through this branch and gets the target's own width and
    // height, without a division by zero.
    width = H ? (i32)std::floor((float)w * (float)W / (float)H + 0.5f) : w;
  }
  i32 ch = (target.left + target.right) / 2, cv = (target.top + target.bottom) / 2;
  Rect r;
  // The far edges are computed from the near ones, so an odd size loses no pixel to the halving:
  // width 101 centred on 200 runs from 150 to 251.
  QDSetRect(&r, (i16)(ch - width / 2), (i16)(cv - height / 2), (i16)(ch - width / 2 + width),
            (i16)(cv - height / 2 + height));
  return r;
}
