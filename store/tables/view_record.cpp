/*
 * Converts a view between the memory record, the stored big-endian bytes and the settings block's
 * form, and makes the records and file names that go with it. The two disk functions must keep the
 * same offsets: each text field takes its limit plus one byte, and the last field starts at 130
 * and ends at 134, the record size. WriteViewFile passes through ViewRecordToDisk, so a saved file
 * has the zero padding applied there.
 */
#include "store/tables/view_record.h"

#include <cstdio>
#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/wrect_disk.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/text/collation.h"

void ViewRecordFromDisk(const uint8_t* in, ViewRecord* v) {
  CopyTextFieldIn(v->viewName, in, 31);
  CopyTextFieldIn(v->mapName, in + 32, 41);
  WRectFromDisk(in + 74, &v->rect);
  v->bitmapMarker = GetBE32(in + 90);
  // The signed cast keeps negative flags: a stored 0xFF becomes -1, which ViewRecordToDisk writes
  // as 0xFF again.
  v->inUserFolder = (int8_t)in[94];
  v->thirdFlag = (int8_t)in[95];
  CopyTextFieldIn(v->fileName, in + 96, 31);
  v->volume = GetBE16(in + 128);
  v->dirRef = GetBE32(in + 130);
}

namespace {

// A stored text field ends in zeros from its text's end on: an edited name
// shorter than the one before leaves nothing of the old one in the file.
void CopyTextPadded(uint8_t* dst, const char* src, int n) {
  // The length stops at n, so the last of the n + 1 bytes is a zero. With n = 31, a 5-character
  // name becomes 5 bytes of text and 27 zeros.
  size_t length = strnlen(src, (size_t)n);
  memcpy(dst, src, length);
  memset(dst + length, 0, (size_t)n + 1 - length);
}

}  // namespace

void ViewRecordToDisk(const ViewRecord& v, uint8_t* out) {
  CopyTextPadded(out, v.viewName, 31);
  CopyTextPadded(out + 32, v.mapName, 41);
  WRectToDisk(v.rect, out + 74);
  PutBE32(out + 90, v.bitmapMarker);
  out[94] = (uint8_t)v.inUserFolder;
  out[95] = (uint8_t)v.thirdFlag;
  CopyTextPadded(out + 96, v.fileName, 31);
  PutBE16(out + 128, v.volume);
  PutBE32(out + 130, v.dirRef);
}

ViewRecord MakeEmptyView() {
  ViewRecord v;
  memset(&v, 0, sizeof v);
  v.rect = ZeroWRect;
  v.bitmapMarker = kNoViewScale;
  return v;
}

ViewRecord MakeWorldView() {
  ViewRecord v;
  memset(&v, 0, sizeof v);
  v.rect = WorldWRect;
  v.bitmapMarker = kLastViewScale;
  return v;
}

void PinViewRect(WRect* r) { PinWRectToWorld(r); }

void PadViewRect(WRect* r) {
  // The subtraction is done in 64 bits because the height of a tall rect may not fit in 32. A
  // height of 900 adds 30 on each side, and a height below 30 adds nothing.
  i32 pad = (i32)(((i64)r->yMax - r->yMin) / 30);
  OutsetWRect(r, pad, pad);
}

static const char* LastDot(const char* name) { return strrchr(name, '.'); }

bool IsViewFileName(const char* name) {
  const char* dot = LastDot(name);
  // The text from the last dot on is compared, so A.VEW.BAK is not a view file.
  return dot && CompareCollated(dot, ".VEW", -1, 0) == 0;
}

bool MakeViewBitmapName(const char* viewFileName, char* out) {
  const char* dot = LastDot(viewFileName);
  out[0] = 0;
  if (!dot) return false;
  size_t base = (size_t)(dot - viewFileName);
  // The longest result is 31 characters, the 4 of .BTS and a NUL, which is the 36 bytes passed to
  // snprintf.
  if (base > (size_t)kViewFileNameLimit) base = kViewFileNameLimit;
  snprintf(out, 36, "%.*s.BTS", (int)base, viewFileName);
  return true;
}

ViewRecord ViewFromSettings(const SettingsView& s) {
  ViewRecord v;
  memset(&v, 0, sizeof v);
  memcpy(v.viewName, s.viewName, sizeof v.viewName);
  memcpy(v.mapName, s.mapName, sizeof v.mapName);
  // A settings field filled to its last byte has no NUL, so the last byte is given up for one.
  v.viewName[sizeof v.viewName - 1] = 0;
  v.mapName[sizeof v.mapName - 1] = 0;
  v.rect = s.rect;
  v.bitmapMarker = s.bitmapMarker;
  v.inUserFolder = s.inUserFolder;
  v.thirdFlag = s.thirdFlag;
  memcpy(v.fileName, s.fileName, sizeof v.fileName);
  v.fileName[sizeof v.fileName - 1] = 0;
  v.volume = s.volume;
  v.dirRef = s.dirRef;
  return v;
}

// The copy sizes come from the settings fields here and from the record in ViewFromSettings, so
// the text fields of both must have equal lengths.
void ViewToSettings(const ViewRecord& v, SettingsView* s) {
  memcpy(s->viewName, v.viewName, sizeof s->viewName);
  memcpy(s->mapName, v.mapName, sizeof s->mapName);
  s->rect = v.rect;
  s->bitmapMarker = v.bitmapMarker;
  s->inUserFolder = v.inUserFolder;
  s->thirdFlag = v.thirdFlag;
  memcpy(s->fileName, v.fileName, sizeof s->fileName);
  s->volume = v.volume;
  s->dirRef = v.dirRef;
}

// The record is also the address: its volume, dirRef and fileName choose the file and must be set
// before the call.
i32 WriteViewFile(const ViewRecord& view) {
  u8 bytes[kViewRecordSize];
  ViewRecordToDisk(view, bytes);
  FileContents contents;
  contents.volume = view.volume;
  contents.folder = view.dirRef;
  contents.name = view.fileName;
  contents.creator = kVeldranCreator;
  contents.type = kViewFileType;
  contents.buffer = bytes;
  contents.count = kViewRecordSize;
  return WriteFileContents(contents);
}
