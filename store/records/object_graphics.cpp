/*
 * Translates an object's eight drawing values between memory and two stored layouts: the full 16
 * bytes, and a packed form of 0 to 4 bytes that depends on the object type. PackObjectGraphics and
 * UnpackObjectGraphics mirror each other byte for byte, and PackedGraphicsSize repeats the byte
 * counts, so a layout change has to be made in all three.
 */
#include "store/records/object_types.h"

#include "store/records/big_endian.h"

namespace {

// Colour 16 relies on the mask: with size 3 the sum is 259, cut to 0x03, and ColorFromNibble turns
// the 0 nibble back into 16. The low value must be 0-15, or it carries into the high nibble.
uint8_t NibbleByte(int high, int low) { return (uint8_t)((16 * high + low) & 0xFF); }

// A stored high nibble of 0 is colour 16 (16 does not fit in a nibble).
int16_t ColorFromNibble(uint8_t b) {
  int c = b >> 4;
  return (int16_t)(c == 0 ? 16 : c);
}

}  // namespace

void GraphicsFromDisk(const uint8_t* in, ObjectGraphics* g) {
  for (int i = 0; i < 8; ++i) g->v[i] = GetBE16(in + 2 * i);
}

void GraphicsToDisk(const ObjectGraphics& g, uint8_t* out) {
  for (int i = 0; i < 8; ++i) PutBE16(out + 2 * i, g.v[i]);
}

int PackedGraphicsSize(int type) {
  switch (type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPolyline:
    case kObjectPolygon:
    case kObjectPoint: return 2;
    case kObjectText: return 4;
    case kObjectPicture: return 1;
    default: return 0;
  }
}

int PackObjectGraphics(int type, const ObjectGraphics& g, uint8_t* out) {
  const int16_t* v = g.v;
  switch (type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPolyline:
    case kObjectPolygon:
      out[0] = NibbleByte(v[kGraphicsColor], v[kGraphicsSize]);
      out[1] = NibbleByte(v[kGraphicsLineStyle], v[kGraphicsFill]);
      return 2;
    case kObjectPoint:
      out[0] = NibbleByte(v[kGraphicsColor], v[kGraphicsSize]);
      out[1] = (uint8_t)v[kGraphicsSymbol];
      return 2;
    case kObjectText:
      out[0] = NibbleByte(v[kGraphicsColor], v[kGraphicsFrame]);
      // The font number takes two bytes from the odd offset 1, which puts the text style at 3.
      PutBE16(out + 1, v[kGraphicsFont]);
      out[3] = (uint8_t)v[kGraphicsTextStyle];
      return 4;
    case kObjectPicture: out[0] = (uint8_t)v[kGraphicsFrame]; return 1;
    default: return 0;
  }
}

void UnpackObjectGraphics(int type, const uint8_t* in, ObjectGraphics* g) {
  int16_t* v = g->v;
  v[kGraphicsColor] = 1;
  v[kGraphicsSize] = 1;
  v[kGraphicsLineStyle] = 1;
  switch (type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPolyline:
    case kObjectPolygon:
      v[kGraphicsColor] = ColorFromNibble(in[0]);
      v[kGraphicsSize] = (int16_t)(in[0] & 0x0F);
      v[kGraphicsLineStyle] = (int16_t)(in[1] >> 4);
      v[kGraphicsFill] = (int16_t)(in[1] & 0x0F);
      break;
    case kObjectPoint:
      v[kGraphicsColor] = ColorFromNibble(in[0]);
      v[kGraphicsSize] = (int16_t)(in[0] & 0x0F);
      v[kGraphicsSymbol] = in[1];
      break;
    case kObjectText:
      v[kGraphicsColor] = ColorFromNibble(in[0]);
      v[kGraphicsFrame] = (int16_t)(in[0] & 0x0F);
      v[kGraphicsFont] = GetBE16(in + 1);
      v[kGraphicsTextStyle] = in[3];
      break;
    case kObjectPicture: v[kGraphicsFrame] = in[0]; break;
    // ALIAS and unknown types read nothing from in.
    default: break;
  }
}
