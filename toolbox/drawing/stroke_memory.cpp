#include "toolbox/drawing/stroke_memory.h"

#include <cstdlib>
#include <cstring>

namespace {

// A slot holds a line while its generation is the memory's: forgetting is
// one step however many lines were remembered, which a layer whose every
// object carries a label asks for at each object.
struct StrokeSlot {
  u64 line;
  u32 generation;
};

struct StrokeMemoryRec {
  i32 on = 0;
  i32 skipping = 1;
  StrokePen pen = {};
  bool havePen = false;
  StrokeSlot* slots = nullptr;
  u32 capacity = 0;  // a power of two
  u32 count = 0;     // lines of the current generation
  u32 generation = 1;
  i64 leftOut = 0;
};

StrokeMemoryRec gMemory;

bool SamePen(const StrokePen& a, const StrokePen& b) {
  return a.dc == b.dc && a.colour == b.colour && a.type == b.type && a.width == b.width && a.rop == b.rop &&
         QDEqualRect(a.clip, b.clip);
}

u32 PointKey(Point p) { return ((u32)(u16)p.h << 16) | (u16)p.v; }

// Either way round the same key.
u64 LineKey(Point a, Point b) {
  u32 ka = PointKey(a), kb = PointKey(b);
  return ka < kb ? ((u64)ka << 32) | kb : ((u64)kb << 32) | ka;
}

u32 SlotOf(u64 line, u32 capacity) {
  return (u32)((line * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

// The slot of the line, or the empty slot where it belongs.
StrokeSlot* Find(u64 line) {
  u32 mask = gMemory.capacity - 1;
  for (u32 i = SlotOf(line, gMemory.capacity);; i = (i + 1) & mask) {
    StrokeSlot* s = &gMemory.slots[i];
    if (s->generation != gMemory.generation || s->line == line) return s;
  }
}

// Doubles the table (or makes the first), keeping the current lines.
bool Grow() {
  u32 capacity = gMemory.capacity ? gMemory.capacity * 2 : 4096;
  auto* slots = static_cast<StrokeSlot*>(std::calloc(capacity, sizeof(StrokeSlot)));
  if (!slots) return false;
  StrokeSlot* old = gMemory.slots;
  u32 oldCapacity = gMemory.capacity;
  gMemory.slots = slots;
  gMemory.capacity = capacity;
  // A fresh table's zero generations are empty to generation 1 onwards.
  u32 generation = gMemory.generation;
  for (u32 i = 0; i < oldCapacity; ++i) {
    if (old[i].generation != generation) continue;
    StrokeSlot* s = Find(old[i].line);
    *s = old[i];
  }
  std::free(old);
  return true;
}

}  // namespace

const i32& SharedStrokeSkipping = gMemory.skipping;

void SetSharedStrokeSkipping(i32 on) { gMemory.skipping = on; }

void BeginSharedStrokes() {
  ForgetStrokes();
  gMemory.on = 1;
}

void EndSharedStrokes() {
  ForgetStrokes();
  gMemory.on = 0;
}

i32 SharedStrokesOn() { return gMemory.on && gMemory.skipping; }

void ForgetStrokes() {
  gMemory.count = 0;
  gMemory.havePen = false;
  if (++gMemory.generation == 0) {
    // After four thousand million forgets an old slot could pass for new.
    if (gMemory.slots) std::memset(gMemory.slots, 0, (size_t)gMemory.capacity * sizeof(StrokeSlot));
    gMemory.generation = 1;
  }
}

i32 StrokeDrawnBefore(const StrokePen& pen, Point a, Point b) {
  if (!gMemory.havePen || !SamePen(pen, gMemory.pen)) {
    ForgetStrokes();
    gMemory.pen = pen;
    gMemory.havePen = true;
  }
  if ((gMemory.count + 1) * 2 > gMemory.capacity && !Grow()) return 0;
  u64 line = LineKey(a, b);
  StrokeSlot* s = Find(line);
  if (s->generation == gMemory.generation) {
    ++gMemory.leftOut;
    return 1;
  }
  s->line = line;
  s->generation = gMemory.generation;
  ++gMemory.count;
  return 0;
}

i64 StrokesLeftOut() { return gMemory.leftOut; }
