/*
 * Picks states by their numeric id, gathers their points into one world rectangle with a margin,
 * and packs a rectangle with its names and scale into a view record.
 */
#include "tools/make_sample_map/entry_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

i32 IsContiguousState(const AtlasFeature& state) {
  // Checking both characters first keeps atoi from accepting an id such as "1x" as 1.
  if (state.id.size() != 2 || !isdigit((unsigned char)state.id[0]) || !isdigit((unsigned char)state.id[1])) return 0;
  int code = atoi(state.id.c_str());
  return code >= 1 && code < 60 && code != 2 && code != 15;
}

WRect ContiguousStatesRect(const std::vector<AtlasFeature>& states) {
  WRect bounds = EmptyWRect;
  for (const AtlasFeature& state : states) {
    if (!IsContiguousState(state)) continue;
    for (const AtlasPolygon& polygon : state.polygons)
      for (const AtlasRing& ring : polygon.rings)
        for (const AtlasPoint& p : ring) ExtendWRect(AtlasWorldY(p.lat), AtlasWorldX(p.lon), &bounds);
  }
  if (bounds.xMax <= bounds.xMin || bounds.yMax <= bounds.yMin) return EmptyWRect;
  // Integer division: a side of 1000 units gains 20 at both ends and becomes 1040; below 50 units
  // it gains nothing.
  i32 marginX = (bounds.xMax - bounds.xMin) / 50, marginY = (bounds.yMax - bounds.yMin) / 50;
  return {bounds.xMin - marginX, bounds.yMin - marginY, bounds.xMax + marginX, bounds.yMax + marginY};
}

SettingsView MakeSampleEntryView(const char* viewName, const char* mapName, WRect rect) {
  SettingsView view;
  // Fields not set below stay zero.
  memset(&view, 0, sizeof view);
  snprintf(view.viewName, sizeof view.viewName, "%s", viewName);
  snprintf(view.mapName, sizeof view.mapName, "%s", mapName);
  view.rect = rect;
  view.bitmapMarker = kSampleEntryScale;
  return view;
}
