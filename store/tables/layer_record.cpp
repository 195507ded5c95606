/*
 * Translates a layer row between its struct and a big-endian byte layout, field by field at fixed
 * offsets, so struct padding and host byte order stay out of the stored form. The longer reader
 * runs the older one and then adds the colour, so an offset moved in the old reader has to move in
 * the writer too.
 */
#include "store/tables/layer_record.h"

#include <cstring>

#include "store/records/big_endian.h"

void LayerRecordFromOldDisk(const uint8_t* in, LayerRecord* rec) {
  memset(rec, 0, sizeof *rec);
  CopyTextFieldIn(rec->name, in, 31);
  rec->layerID = GetBE32(in + 32);
  // Two bytes are stored but one is kept: a stored 0x0102 reads as 2.
  rec->showMode = (uint8_t)GetBE16(in + 36);
  rec->lowScale = GetBE32(in + 38);
  rec->highScale = GetBE32(in + 42);
  rec->nameScale = GetBE32(in + 46);
  rec->dotScale = GetBE32(in + 50);
  rec->flags = (int8_t)in[54];
  rec->lockState = (int8_t)in[55];
  rec->temporary = (int8_t)in[56];
  GraphicsFromDisk(in + 58, &rec->defaultGraphics);
  rec->commonGraphics = GetBE16(in + 74);
  CopyTextFieldIn(rec->defaultCFCC, in + 76, 3);
  rec->searchFlag = (int8_t)in[80];
  rec->workingFlag = (int8_t)in[81];
  rec->savedSearchFlag = GetBE16(in + 82);
}

void LayerRecordFromDisk(const uint8_t* in, LayerRecord* rec) {
  LayerRecordFromOldDisk(in, rec);
  rec->colour[0] = in[84];
  rec->colour[1] = in[85];
  rec->colour[2] = in[86];
}

void LayerRecordToDisk(const LayerRecord& rec, uint8_t* out) {
  CopyTextFieldOut(out, rec.name, 31);
  PutBE32(out + 32, rec.layerID);
  PutBE16(out + 36, rec.showMode);
  PutBE32(out + 38, rec.lowScale);
  PutBE32(out + 42, rec.highScale);
  PutBE32(out + 46, rec.nameScale);
  PutBE32(out + 50, rec.dotScale);
  // Only the low byte is stored and the reader sign-extends it: -1 survives, 200 comes back as
  // -56.
  out[54] = (uint8_t)rec.flags;
  out[55] = (uint8_t)rec.lockState;
  out[56] = (uint8_t)rec.temporary;
  out[57] = 0;
  GraphicsToDisk(rec.defaultGraphics, out + 58);
  PutBE16(out + 74, rec.commonGraphics);
  CopyTextFieldOut(out + 76, rec.defaultCFCC, 3);
  out[80] = (uint8_t)rec.searchFlag;
  out[81] = (uint8_t)rec.workingFlag;
  PutBE16(out + 82, rec.savedSearchFlag);
  out[84] = rec.colour[0];
  out[85] = rec.colour[1];
  out[86] = rec.colour[2];
  out[87] = 0;
}
