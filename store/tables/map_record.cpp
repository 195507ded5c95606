/*
 * Converts map records, layer file images and extra map rows between memory and their stored
 * bytes, field by field at fixed offsets. It opens no file: callers pass buffers of the full
 * stored size.
 */
#include "store/tables/map_record.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/wrect_disk.h"
#include "toolbox/text/char_sets.h"

void DefaultMapRecordHead(MapRecord* rec) {
  rec->name[0] = 0;
  rec->mapID = -1;
  strcpy(rec->code, "00000");
  rec->inUse = 1;
  rec->searchFlag = 0;
  rec->workingFlag = 0;
  rec->universal = 0;
}

// Sets only the fields listed here. The folder, layerFiles, bounds and the other fields keep what
// they held, so the caller must fill those itself.
void MapRecordFromDisk(const uint8_t* in, MapRecord* rec) {
  CopyTextFieldIn(rec->name, in, 41);
  FixUserMapApostrophe(rec->name);
  rec->mapID = -1;
  CopyTextFieldIn(rec->code, in + 46, 5);
  rec->inUse = 1;
  rec->searchFlag = 0;
  rec->workingFlag = 0;
  rec->universal = in[52];
}

void MapRecordToDisk(const MapRecord& rec, uint8_t* out) {
  memset(out, 0, kNameDotMapSize);
  char name[42];
  // The record is const, so the apostrophe is changed in a local copy, and the caller's name stays
  // as it was.
  CopyTextFieldIn(name, (const uint8_t*)rec.name, 41);
  FixUserMapApostrophe(name);
  TextFieldToDisk(name, 41, out);
  TextFieldToDisk(rec.code, 5, out + 46);
  out[52] = rec.universal;
}

void LayerFileImageFromDisk(const uint8_t* in, LayerFileImage* img) {
  memset(img, 0, sizeof *img);
  CopyTextFieldIn(img->name, in, 31);
  WRectFromDisk(in + 32, &img->bounds);
  img->objectCount = GetBE32(in + 48);
}

void LayerFileImageToDisk(const LayerFileImage& img, uint8_t* out) {
  CopyTextFieldOut(out, img.name, 31);
  WRectToDisk(img.bounds, out + 32);
  PutBE32(out + 48, img.objectCount);
}

void MakeExtraMapRecord(const char* path, const char* mapName, uint8_t* out) {
  memset(out, 0, kExtraMapRecordSize);
  TextFieldToDisk(path ? path : "", 255, out);
  TextFieldToDisk(mapName ? mapName : "", 41, out + 256);
}
