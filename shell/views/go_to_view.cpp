/*
 * Turns a saved view into the current one. GoToView checks the rect before it changes anything,
 * marks the map, sizes the window if asked and only then sets the view; MapRectForView works out
 * that window size.
 */
#include "shell/views/go_to_view.h"

#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "shell/window_classes.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

Rect MapRectForView(const ViewRecord& view, Rect largest) {
  Rect r = FitRectToWorldAspect(view.rect, largest);
  double pixels = WorldUnitsPerPixel() * (double)(r.bottom - r.top);
  double fill = pixels > 0 ? (double)((i64)view.rect.yMax - view.rect.yMin) / pixels : 0;
  // The fill is cut to a whole scale before dividing. With a saved scale of 6 and a fill of 4.6, s
  // is 4 and d is 1.5, so a height of 300 becomes 200. A fill below 1 gives 0 and leaves the
  // fitted rect as it is.
  i64 s = (i64)fill;
  if (s <= 0 || view.bitmapMarker <= 0) return r;
  double d = (double)view.bitmapMarker / (double)s;
  if (d > 1.0) {
    r.right = (i16)((r.right - r.left) / d + r.left);
    r.bottom = (i16)((r.bottom - r.top) / d + r.top);
  }
  return r;
}

i32 GoToView(const ViewRecord& view, i32 reportMissing) {
  WRect rect = view.rect;
  PinViewRect(&rect);
  if (rect.xMax <= rect.xMin || rect.yMax <= rect.yMin) return -1;
  if (!(view.bitmapMarker == kLastViewScale && view.fileName[0])) {
    i32 index = MapNameToIndex(view.mapName);
    if (index >= 0) {
      EditMapAt(index)->inUse = 1;
    } else if (reportMissing) {
      char text[kResourceStringSize + 1];
      NoteAlert(GetMessageString(kViewMapMissingMessage, text));
    }
  }
  if (gSettings.ResizeMapWindowToView) {
    ViewRecord pinned = view;
    pinned.rect = rect;
    SizeWindowToMapRect(MapRectForView(pinned, GetDefaultMapRect()));
  }
  SetViewWRect(rect, 1, gSettings.ResizeMapWindowToView ? 0 : 1, 0);
  return 0;
}
