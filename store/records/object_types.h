// Object types and the in-memory drawing values of an object or a layer.
#pragma once
#include <cstdint>

enum ObjectType : uint8_t {
  kObjectRect = 1,
  kObjectCircle = 2,
  kObjectPoint = 3,
  kObjectPolyline = 4,
  kObjectPolygon = 5,
  kObjectText = 6,
  kObjectPicture = 7,
  kObjectAlias = 8,
};

// Indexes into ObjectGraphics::v.
enum {
  kGraphicsSymbol = 0,     // symbol number of a POINT, 0-255
  kGraphicsColor = 1,      // colour number 1-16
  kGraphicsSize = 2,       // line width or dot size, 0-15
  kGraphicsLineStyle = 3,  // pen type 0-15, as LineStyleToPen gives it for a line style
  kGraphicsFill = 4,       // fill pattern, 0-15
  kGraphicsFont = 5,       // text font number
  kGraphicsFrame = 6,      // frame flag of TEXT and PICTURE
  kGraphicsTextStyle = 7,  // 0-255
};

struct ObjectGraphics {
  int16_t v[8];
};

constexpr int kObjectGraphicsDiskSize = 16;
constexpr int kMaxPackedGraphicsSize = 4;

// The eight big-endian i16 of a layer's stored defaults to memory.
void GraphicsFromDisk(const uint8_t* in, ObjectGraphics* g);

// Memory to the eight stored big-endian i16.
void GraphicsToDisk(const ObjectGraphics& g, uint8_t* out);

// Packs the values an object of this type stores into out (at most
// kMaxPackedGraphicsSize bytes, laid out as they follow the name field);
// returns the byte count, 0 for ALIAS and unknown types.
int PackObjectGraphics(int type, const ObjectGraphics& g, uint8_t* out);

// The byte count PackObjectGraphics gives for the type.
int PackedGraphicsSize(int type);

// Unpacks stored bytes into g: colour, size and line style first become 1,
// then the type's stored values replace theirs; the rest keep what g held.
void UnpackObjectGraphics(int type, const uint8_t* in, ObjectGraphics* g);
