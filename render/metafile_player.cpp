/*
 * Plays a metafile held in memory into a DC, passing a record to PlayMetaFileRecord only after its
 * own checks. ReadMetaFileLayout finds and checks the header; PlayMetaFileBytesChecked then walks
 * the records, asking Skipped, SoundParameters and NamedIndexes about each one and ObjectTable
 * whether the named slots are filled. A record that fails is passed over and the walk goes on,
 * while a bad record length ends it, since the next record cannot be found. Slot numbers must stay
 * in step with the file throughout, so a creation that is passed over still fills its slot.
 */
#include "render/metafile_player.h"

#include <cstring>
#include <vector>

#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/picture_file.h"

namespace {

enum : u16 {
  kMetaEOF = 0x0000,
  kMetaEscape = 0x0626,
  kMetaSelectObject = 0x012D,
  kMetaDeleteObject = 0x01F0,
  kMetaSelectPalette = 0x0234,
  kMetaSelectClipRegion = 0x012C,
  kMetaFillRegion = 0x0228,
  kMetaFrameRegion = 0x0429,
  kMetaInvertRegion = 0x012A,
  kMetaPaintRegion = 0x012B,
  kMetaCreatePalette = 0x00F7,
  kMetaCreatePatternBrush = 0x01F9,
  kMetaCreatePen = 0x02FA,
  kMetaCreateFont = 0x02FB,
  kMetaCreateBrush = 0x02FC,
  kMetaCreateRegion = 0x06FF,
  kMetaDIBCreatePatternBrush = 0x0142,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaPolyPolygon = 0x0538,
  kMetaTextOut = 0x0521,
  kMetaExtTextOut = 0x0A32,
  kMetaDIBBitBlt = 0x0940,
  kMetaDIBStretchBlt = 0x0B41,
  kMetaStretchDIB = 0x0F43,
  kMetaBitBlt = 0x0922,
  kMetaStretchBlt = 0x0B23,
  kMetaSetDIBToDev = 0x0D33,
  kMetaSetPalEntries = 0x0037,
  kMetaAnimatePalette = 0x0436,
  kMetaResizePalette = 0x0139,
};

// Room behind every copied record, so that what a player reads at fixed
// places of a short record is zeros of this buffer.
const size_t kRecordSlack = 256;

u16 Word(const uint8_t* p) { return (u16)(p[0] | (p[1] << 8)); }
u32 Dword(const uint8_t* p) { return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24); }

class ObjectTable {
 public:
  // Keeps one slot even for a count of 0, so that Table() has an array to point to; count_ stays 0
  // and no index passes InUse.
  explicit ObjectTable(u16 count) : slots_(count ? count : 1, nullptr), count_(count) {}
  ~ObjectTable() {
    for (HGDIOBJ h : slots_)
      if (h) DeleteObject(h);
  }
  HANDLETABLE* Table() { return reinterpret_cast<HANDLETABLE*>(slots_.data()); }
  u16 Count() const { return count_; }
  bool InUse(u32 index) const { return index < count_ && slots_[index]; }
  // The lowest free slot is the one the player gives a new object: with slots 0 to 2 filled and 1
  // deleted, the next creation goes into 1.
  i32 FirstFree() const {
    for (u16 i = 0; i < count_; ++i)
      if (!slots_[i]) return i;
    return -1;
  }
  // Fills the slot a skipped creation would have taken, so later indexes
  // still name the objects they were written for.
  void Placeholder(i32 slot) { slots_[slot] = CreateSolidBrush(RGB(255, 255, 255)); }
  void Clear(u32 index) {
    if (index < count_) slots_[index] = nullptr;
  }

 private:
  std::vector<HGDIOBJ> slots_;
  u16 count_;
};

bool IsCreation(u16 f) {
  return f == kMetaCreatePalette || f == kMetaCreatePatternBrush || f == kMetaCreatePen || f == kMetaCreateFont ||
         f == kMetaCreateBrush || f == kMetaCreateRegion || f == kMetaDIBCreatePatternBrush;
}

