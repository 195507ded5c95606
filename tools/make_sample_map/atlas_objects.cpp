#include "tools/make_sample_map/atlas_objects.h"

#include <cmath>

namespace {

bool CrossesMeridian(const AtlasRing& ring) {
  for (size_t i = 1; i < ring.size(); ++i)
    if (std::fabs(ring[i].lon - ring[i - 1].lon) > 180.0) return true;
  return false;
}

// The part of a ring on one side of longitude 180, with longitudes unwrapped
// to 0..360 (keepEast: lon <= 180, else lon >= 180). A cut edge runs along the
// meridian, which keeps the piece closed.
AtlasRing ClipAtMeridian(const AtlasRing& unwrapped, bool keepEast) {
  AtlasRing out;
  auto inside = [keepEast](const AtlasPoint& p) { return keepEast ? p.lon <= 180.0 : p.lon >= 180.0; };
  size_t n = unwrapped.size() - 1;  // the closing point repeats the first
  for (size_t i = 0; i < n; ++i) {
    const AtlasPoint& a = unwrapped[i];
    const AtlasPoint& b = unwrapped[(i + 1) % n];
    bool ina = inside(a), inb = inside(b);
    if (ina) out.push_back(a);
    if (ina != inb) {
      double t = (180.0 - a.lon) / (b.lon - a.lon);
      out.push_back({180.0, a.lat + t * (b.lat - a.lat)});
    }
  }
  if (!out.empty()) out.push_back(out.front());
  return out;
}

std::vector<WPoint> ToWorld(const AtlasRing& ring, double shift) {
  std::vector<WPoint> w;
  w.reserve(ring.size());
  for (const AtlasPoint& p : ring) w.push_back({AtlasWorldX(p.lon + shift), AtlasWorldY(p.lat)});
  return w;
}

void AddRing(SampleObject* o, std::vector<WPoint> ring) {
  if (ring.size() < 4) return;
  for (const WPoint& p : ring) ExtendWRect(p.y, p.x, &o->bounds);
  o->rings.push_back(std::move(ring));
}

}  // namespace

void AtlasFeatureToObjects(const AtlasFeature& feature, std::vector<SampleObject>* out) {
  SampleObject west, east;
  west.name = east.name = AtlasNameToWindows1252(feature.name);
  west.bounds = east.bounds = EmptyWRect;
  for (const AtlasPolygon& polygon : feature.polygons) {
    for (const AtlasRing& ring : polygon.rings) {
      if (!CrossesMeridian(ring)) {
        bool isEast = true;
        for (const AtlasPoint& p : ring) isEast = isEast && p.lon > 0;
        AddRing(isEast ? &east : &west, ToWorld(ring, 0));
        continue;
      }
      AtlasRing unwrapped = ring;
      for (AtlasPoint& p : unwrapped)
        if (p.lon < 0) p.lon += 360.0;
      AddRing(&east, ToWorld(ClipAtMeridian(unwrapped, true), 0));
      AddRing(&west, ToWorld(ClipAtMeridian(unwrapped, false), -360.0));
    }
  }
  if (!west.rings.empty()) out->push_back(std::move(west));
  if (!east.rings.empty()) out->push_back(std::move(east));
}
