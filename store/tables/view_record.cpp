#include "store/tables/view_record.h"

#include "store/records/big_endian.h"
#include "store/records/wrect_disk.h"

void ViewRecordFromDisk(const uint8_t* in, ViewRecord* v) {
  CopyTextFieldIn(v->viewName, in, 31);
  CopyTextFieldIn(v->mapName, in + 32, 41);
  WRectFromDisk(in + 74, &v->rect);
  v->bitmapMarker = GetBE32(in + 90);
  v->inUserFolder = (int8_t)in[94];
  v->thirdFlag = (int8_t)in[95];
  CopyTextFieldIn(v->fileName, in + 96, 31);
  v->volume = GetBE16(in + 128);
  v->dirRef = GetBE32(in + 130);
}

void ViewRecordToDisk(const ViewRecord& v, uint8_t* out) {
  CopyTextFieldOut(out, v.viewName, 31);
  CopyTextFieldOut(out + 32, v.mapName, 41);
  WRectToDisk(v.rect, out + 74);
  PutBE32(out + 90, v.bitmapMarker);
  out[94] = (uint8_t)v.inUserFolder;
  out[95] = (uint8_t)v.thirdFlag;
  CopyTextFieldOut(out + 96, v.fileName, 31);
  PutBE16(out + 128, v.volume);
  PutBE32(out + 130, v.dirRef);
}
