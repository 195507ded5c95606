// A country's coastline at the world's full extent has a dozen vertices to
// each pixel; reading them from the .OBJ and placing each on the screen was
// most of such a frame, though all but one of every dozen land on the pixel
// of the one before. A thinned copy keeps, part by part, a vertex only where
// it lies 0.4 pixels or more from the last one kept, and always a part's
// first and last vertex, so a ring still closes where it did and no line
// moves by more than 0.4 pixels before rounding.
//
// The copies are made for bands of scales, four for each power of two of
// world units to the pixel: a copy made for the band's finest pixel serves
// every scale of the band. They are kept by the layer file's path and only
// for a file read whole into memory, whose size and last-write time say it
// is the same file; a change the program makes to it, or another program's,
// drops them with the file's copy. Where a band's thinning would keep nearly
// every vertex the band takes the object's whole copy instead, as do scales
// finer than any band.
#include "render/thinned_outlines.h"

#include <windows.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/draw_state.h"
#include "store/records/vertex_file.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_changes.h"
#include "toolbox/files/read_copies.h"

namespace {

// Fewer vertices than this are walked as they are: a copy would save less
// than its look-up costs.
constexpr i32 kLeastThinned = 48;
// A band whose thinning keeps more than this share of the vertices takes
// the object's whole copy instead of a copy of its own.
constexpr i32 kKeptShareNum = 15, kKeptShareDen = 16;
// All copies together; past it every copy is forgotten and made anew as
// needed, which bounds the memory of a session that zooms through many bands.
constexpr size_t kMostThinnedVertices = 2u << 20;
// Bands of scales: four to each power of two of world units to the pixel.
// A copy made for a band's finest pixel keeps its vertices at least 0.4 of
// it apart, 0.34 to 0.4 pixels at every scale of the band: at half a pixel a
// wide line's notches began to close and open.
constexpr i32 kBandsPerOctave = 4;
constexpr double kLeastApart = 0.4;
constexpr i32 kLastBand = 31 * kBandsPerOctave;
// The finest band thinned: below 8 world units to the pixel no map data has
// vertices closer than a pixel.
constexpr i32 kFinestBand = 3 * kBandsPerOctave;

struct Thinned {
  std::vector<ThinnedVertex> v;  // empty: drawn from the file, or from the whole copy
  bool whole = false;            // the band takes the object's whole copy
  std::vector<ThinnedRun> runs;  // made at the copy's first look-up
};

i64 gVisited = 0;

std::vector<ThinnedRun> RunsOf(const std::vector<ThinnedVertex>& v) {
  std::vector<ThinnedRun> runs(v.size() / kThinnedRun);
  for (size_t k = 0; k < runs.size(); ++k) {
    ThinnedRun& r = runs[k];
    r.bounds = EmptyWRect;
    r.withinPart = true;
    for (size_t i = k * kThinnedRun; i < (k + 1) * kThinnedRun; ++i) {
      ExtendWRect(v[i].y, v[i].x, &r.bounds);
      if (v[i].flag) r.withinPart = false;
    }
  }
  return runs;
}

bool BeyondOneSide(WRect b, WRect r) { return b.xMax < r.xMin || b.xMin > r.xMax || b.yMax < r.yMin || b.yMin > r.yMax; }

// The band number under which an object's whole copy is kept: every vertex,
// for the bands whose thinning would keep nearly all and for scales finer
// than any band. Read from memory, a vertex costs a fraction of one read
// from the file's record, which checks each against the record's room.
constexpr i32 kWholeBand = 0xFF;

struct ThinnedFile {
  u64 size = 0, written = 0, changed = 0;
  u32 clock = 0;  // the program's file-change clock when the first copy was made
  WRect layerBounds = {0, 0, 0, 0};
  std::unordered_map<u64, Thinned> objects;  // by position and band
};

struct ThinningRec {
  std::unordered_map<std::string, ThinnedFile> files;
  size_t vertices = 0;
  u64 made = 0, dropped = 0;
  // The file of the last look-up: a drawing asks for each of its objects.
  std::string lastPath;
  ThinnedFile* last = nullptr;
};

ThinningRec& Thinning() {
  static ThinningRec t;
  return t;
}

u64 Key(i32 position, i32 band) { return ((u64)(u32)position << 8) | (u32)band; }

bool SameRect(WRect a, WRect b) { return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax; }

void Empty(ThinnedFile* file) {
  ThinningRec& t = Thinning();
  for (auto& o : file->objects) {
    if (o.second.v.empty()) continue;
    t.vertices -= o.second.v.size();
    ++t.dropped;
  }
  file->objects.clear();
}

// The world units of the band's finest pixel: the band's quarter of a
// power of two.
double BandPixel(i32 band) { return std::ldexp(std::pow(2.0, (band % kBandsPerOctave) / (double)kBandsPerOctave), band / kBandsPerOctave); }

// The band of the drawing's pixel (its world units, the smaller of the two
// axes'): the last whose finest pixel is no larger. -1 when too fine to thin.
i32 DrawingBand() {
  const DrawingStateRec& s = DrawingState;
  if (s.hhi <= s.hlo || s.vhi <= s.vlo) return -1;
  double ux = ((double)s.xhi - s.xlo) / ((double)s.hhi - s.hlo);
  double uy = ((double)s.yhi - s.ylo) / ((double)s.vhi - s.vlo);
  double u = ux < uy ? ux : uy;
  if (!(u >= BandPixel(kFinestBand))) return -1;
  i32 band = (i32)std::floor(std::log2(u) * kBandsPerOctave);
  // The logarithm's rounding may land a pixel on the wrong side of a band's edge.
  while (band > kFinestBand && BandPixel(band) > u) --band;
  while (band < kLastBand && BandPixel(band + 1) <= u) ++band;
  return band;
}

// The file's copies while they are still its own, emptied when it changed;
// null for a file not read whole (one the program has just written), whose
// copies are emptied when it changed all the same.
ThinnedFile* FileOf(BufferedFile* f) {
  if (!f || f->ref == 0) return nullptr;
  u64 size = 0, written = 0, changed = 0;
  u32 opened = 0;
  const bool copy = LookOfMemoryCopy(f->ref, &size, &written, &changed, &opened);
  const char* path = PathOfOpenFile(f->ref);
  ThinningRec& t = Thinning();
  ThinnedFile* file = t.last && t.lastPath == path ? t.last : nullptr;
  if (!file && !copy) {
    auto it = t.files.find(path);
    if (it == t.files.end()) return nullptr;
    file = &it->second;
  } else if (!file) {
    file = &t.files[path];
  }
  t.lastPath = path;
  t.last = file;
  if (!copy) {
    if (FileChangedSince(path, file->clock)) Empty(file);
    return nullptr;
  }
  const WRect bounds = DrawingState.layerBounds;
  if (file->size != size || file->written != written || file->changed != changed ||
      !SameRect(file->layerBounds, bounds) ||
      FileChangedSince(path, file->clock)) {
    Empty(file);
    file->size = size;
    file->written = written;
    file->changed = changed;
    file->layerBounds = bounds;
    file->clock = FileChangeClock();
  }
  return file;
}

// What the walk would take as it is: every vertex within the world and the
// layer's bounds (the walk ends at one beyond them), and not (0, 0).
bool Plain(i32 x, i32 y, WRect layer) {
  if ((x == 0 && y == 0) || x < 0 || y < 0 || x > kWorldMaxX || y > kWorldMaxY) return false;
  return x >= layer.xMin && x <= layer.xMax && y >= layer.yMin && y <= layer.yMax;
}

i64 Distance2(const ThinnedVertex& a, const ThinnedVertex& b) {
  i64 dx = (i64)a.x - b.x, dy = (i64)a.y - b.y;
  return dx * dx + dy * dy;
}

// One part's vertices thinned onto out. The part's extreme vertices east,
// west, north and south are kept whatever their neighbours: the part then
// spans the same pixel columns and rows as its own vertices do, so an
// island of a pixel or two still paints them.
void ThinPart(const ThinnedVertex* part, i32 n, i64 least2, std::vector<ThinnedVertex>* out) {
  i32 west = 0, east = 0, south = 0, north = 0;
  for (i32 i = 1; i < n; ++i) {
    if (part[i].x < part[west].x) west = i;
    if (part[i].x > part[east].x) east = i;
    if (part[i].y < part[south].y) south = i;
    if (part[i].y > part[north].y) north = i;
  }
  out->push_back(part[0]);
  for (i32 i = 1; i + 1 < n; ++i)
    if (i == west || i == east || i == south || i == north || Distance2(part[i], out->back()) >= least2)
      out->push_back(part[i]);
  if (n > 1) out->push_back(part[n - 1]);
}

// Every vertex of the object into all; false in *plain when one rules a
// copy out (an invisible segment, a vertex the walk stops at, a first
// vertex that starts no part). 0, or the read's failure (reported).
i32 ReadWhole(BufferedFile* f, i32 count, i32 cursor, std::vector<ThinnedVertex>* all, bool* plain) {
  all->clear();
  all->reserve((size_t)count);
  *plain = false;
  const WRect layer = DrawingState.layerBounds;
  for (i32 i = 0; i < count; ++i) {
    ThinnedVertex v;
    i16 mask = 0;
    i32 err = FSGetObjectSegWithMask(f, &cursor, &v.flag, &v.y, &v.x, &mask);
    if (err) return err;
    if ((mask & 0x8000) || !Plain(v.x, v.y, layer)) return 0;
    all->push_back(v);
  }
  *plain = (*all)[0].flag != 0;
  return 0;
}

// The vertices thinned for the band; false when nearly all are kept.
bool ThinForBand(const std::vector<ThinnedVertex>& all, i32 band, std::vector<ThinnedVertex>* kept) {
  const double least = BandPixel(band) * kLeastApart;
  const i64 least2 = (i64)std::ceil(least * least);
  const i32 count = (i32)all.size();
  kept->reserve((size_t)count / 4);
  for (i32 i = 0; i < count;) {
    i32 end = i + 1;
    while (end < count && all[(size_t)end].flag == 0) ++end;
    ThinPart(&all[(size_t)i], end - i, least2, kept);
    i = end;
  }
  if ((i64)kept->size() * kKeptShareDen > (i64)count * kKeptShareNum) return false;
  kept->shrink_to_fit();
  return true;
}

// Holds a new copy's vertices in the count, first forgetting every copy
// when they would pass the limit.
void MakeRoom(size_t vertices) {
  ThinningRec& t = Thinning();
  if (t.vertices + vertices > kMostThinnedVertices)
    for (auto& other : t.files) Empty(&other.second);
}

// The band's entry for the object made: its thinned copy, or a note that
// it takes the whole copy (made with it when missing), or a note that it is
// drawn from the file. 0, or the read's failure (reported; the note then
// leaves the object to the file).
i32 MakeEntry(BufferedFile* f, ThinnedFile* file, i32 position, i32 count, i32 cursor, i32 band) {
  ThinningRec& t = Thinning();
  std::vector<ThinnedVertex> all;
  bool plain = false;
  i32 err = 0;
  // Another band's whole copy holds the vertices already: zooming through
  // the bands reads the file once.
  auto whole = file->objects.find(Key(position, kWholeBand));
  if (whole != file->objects.end() && !whole->second.v.empty() && band != kWholeBand) {
    std::vector<ThinnedVertex> kept;
    Thinned made;
    made.whole = !ThinForBand(whole->second.v, band, &kept);
    if (!made.whole) {
      MakeRoom(kept.size());
      t.vertices += kept.size();
      ++t.made;
      made.v = std::move(kept);
    }
    file->objects.emplace(Key(position, band), std::move(made));
    return 0;
  }
  err = ReadWhole(f, count, cursor, &all, &plain);
  Thinned made;
  std::vector<ThinnedVertex> kept;
  if (!err && plain && (band == kWholeBand || !ThinForBand(all, band, &kept))) {
    made.whole = true;
    if (file->objects.find(Key(position, kWholeBand)) == file->objects.end()) {
      MakeRoom(all.size());
      t.vertices += all.size();
      ++t.made;
      Thinned whole;
      whole.v = std::move(all);
      file->objects.emplace(Key(position, kWholeBand), std::move(whole));
    }
  } else if (!err && plain) {
    MakeRoom(kept.size());
    t.vertices += kept.size();
    ++t.made;
    made.v = std::move(kept);
  }
  if (band != kWholeBand || !made.whole) file->objects.emplace(Key(position, band), std::move(made));
  return err;
}

}  // namespace

