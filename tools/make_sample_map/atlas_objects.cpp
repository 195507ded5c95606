#include "tools/make_sample_map/atlas_objects.h"

#include <algorithm>
#include <cmath>

namespace {

bool CrossesMeridian(const AtlasRing& ring) {
  for (size_t i = 1; i < ring.size(); ++i)
    if (std::fabs(ring[i].lon - ring[i - 1].lon) > 180.0) return true;
  return false;
}

// The ring with its longitudes unwrapped along the way, so that no edge
// jumps by more than 180 degrees; a ring that goes round a pole (Antarctica)
// ends a whole turn from where it began, and is closed through the pole along
// the two meridians it ends on, as the continent it stands for reaches it.
AtlasRing UnwrapRing(const AtlasRing& ring) {
  AtlasRing out = ring;
  double shift = 0.0;
  for (size_t i = 1; i < ring.size(); ++i) {
    double step = ring[i].lon - ring[i - 1].lon;
    if (step > 180.0) shift -= 360.0;
    if (step < -180.0) shift += 360.0;
    out[i].lon = ring[i].lon + shift;
  }
  if (out.size() < 2 || std::fabs(out.back().lon - out.front().lon) < 180.0) return out;
  double lat = 0.0;
  for (const AtlasPoint& p : ring) lat += p.lat;
  double pole = lat < 0 ? -90.0 : 90.0;
  AtlasPoint last = out.back(), first = out.front();
  out.push_back({last.lon, pole});
  out.push_back({first.lon, pole});
  out.push_back(first);
  return out;
}

// The part of a ring on one side of longitude 180, the ring unwrapped
// (keepEast: lon <= 180, else lon >= 180). A cut edge runs along the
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

// Twice the ring's area in square degrees: a piece cut off along the
// meridian alone encloses nothing.
double RingArea2(const AtlasRing& ring) {
  double a = 0.0;
  for (size_t i = 1; i < ring.size(); ++i) a += ring[i - 1].lon * ring[i].lat - ring[i].lon * ring[i - 1].lat;
  return std::fabs(a);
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
      AtlasRing unwrapped = UnwrapRing(ring);
      double least = unwrapped.front().lon;
      for (const AtlasPoint& p : unwrapped) least = std::min(least, p.lon);
      // The westmost point from 180 W on: the ring, at most a turn wide,
      // then lies across 180 E alone, where it is cut.
      double turn = 0.0;
      while (least + turn < -180.0) turn += 360.0;
      while (least + turn >= 180.0) turn -= 360.0;
      for (AtlasPoint& p : unwrapped) p.lon += turn;
      AtlasRing eastPart = ClipAtMeridian(unwrapped, true), westPart = ClipAtMeridian(unwrapped, false);
      if (RingArea2(eastPart) > 0) AddRing(&east, ToWorld(eastPart, 0));
      if (RingArea2(westPart) > 0) AddRing(&west, ToWorld(westPart, -360.0));
    }
  }
  if (!west.rings.empty()) out->push_back(std::move(west));
  if (!east.rings.empty()) out->push_back(std::move(east));
}
