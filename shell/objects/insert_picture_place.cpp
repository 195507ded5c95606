#include "shell/objects/insert_picture_place.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "geometry/float_to_int.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "toolbox/files/whole_file.h"

namespace {

constexpr i32 kBmpHeadBytes = 26;  // file header, info header size, width and height

u32 Little32(const uint8_t* p) { return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24); }
u16 Little16(const uint8_t* p) { return (u16)(p[0] | (p[1] << 8)); }

bool HasBmpExtension(const char* path) {
  const char* dot = strrchr(path, '.');
  const char* slash = strrchr(path, '\\');
  return dot && (!slash || dot > slash) && _stricmp(dot, ".bmp") == 0;
}

// Width and height from the headers of a BMP file; false when they are not there.
bool ReadBmpPixelSize(const char* path, i64* width, i64* height) {
  uint8_t head[kBmpHeadBytes];
  if (ReadFileContents(0, 0, path, head, sizeof head, nullptr) != 0) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  u32 infoSize = Little32(head + 14);
  if (infoSize == 12) {
    *width = Little16(head + 18);
    *height = Little16(head + 20);
  } else if (infoSize >= 40 && infoSize <= 124) {
    *width = (i32)Little32(head + 18);
    *height = std::llabs((i64)(i32)Little32(head + 22));  // negative: rows stored top-down
  } else {
    return false;
  }
  return *width > 0 && *height > 0;
}

i32 ScaledSide(i64 side, i64 longest) {
  if (longest <= kMaxPicturePixels) return (i32)side;
  i64 scaled = (side * kMaxPicturePixels + longest / 2) / longest;
  return scaled < 1 ? 1 : (i32)scaled;
}

bool InsideWorld(const WRect& r) {
  return r.xMin >= WorldWRect.xMin && r.yMin >= WorldWRect.yMin && r.xMax <= WorldWRect.xMax &&
         r.yMax <= WorldWRect.yMax;
}

// Moves the rect back over the world where it reaches past one edge, then
// cuts what is still outside (a rect larger than the world).
void MoveIntoWorld(WRect* r) {
  i64 dx = 0, dy = 0;
  if (r->xMin < WorldWRect.xMin)
    dx = (i64)WorldWRect.xMin - r->xMin;
  else if (r->xMax > WorldWRect.xMax)
    dx = (i64)WorldWRect.xMax - r->xMax;
  if (r->yMin < WorldWRect.yMin)
    dy = (i64)WorldWRect.yMin - r->yMin;
  else if (r->yMax > WorldWRect.yMax)
    dy = (i64)WorldWRect.yMax - r->yMax;
  SetWRect(r, SaturateI32(r->xMin + dx), SaturateI32(r->yMin + dy), SaturateI32(r->xMax + dx),
           SaturateI32(r->yMax + dy));
  PinWRectToWorld(r);
}

}  // namespace

Rect GetPictureImportSize(const char* fullPath) {
  Rect size;
  QDSetRect(&size, 0, 0, kDefaultPictureSize, kDefaultPictureSize);
  i64 width = 0, height = 0;
  if (!fullPath || !HasBmpExtension(fullPath) || !ReadBmpPixelSize(fullPath, &width, &height)) return size;
  i64 longest = width > height ? width : height;
  QDSetRect(&size, 0, 0, (i16)ScaledSide(width, longest), (i16)ScaledSide(height, longest));
  return size;
}

WRect PictureWorldRect(Rect pixelSize) {
  i32 width = pixelSize.right - pixelSize.left, height = pixelSize.bottom - pixelSize.top;
  Point centre = WorldToScreenPoint(FocusPoint.x, FocusPoint.y);
  Point topLeft = {ClampCoordinate(centre.v - height / 2), ClampCoordinate(centre.h - width / 2)};
  Point bottomRight = {ClampCoordinate(topLeft.v + height), ClampCoordinate(topLeft.h + width)};
  // Unclamped, so that a picture reaching past the world's edge keeps its
  // shape and is shrunk below instead of being squeezed against the edge.
  Rect map = ShellMapRect();
  WPoint a = ScreenToWorldPointInRect(topLeft, map, CurrentView);
  WPoint b = ScreenToWorldPointInRect(bottomRight, map, CurrentView);
  WRect r;
  SetWRect(&r, a.x, b.y, b.x, a.y);
  i32 minimum = PixelsToWorldUnits(kPictureMinPixels);
  while (!InsideWorld(r)) {
    i64 w = (i64)r.xMax - r.xMin, h = (i64)r.yMax - r.yMin;
    if (minimum >= h || (w < 4 && h < 4)) break;
    InsetWRect(&r, (i32)(w / 4), (i32)(h / 4));
  }
  if (!InsideWorld(r)) MoveIntoWorld(&r);
  return r;
}