// A packed DIB at p within n bytes that holds what its header says.
bool SoundDIB(const uint8_t* p, size_t n) { return n >= 12 && CheckPackedDIB(p, n) == 0; }

// Whether the record's parameters (n bytes at p) hold what the record says.
bool SoundParameters(u16 f, const uint8_t* p, size_t n, u32 sizeWords) {
  switch (f) {
    case kMetaCreatePen: return n >= 10;
    case kMetaCreateBrush: return n >= 8;
    case kMetaCreateFont: return n >= 18;
    case kMetaCreatePalette: return n >= 4 && 4 + (size_t)Word(p + 2) * 4 <= n;
    case kMetaSetPalEntries:
    case kMetaAnimatePalette: return n >= 4 && 4 + (size_t)Word(p + 2) * 4 <= n;
    case kMetaDIBCreatePatternBrush: return n >= 4 && SoundDIB(p + 4, n - 4);
    case kMetaPolygon:
    case kMetaPolyline: return n >= 2 && 2 + (size_t)Word(p) * 4 <= n;
    case kMetaPolyPolygon: {
      if (n < 2) return false;
      size_t polys = Word(p);
      // The count array has to fit before it is summed. Polygons of 3 and 4 points need 2 + 4 + 28
      // = 34 bytes.
      if (2 + polys * 2 > n) return false;
      size_t points = 0;
      for (size_t i = 0; i < polys; ++i) points += Word(p + 2 + 2 * i);
      return 2 + polys * 2 + points * 4 <= n;
    }
    case kMetaTextOut: {
      if (n < 2) return false;
      size_t count = Word(p);
      // The string is padded to an even length and two coordinates follow: 5 characters need 2 + 6
      // + 4 = 12 bytes.
      return 2 + ((count + 1) & ~(size_t)1) + 4 <= n;
    }
    case kMetaExtTextOut: {
      if (n < 8) return false;
      size_t count = Word(p + 4);
      u16 options = Word(p + 6);
      size_t need = 8 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0) + count;
      return need <= n;
    }
    case kMetaDIBBitBlt:
      // The form without a bitmap is known by its size in words, the function's high byte plus 3:
      // 0x0940 gives 9 + 3 = 12 words, 24 bytes, of which 18 follow the 6-byte record head.
      if (sizeWords == (u32)(f >> 8) + 3) return n >= 18;
      return n >= 16 && SoundDIB(p + 16, n - 16);
    case kMetaDIBStretchBlt:
      if (sizeWords == (u32)(f >> 8) + 3) return n >= 22;
      return n >= 20 && SoundDIB(p + 20, n - 20);
    case kMetaStretchDIB: return n >= 22 && SoundDIB(p + 22, n - 22);
    default: return true;
  }
}

// The object indexes a record names: first and, for region paints with a brush, second.
i32 NamedIndexes(u16 f, const uint8_t* p, size_t n, u32 out[2]) {
  switch (f) {
    case kMetaSelectObject:
    case kMetaDeleteObject:
    case kMetaSelectPalette:
    case kMetaSelectClipRegion:
    case kMetaInvertRegion:
    case kMetaPaintRegion:
      // Too short to hold its index, the record is refused by the caller; 0 would let it play
      // unchecked.
      if (n < 2) return -1;
      out[0] = Word(p);
      return 1;
    case kMetaFillRegion:
      if (n < 4) return -1;
      out[0] = Word(p + 2);  // region
      out[1] = Word(p);      // brush
      return 2;
    case kMetaFrameRegion:
      if (n < 8) return -1;
      out[0] = Word(p + 6);  // region
      out[1] = Word(p + 4);  // brush
      return 2;
    default: return 0;
  }
}