bool MayDrawThinned(const ObjectDrawing* d) {
  const DrawingStateRec& s = DrawingState;
  if (!OutlineThinning || !PieceCulling || d->tags || d->outline || s.names || s.offsetH != 0 || s.offsetV != 0)
    return false;
  if (IsRecordingMetafile || IsPrinting || s.flags[kDrawVector]) return false;
  HDC dc = QDCurrentDC();
  return dc && GetObjectType(dc) == OBJ_MEMDC;
}

i32 FindThinnedOutline(BufferedFile* f, i32 position, ThinnedOutline* out) {
  *out = ThinnedOutline();
  i32 count = 0, cursor = 0;
  // A count the record cannot hold is the drawing's own to report.
  if (FSGetObjectNumSegs(f, position, &count, &cursor) != 0 || count < kLeastThinned) return 0;
  const i32 thinBand = DrawingBand();
  const i32 band = thinBand < 0 ? kWholeBand : thinBand;
  ThinnedFile* file = FileOf(f);
  if (!file) return 0;
  auto it = file->objects.find(Key(position, band));
  if (it == file->objects.end()) {
    // A failed read leaves no copy to try again: the later drawings read
    // the object's own vertices and meet the failure there.
    i32 err = MakeEntry(f, file, position, count, cursor, band);
    if (err) return err;
    it = file->objects.find(Key(position, band));
    if (it == file->objects.end()) return 0;
  }
  if (it->second.whole) it = file->objects.find(Key(position, kWholeBand));
  if (it == file->objects.end() || it->second.v.empty()) return 0;
  if (it->second.runs.empty() && it->second.v.size() >= (size_t)kThinnedRun) it->second.runs = RunsOf(it->second.v);
  out->v = it->second.v.data();
  out->count = (i32)it->second.v.size();
  out->runs = it->second.runs.empty() ? nullptr : it->second.runs.data();
  return 0;
}

i32 ThinnedPartSegments(const ThinnedOutline& t, i32* index, Segment* segs, WRect* bounds) {
  *bounds = EmptyWRect;
  const i32 first = *index;
  i32 end = first + 1;
  while (end < t.count && t.v[end].flag == 0) ++end;
  const ThinnedVertex& a = t.v[first];
  ExtendWRect(a.y, a.x, bounds);
  i32 n = 0;
  if (end - first == 1) segs[n++] = {a.x, a.y, a.x, a.y};
  for (i32 i = first + 1; i < end; ++i) {
    const ThinnedVertex& p = t.v[i - 1];
    const ThinnedVertex& q = t.v[i];
    ExtendWRect(q.y, q.x, bounds);
    segs[n++] = {p.x, p.y, q.x, q.y};
  }
  const ThinnedVertex& z = t.v[end - 1];
  if (end - first > 1 && (z.x != a.x || z.y != a.y)) segs[n++] = {z.x, z.y, a.x, a.y};
  *index = end;
  gVisited += end - first;
  return n;
}

i32 ThinnedPartSegmentsNear(const ThinnedOutline& t, i32* index, Segment* segs, WRect* bounds, WRect clip,
                            i32* whole) {
  *bounds = EmptyWRect;
  const i32 first = *index;
  const i32 runCount = t.runs ? t.count / kThinnedRun : 0;
  const ThinnedVertex& a = t.v[first];
  ExtendWRect(a.y, a.x, bounds);
  i32 n = 0, full = 0, visited = 1;
  if (first + 1 >= t.count || t.v[first + 1].flag != 0) segs[n++] = {a.x, a.y, a.x, a.y}, ++full;
  i32 prev = first, i = first + 1;
  while (i < t.count && t.v[i].flag == 0) {
    const i32 k = i / kThinnedRun;
    if (i % kThinnedRun == 0 && k < runCount && t.runs[k].withinPart && BeyondOneSide(t.runs[k].bounds, clip)) {
      const ThinnedVertex& p = t.v[prev];
      const ThinnedVertex& q = t.v[i];
      const ThinnedVertex& z = t.v[i + kThinnedRun - 1];
      *bounds = UnionWRect(*bounds, t.runs[k].bounds);
      segs[n++] = {p.x, p.y, q.x, q.y};
      segs[n++] = {q.x, q.y, z.x, z.y};
      full += kThinnedRun;
      visited += 2;
      prev = i + kThinnedRun - 1;
      i += kThinnedRun;
      continue;
    }
    const ThinnedVertex& p = t.v[prev];
    const ThinnedVertex& q = t.v[i];
    ExtendWRect(q.y, q.x, bounds);
    segs[n++] = {p.x, p.y, q.x, q.y};
    ++full;
    ++visited;
    prev = i++;
  }
  const ThinnedVertex& z = t.v[i - 1];
  if (i - first > 1 && (z.x != a.x || z.y != a.y)) segs[n++] = {z.x, z.y, a.x, a.y}, ++full;
  *index = i;
  *whole = full;
  gVisited += visited;
  return n;
}

i64 ThinnedVerticesVisited() { return gVisited; }

void DropThinnedOutlines() {
  ThinningRec& t = Thinning();
  for (auto& file : t.files) Empty(&file.second);
  t.files.clear();
  t.last = nullptr;
  t.lastPath.clear();
}

ThinningCounts CountThinnedOutlines() {
  ThinningRec& t = Thinning();
  ThinningCounts c = {t.made, t.dropped, 0, t.vertices};
  for (auto& file : t.files)
    for (auto& o : file.second.objects) c.kept += o.second.v.empty() ? 0 : 1;
  return c;
}