bool Skipped(u16 f) {
  return f == kMetaEscape || f == kMetaBitBlt || f == kMetaStretchBlt || f == kMetaSetDIBToDev ||
         f == kMetaCreatePatternBrush || f == kMetaCreateRegion || f == kMetaResizePalette;
}

}  // namespace

i32 ReadMetaFileLayout(const uint8_t* data, size_t size, size_t* metaStart, Rect* bounds) {
  size_t start = 0;
  i32 placeable = 0;
  if (IsPlaceableMetaFileBytes(data, size)) {
    if (size < (size_t)kPlaceableHeaderSize) return -1;
    if (bounds) {
      QDSetRect(bounds, (i16)Word(data + 6), (i16)Word(data + 8), (i16)Word(data + 10), (i16)Word(data + 12));
    }
    start = kPlaceableHeaderSize;
    placeable = 1;
  }
  // size - start cannot wrap: start is above 0 only after size was found to hold the placeable
  // header.
  if (size - start < (size_t)kMetaHeaderSize) return -1;
  const uint8_t* h = data + start;
  u16 type = Word(h), headerWords = Word(h + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return -1;
  if (MetaFileBytesFromHeader(h, size - start) < 0) return -1;
  if (metaStart) *metaStart = start;
  return placeable;
}

i32 PlayMetaFileBytesChecked(HDC dc, const uint8_t* data, size_t size) {
  size_t start = 0;
  if (ReadMetaFileLayout(data, size, &start, nullptr) < 0) return -1;
  const uint8_t* meta = data + start;
  // Not negative here, as ReadMetaFileLayout has refused such a header; the size the header gives
  // is then cut to the bytes there are.
  size_t total = (size_t)MetaFileBytesFromHeader(meta, size - start);
  if (total > size - start) total = size - start;
  u16 objects = Word(meta + 10);
  u32 maxRecord = Dword(meta + 12);
  // The objects the records make are deselected (the DC put back) before
  // the table deletes them.
  int savedDC = SaveDC(dc);
  i32 played = 0;
  {
    ObjectTable table(objects);
    std::vector<uint8_t> record;
    size_t at = (size_t)kMetaHeaderSize;
    while (at + 6 <= total) {
      u32 words = Dword(meta + at);
      u16 f = Word(meta + at + 4);
      // Fewer than 3 words could not hold the size and function, and 0 would never move the walk
      // on; a largest record of 0 in the header sets no limit. The 64-bit product keeps a huge
      // size from wrapping past the test.
      if (words < 3 || (maxRecord && words > maxRecord) || (u64)words * 2 > total - at) break;
      size_t bytes = (size_t)words * 2;
      if (f == kMetaEOF) break;
      const uint8_t* params = meta + at + 6;
      size_t n = bytes - 6;
      bool play = !Skipped(f) && SoundParameters(f, params, n, words);
      u32 idx[2] = {0, 0};
      i32 named = NamedIndexes(f, params, n, idx);
      if (named < 0) play = false;
      for (i32 i = 0; i < named && play; ++i)
        if (!table.InUse(idx[i])) play = false;
      i32 freeSlot = -1;
      if (IsCreation(f)) {
        // Looked up before playing, while the slot is still empty, so that the test after playing
        // can tell whether the creation filled it.
        freeSlot = table.FirstFree();
        if (freeSlot < 0) play = false;
      }
      if (play) {
        record.assign(bytes + kRecordSlack, 0);
        std::memcpy(record.data(), meta + at, bytes);
        PlayMetaFileRecord(dc, table.Table(), reinterpret_cast<METARECORD*>(record.data()), table.Count());
        // The object is gone, so the slot must not be deleted again by the table and is free for
        // the next creation.
        if (f == kMetaDeleteObject) table.Clear(idx[0]);
        ++played;
      }
      if (freeSlot >= 0 && !table.InUse((u32)freeSlot)) table.Placeholder(freeSlot);
      at += bytes;
    }
    RestoreDC(dc, savedDC);
  }
  return played;
}
