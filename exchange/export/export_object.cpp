/*
 * Turns one stored object into export text in one of four formats and sends it to a file, to the
 * GENERATE files or into a memory handle. ExportObject reads the object into one ExportedObject
 * record and hands it to the writer chosen by ExportFormat. The QIE, Simple Point and BNA writers
 * send their text through Emit, which picks the handle or the export file; the GENERATE writer
 * addresses its own files directly. Settings and running state share the single record gExport, so
 * two exports cannot be interleaved. Format, field flags and files must be set before the first
 * ExportObject call, and the counter reset before a new GENERATE set.
 */
#include "exchange/export/export_object.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/vector_field.h"
#include "resources/message_numbers.h"
#include "store/records/aliases.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/charh.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ExportStateRec {
  i16 what;
  i16 format;
  i16 fieldFlags[kExportFieldCount];
  i32 counter;
  i32 total;
  i32 toHandle;
  i32 useRGB;
  BufferedFile* file;
  BufferedFile* generateFiles[kGenerateFileCount];
  // The text ExportObjectToHandle is building and its length.
  CHARH handleText;
  i32 handleUsed;
};

// Until the setters run, the selection is exported as QIE with all six fields on and no file open,
// so a file export fails in Emit rather than writing anywhere.
ExportStateRec gExport = {kExportSelection, kExportQIE, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 0, nullptr, {}, nullptr, 0};

}  // namespace

// These references are bound to the fields of gExport, so a change made directly in this file,
// such as the temporary format in ExportObjectToHandle, is seen at once by every reader.
const i16& ExportWhat = gExport.what;
const i16& ExportFormat = gExport.format;
const i16 (&ExportFieldFlags)[kExportFieldCount] = gExport.fieldFlags;
const i32& ExportCounter = gExport.counter;
const i32& ExportTotal = gExport.total;
const i32& ExportToHandle = gExport.toHandle;
const i32& ExportUseRGB = gExport.useRGB;
BufferedFile* const& ExportFile = gExport.file;
BufferedFile* const (&GenerateFiles)[kGenerateFileCount] = gExport.generateFiles;

void SetExportWhat(i16 what) { gExport.what = what; }
void SetExportFormat(i16 format) { gExport.format = format; }
void SetExportFieldFlag(i32 field, i16 on) {
  if (field >= 0 && field < kExportFieldCount) gExport.fieldFlags[field] = on;
}
void ResetExportCounter() { gExport.counter = 0; }
void SetExportTotal(i32 total) { gExport.total = total; }
void SetExportUseRGB(i32 on) { gExport.useRGB = on; }
void SetExportFile(BufferedFile* file) { gExport.file = file; }
void SetGenerateFile(i32 index, BufferedFile* file) {
  if (index >= 0 && index < kGenerateFileCount) gExport.generateFiles[index] = file;
}

namespace {

// Every failed text write is reduced to this one status, so the caller can tell it from the status
// of a failed read.
constexpr i32 kWriteFailed = 1;
// An index into GenerateFiles is the group's base plus the kind of file: the POLYS .DAT file is 6
// + 1 = 7.
enum : i32 { kGenPoints = 0, kGenLines = 3, kGenPolys = 6, kGenTXT = 0, kGenDAT = 1, kGenFLD = 2 };

// In pieces of at most the file's buffer: one write may not exceed it, and
// the vertex block of a large object does.
i32 WriteText(BufferedFile* file, const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    // With a buffer of 1024 bytes, a text of 2500 goes out as 1024, 1024 and 452. A buffer size of
    // zero gives a count of 0, which the next line turns into a failure instead of an endless
    // loop.
    i32 count = (i32)(left < (size_t)file->bufferSize ? left : (size_t)file->bufferSize);
    if (count <= 0 || FSWriteBuf(file, &count, text) != noErr) return kWriteFailed;
    text += count;
    left -= (size_t)count;
  }
  return noErr;
}

// Text to the handle or the export file.
i32 Emit(const char* text) {
  // The handle takes precedence over an open export file, so a text handle can be built while a
  // file is set without adding to that file.
  if (ExportToHandle) return AddToCHARH(&gExport.handleText, &gExport.handleUsed, text) == noErr ? (i32)noErr : kWriteFailed;
  if (!ExportFile) return kWriteFailed;
  return WriteText(ExportFile, text);
}

// The sign is taken off first because whole-number division would lose it for values between -1
// and 0: -500000 has a whole part of 0 and must still print as "-0.500000". The six-digit padding
// keeps 1000042 as "1.000042".
void FormatMicro(i64 micro, char* out) {
  bool negative = micro < 0;
  i64 m = negative ? -micro : micro;
  sprintf(out, "%s%lld.%06lld", negative ? "-" : "", (long long)(m / 1000000), (long long)(m % 1000000));
}

// Indexes 1 to 16 are valid. Entry 0 only keeps the table aligned with them, and anything outside
// the range falls back to BLACK.
const char* PaletteWord(i16 index) {
  static const char* const kWords[] = {"BLACK",    "BLACK",  "WHITE",     "DARKGRAY", "GRAY",      "LIGHTGRAY",
                                       "BROWN",    "OLIVE",  "DARKGREEN", "GREEN",    "LIGHTBLUE", "BLUE",
                                       "DARKBLUE", "PURPLE", "PINK",      "RED",      "YELLOW"};
  return index >= 1 && index <= 16 ? kWords[index] : "BLACK";
}

// Valid from 0 to 10, where 0 and 1 both give BLACK; other values give BLACK too, so the QIE line
// keeps its column.
const char* LineStyleWord(i16 v) {
  static const char* const kWords[] = {"BLACK", "BLACK",      "WHITE",   "TWOPOINT", "THREEPOINT", "FOURPOINT",
                                       "DOTS",  "DASHDOTDOT", "DASHDOT", "DASHES",   "RAILROAD"};
  return v >= 0 && v <= 10 ? kWords[v] : "BLACK";
}

// Same range and fallback as LineStyleWord, but the words differ from 3 to 9, so the two tables
// cannot be shared.
const char* FillWord(i16 v) {
  static const char* const kWords[] = {"BLACK",     "BLACK",       "WHITE",       "DARKGRAY",
                                       "GRAY",      "LIGHTGRAY",   "VERTSTRIPES", "HORIZSTRIPES",
                                       "UPSTRIPES", "DOWNSTRIPES", "RAILROAD"};
  return v >= 0 && v <= 10 ? kWords[v] : "BLACK";
}

const char* TypeWord(u8 type) {
  static const char* const kWords[] = {"",        "RECT", "CIRCLE",  "POINT", "POLYLINE",
                                       "POLYGON", "TEXT", "PICTURE", "ALIAS"};
  return type >= 1 && type <= 8 ? kWords[type] : "";
}

// Attributes without a word are written by number, so k = 3 gives "3". That text lives in the
// caller's buffer, which must stay unchanged until the result has been used.
const char* AttributeWord(i32 k, char* buffer) {
  switch (k) {
    case 0: return "TLID";
    case 1: return "CFCC";
    case 2: return "VERS";
    case 5: return "SAL";
    case 6: return "SAR";
    case 7: return "EAL";
    case 8: return "EAR";
    case 9: return "ZCL";
    case 10: return "ZCR";
    case 15: return "INVIS";
  }
  sprintf(buffer, "%ld", (long)k);
  return buffer;
}

// Everything a writer needs of one object, read once.
struct ExportedObject {
  i32 mapID, layerID, position;
  u8 type;
  char key1[5], key2[5], key3[6];
  u32 time;
  ObjectID id;
  // ReadExportedObject fills rect and g for every type but an alias, while text, pict, aliasTarget
  // and vertices are filled only for the types that have them. Test type before using any of
  // these.
  WRect rect;
  i32 scale;
  u8 cfcc[4];
  i32 place, moreFlag, colourValue;
  u8 aliasCount;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  ObjectGraphics g;
  char text[kObjectTextBufferSize];
  char pict[kPictFileFieldSize];
  ObjectID aliasTarget;
  std::vector<AttributeRecord> vertices;
  char layerName[32], mapName[42];
  char colourWord[16], symbolWord[16], idText[kObjectIDTextSize];
};

i32 ReadExportedObject(i32 mapID, i32 layerID, i32 position, ExportedObject* o, i16 format) {
  o->mapID = mapID, o->layerID = layerID, o->position = position;
  i32 mi, fi;
  // The object file has to be brought into the file cache before CurrentObjFile() can hand it out
  // for the reads below.
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  // The chain stops at the first accessor that fails, and err then holds that accessor's status.
  if ((err = FSGetObjectType(f, position, &o->type)) ||
      (err = FSGetObjectKeys(f, position, o->key1, o->key2, o->key3, &o->time)) ||
      (err = FSGetObjectID(f, position, &o->id)) || (err = FSGetObjectName(f, position, o->prefix, o->name, nullptr)) ||
      (err = FSGetObjectDigitizationScale(f, position, &o->scale)) || (err = FSGetObjectCFCC(f, position, o->cfcc)) ||
      (err = FSGetObjectPlace2(f, position, &o->place, &o->moreFlag)) ||
      (err = FSGetObjectNoLongerStateCounty(f, position, &o->colourValue)) ||
      (err = FSGetObjectAliasCount(f, position, &o->aliasCount)))
    return err;
  // An alias is read through its target's ID; it is not asked for a rectangle or graphics.
  if (o->type == kObjectAlias) {
    err = FSGetAliasTarget(f, position, &o->aliasTarget);
  } else {
    err = FSGetObjectWorldRect(f, position, &o->rect);
    if (!err) err = FSGetObjectGraphics(f, position, &o->g);
  }
  if (err) return err;
  // An object has one type, so at most one of these three blocks runs and none can overwrite the
  // error of another.
  if (o->type == kObjectText) err = FSGetObjectText(f, position, o->text, nullptr);
  if (o->type == kObjectPicture) err = FSGetObjectPICTFile(f, position, o->pict);
  if (o->type == kObjectPolyline || o->type == kObjectPolygon) {
    // The cursor is set by the count call and moved on by each segment read, so the vertices must
    // be read in order and without gaps.
    i32 count = 0, cursor = 0;
    err = FSGetObjectNumSegs(f, position, &count, &cursor);
    for (i32 i = 0; !err && i < count; ++i) {
      AttributeRecord v;
      err = FSGetObjectSegA(f, &cursor, &v);
      if (!err) o->vertices.push_back(v);
    }
  }
  if (err) return err;
  LayerIDToName(layerID, o->layerName);
  MapIDToName(mapID, o->mapName);
  ObjectIDToText(o->id, o->idText);
  u32 rgb = 0;
  i32 inUse = 0;
  if (o->type != kObjectAlias) err = FSGetObjectRGB(f, position, &rgb, &inUse);
  if (err) return err;
  // A stored RGB colour is used in every format but QIE, where it also needs ExportUseRGB.
  // Otherwise the colour becomes the nearest thing QIE has, a palette word.
  if (inUse && (ExportUseRGB || format != kExportQIE))
    ColorToText(rgb, o->colourWord);
  else
    strcpy(o->colourWord, PaletteWord(ColorNumToIndex(o->g.v[kGraphicsColor])));
  if (o->type == kObjectPoint) {
    i16 s = o->g.v[kGraphicsSymbol];
    if (s == 51)
      strcpy(o->symbolWord, "LANDMARK");
    else if (s == 207)
      strcpy(o->symbolWord, "AIRPLANE");
    else
      sprintf(o->symbolWord, "%hd", s);
  } else {
    // Only points have a symbol; the "0" keeps the column filled for other types in the Simple
    // Point and GENERATE output.
    strcpy(o->symbolWord, "0");
  }
  return noErr;
}

// Only the first three bytes are compared, so the fourth may hold anything.
bool IsVector(const ExportedObject& o) { return memcmp(o.cfcc, "V00", 3) == 0; }

// Builds the whole nested block in one string before a single Emit, for example " { { FROM x y {
// TLID 5 } } { TO x y } }". The string may grow past any line buffer, which is why Emit has to
// split it for the file.
i32 WriteQIEVertices(const ExportedObject& o) {
  std::string out = " {";
  bool vector = IsVector(o);
  char x[32], y[32], line[128], num[16];
  for (size_t i = 0; i < o.vertices.size(); ++i) {
    const AttributeRecord& v = o.vertices[i];
    // The first vertex opens a piece even when its partStart is not 1, so the block cannot begin
    // with TO.
    bool from = v.partStart == 1 || i == 0;
    if (vector && from && i + 1 < o.vertices.size()) {
      // A vector pair's FROM is written as the pair's centre, which is how it is read.
      const AttributeRecord& to = o.vertices[i + 1];
      // The sum is made in 64 bits because two world coordinates can exceed 32 bits together; 100
      // and 300 give 200.
      FormatWorldX((i32)(((i64)v.x + to.x) / 2), x);
      FormatWorldY((i32)(((i64)v.y + to.y) / 2), y);
    } else if (vector && !from && i > 0) {
      // The TO of a vector is not a position: it carries the two components computed from the
      // segment between the previous vertex and this one at the object's scale. They are therefore
      // printed as plain numbers, without FormatWorldX and FormatWorldY.
      const AttributeRecord& f = o.vertices[i - 1];
      float p = 0, q = 0;
      ComputeVectorComponents(Segment{f.x, f.y, v.x, v.y}, o.scale, 1000000, &p, &q);
      sprintf(x, "%f", p);
      sprintf(y, "%f", q);
    } else {
      FormatWorldX(v.x, x);
      FormatWorldY(v.y, y);
    }
    snprintf(line, sizeof line, " { %s %s %s", from ? "FROM" : "TO", x, y);
    out += line;
    for (i32 k = 0; k < 16; ++k) {
      // Bit k of the mask tells whether values[k] is present: a mask of 0x0021 writes attributes 0
      // and 5, TLID and SAL. The cast keeps a signed mask from extending its top bit.
      if (!((u16)v.mask & (1u << k))) continue;
      if (k == kAttrCFCC) {
        // The CFCC is packed into one 32-bit value with its first byte highest, so it is unpacked
        // from the top down.
        u8 bytes[4] = {(u8)((u32)v.values[k] >> 24), (u8)((u32)v.values[k] >> 16), (u8)((u32)v.values[k] >> 8),
                       (u8)v.values[k]};
        char text[4];
        snprintf(line, sizeof line, " { CFCC \"%s\" }", CFCCToText(bytes, text));
      } else {
        // Attribute 15 is a plain flag: its presence is written as 1, whatever value is stored.
        snprintf(line, sizeof line, " { %s %ld }", AttributeWord(k, num), (long)(k == 15 ? 1 : v.values[k]));
      }
      out += line;
    }
    out += " }";
  }
  out += " }";
  return Emit(out.c_str());
}

i32 WriteQIE(const ExportedObject& o) {
  // In a handle the parts of the object are joined by blanks into one line; in a file each part
  // gets its own line.
  const char* L = ExportToHandle ? " " : "\r\n";
  char date[kDateTextLength + 1], cfcc[4], line[1024];
  SecondsToMDYString(o.time, date);
  CFCCToText(o.cfcc, cfcc);
  // A vector object writes this fixed number in place of its stored colour value.
  long colour = IsVector(o) ? 1000000L : (long)o.colourValue;
  // The mask drops the top bit of place, so the number printed is never negative: 0x80000005 is
  // written as 5. The more flag is written separately as ETC or ONLY.
  snprintf(line, sizeof line,
           "\"%s\" \"%s\" \"%s\" \"%s\" 2%s\"%s\" \"%s\" %hd \"%s\" \"%s\" %s \"%s\" %ld \"%s\" %ld %s %ld%s", o.key1,
           o.key2, o.key3, date, L, o.prefix, o.name, (short)o.aliasCount, o.layerName, o.mapName, TypeWord(o.type),
           o.idText, (long)o.scale, cfcc, (long)(o.place & 0x7FFFFFFF), o.moreFlag ? "ETC" : "ONLY", colour, L);
  i32 err = Emit(line);
  if (err) return err;
  char w[32], s[32], e[32], n[32];
  FormatWorldX(o.rect.xMin, w);
  FormatWorldY(o.rect.yMin, s);
  FormatWorldX(o.rect.xMax, e);
  FormatWorldY(o.rect.yMax, n);
  const ObjectGraphics& g = o.g;
  switch (o.type) {
    case kObjectRect:
    case kObjectCircle:
      snprintf(line, sizeof line, "%s %hd %s %s %s %s %s %s", o.colourWord, g.v[2], LineStyleWord(g.v[3]),
               FillWord(g.v[4]), w, s, e, n);
      err = Emit(line);
      break;
    case kObjectPoint:
      // A point's position is the lower corner of its rectangle, so only xMin and yMin are
      // written.
      snprintf(line, sizeof line, "%s %hd %s %s %s", o.colourWord, g.v[2], o.symbolWord, w, s);
      err = Emit(line);
      break;
    case kObjectPolyline:
    case kObjectPolygon:
      snprintf(line, sizeof line, "%s %hd %s %s", o.colourWord, g.v[2], LineStyleWord(g.v[3]), FillWord(g.v[4]));
      err = Emit(line);
      // The vertices go out separately because their length has no limit, while line holds 1024
      // bytes.
      if (!err) err = WriteQIEVertices(o);
      break;
    case kObjectText:
      snprintf(line, sizeof line, "%s %s %hd %hd \"%s\" %s %s %s %s", o.colourWord, g.v[6] ? "YES" : "NO", g.v[5],
               g.v[7], o.text, w, s, e, n);
      err = Emit(line);
      break;
    case kObjectPicture:
      snprintf(line, sizeof line, "%s \"%s\" %s %s %s %s", g.v[6] ? "YES" : "NO", o.pict, w, s, e, n);
      err = Emit(line);
      break;
    case kObjectAlias: {
      char target[kObjectIDTextSize];
      snprintf(line, sizeof line, "\"%s\"", ObjectIDToText(o.aliasTarget, target));
      err = Emit(line);
      break;
    }
    // A type with no QIE form is reported in the message bar with its number and ends the export
    // with kFailed.
    default: {
      char format[kResourceStringSize], message[kResourceStringSize + 16];
      GetMessageString(kMsgUnknownExportType, format);
      snprintf(message, sizeof message, format, (long)o.type);
      ShowInMessageBar(message);
      return kFailed;
    }
  }
  // In a file a blank line separates the objects; a handle holds one object and needs only its
  // line end.
  if (!err) err = Emit(ExportToHandle ? "\r\n" : "\r\n\r\n");
  return err;
}

// "prefix name" or the name; an empty enabled column is "0" so columns never run together.
void NameColumn(const ExportedObject& o, char* out, size_t size) {
  if (o.prefix[0])
    snprintf(out, size, "%s %s", o.prefix, o.name);
  else
    snprintf(out, size, "%s", o.name[0] ? o.name : "0");
}

// A point gives its own position and any other type the centre of its rectangle. Aliases are
// skipped and count as success, so the walk goes on.
i32 WriteSimplePoint(const ExportedObject& o) {
  if (o.type == kObjectAlias) return noErr;
  WPoint at = o.type == kObjectPoint ? WPoint{o.rect.xMin, o.rect.yMin}
                                     : WRectCenter(o.rect.xMin, o.rect.yMin, o.rect.xMax, o.rect.yMax);
  char x[32], y[32], name[kObjectFullNameSize];
  FormatWorldX(at.x, x);
  FormatWorldY(at.y, y);
  NameColumn(o, name, sizeof name);
  const char* columns[kExportFieldCount] = {
      name, o.layerName[0] ? o.layerName : "0", o.mapName[0] ? o.mapName : "0", o.symbolWord, o.colourWord, o.idText};
  // Columns after the last chosen field are left out, while unchosen ones before it are written as
  // "0" to keep later columns in place. With only name (0) and symbol (3) chosen, the line is x,
  // y, name, 0, 0, symbol; with none chosen it is just x and y.
  i32 last = -1;
  for (i32 k = 0; k < kExportFieldCount; ++k)
    if (ExportFieldFlags[k]) last = k;
  std::string line = std::string(x) + "\t" + y;
  for (i32 k = 0; k <= last; ++k) {
    line += "\t";
    line += ExportFieldFlags[k] ? columns[k] : "0";
  }
  line += "\r\n";
  return Emit(line.c_str());
}

// A .DAT column: blanks become "_" and commas ";" so the reader sees one field.
std::string DatColumn(const char* text, i32 flag) {
  // An unchosen column is empty, not "0", which is kept for a chosen column without text. "Main
  // St, N" becomes "Main_St;_N".
  if (!flag) return "";
  std::string s = text[0] ? text : "0";
  for (char& c : s) {
    if (c == ' ')
      c = '_';
    else if (c == ',')
      c = ';';
  }
  return s;
}

// The texts only point into the object record, so they are valid just for this call.
i32 WriteGenDataOf(BufferedFile* file, const ExportedObject& o, i32 number) {
  GenDataTexts texts;
  texts.prefix = o.prefix;
  texts.name = o.name;
  texts.layer = o.layerName;
  texts.map = o.mapName;
  texts.symbol = o.symbolWord;
  texts.colour = o.colourWord;
  texts.id = o.idText;
  return WriteGenData(file, number, texts);
}

// Points go to the POINTS files, polylines to LINES and polygons to POLYS; other types are passed
// over without using up a number. The number ties each feature in the .TXT file to its line in the
// .DAT file, so both must be written before the counter moves on.
i32 WriteGenerate(const ExportedObject& o) {
  if (o.type == kObjectAlias) return noErr;
  char x[32], y[32], line[128];
  if (o.type == kObjectPoint) {
    // Raised before use, so the first feature after a reset is number 1.
    ++gExport.counter;
    FormatWorldX(o.rect.xMin, x);
    FormatWorldY(o.rect.yMin, y);
    snprintf(line, sizeof line, "%ld %s %s\r\n", (long)ExportCounter, x, y);
    i32 err = WriteText(GenerateFiles[kGenPoints + kGenTXT], line);
    if (!err) err = WriteGenDataOf(GenerateFiles[kGenPoints + kGenDAT], o, ExportCounter);
    return err;
  }
  if (o.type != kObjectPolyline && o.type != kObjectPolygon) return noErr;
  ++gExport.counter;
  i32 base = o.type == kObjectPolygon ? kGenPolys : kGenLines;
  BufferedFile* txt = GenerateFiles[base + kGenTXT];
  BufferedFile* dat = GenerateFiles[base + kGenDAT];
  i32 err = noErr;
  for (size_t i = 0; !err && i < o.vertices.size(); ++i) {
    const AttributeRecord& v = o.vertices[i];
    FormatWorldX(v.x, x);
    FormatWorldY(v.y, y);
    // A new piece closes the previous one as a complete feature and takes a number of its own. A
    // first polygon of two pieces thus becomes features 1 and 2, each with an END and a .DAT line.
    // The total grows by one as well, so that it keeps step with the counter.
    if ((v.partStart == 1 || i == 0) && i > 0) {
      err = WriteText(txt, "END\r\n");
      if (!err) err = WriteGenDataOf(dat, o, ExportCounter);
      ++gExport.counter;
      ++gExport.total;
    }
    if (!err && (v.partStart == 1 || i == 0)) {
      // A polygon's header carries a coordinate pair beside the number, here the first vertex of
      // the piece; a line's header is the number alone. The vertex itself is still written below
      // in both cases.
      if (o.type == kObjectPolygon)
        snprintf(line, sizeof line, "%ld %s %s\r\n", (long)ExportCounter, x, y);
      else
        snprintf(line, sizeof line, "%ld\r\n", (long)ExportCounter);
      err = WriteText(txt, line);
    }
    snprintf(line, sizeof line, "%s %s\r\n", x, y);
    if (!err) err = WriteText(txt, line);
  }
  // The loop closes a piece only when another begins, so the last one is closed here.
  if (!err) err = WriteText(txt, "END\r\n");
  if (!err) err = WriteGenDataOf(dat, o, ExportCounter);
  return err;
}

i32 WriteBNA(const ExportedObject& o) {
  if (o.type != kObjectPolyline && o.type != kObjectPolygon) return noErr;
  // One record per piece, so every header's count matches its vertices.
  char x[32], y[32], line[kObjectNameBufferSize + 64];
  size_t start = 0;
  i32 err = noErr;
  while (!err && start < o.vertices.size()) {
    // The first vertex is taken without a test, so every round moves forward. Seven vertices with
    // pieces starting at 0 and 4 give the ranges 0-3 and 4-6, with counts 4 and 3.
    size_t end = start + 1;
    while (end < o.vertices.size() && o.vertices[end].partStart != 1) ++end;
    long count = (long)(end - start);
    // The sign of the count tells the kinds apart: four vertices are written as 4 for a polygon
    // and as -4 for a polyline.
    snprintf(line, sizeof line, "\"%s\",\"1\",%ld\r\n", o.name, o.type == kObjectPolyline ? -count : count);
    err = Emit(line);
    for (size_t i = start; !err && i < end; ++i) {
      FormatWorldX(o.vertices[i].x, x);
      FormatWorldY(o.vertices[i].y, y);
      snprintf(line, sizeof line, "%s %s\r\n", x, y);
      err = Emit(line);
    }
    start = end;
  }
  return err;
}

struct AliasList {
  std::vector<i32> positions;
};

// Only the position is kept during the walk. Writing waits until the walk is over, because
// ExportObject makes its own requests to the file cache.
i32 CollectAlias(BufferedFile*, i32 position, const SummaryRecord&, const ObjectID&, i32, void* data) {
  ((AliasList*)data)->positions.push_back(position);
  return 0;
}

// Every live alias of the object, written right after it.
i32 ExportAliasesOf(const ExportedObject& o) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(o.mapID, o.layerID, kObjFileType, 1024, &mi, &fi);
  // The alias walk needs both the object file and the summary file, so both are requested before
  // either current file is used.
  if (!err) err = AllocateSpaceForFile(o.mapID, o.layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  AliasList list;
  err = ForEachAliasInFiles(CurrentObjFile(), CurrentSumFile(), o.position, &CollectAlias, &list, 0);
  // This goes back through ExportObject, but the recursion is one level deep: an alias does not
  // export aliases of its own.
  for (size_t i = 0; !err && i < list.positions.size(); ++i) err = ExportObject(o.mapID, o.layerID, list.positions[i]);
  return err;
}

}  // namespace

// The origin is subtracted in 64 bits so that the difference cannot overflow; a value 1500000
// above the origin prints as "1.500000".
void FormatWorldX(i32 x, char* out) { FormatMicro((i64)x - kWorldOriginX, out); }
void FormatWorldY(i32 y, char* out) { FormatMicro((i64)y - kWorldOriginY, out); }

// With name and ID chosen the text is "INDEX NAME ID", without a line end. Unlike WriteGenData, it
// returns the write's own status instead of 1.
i32 WriteGenFields(BufferedFile* file) {
  static const char* const kNames[kExportFieldCount] = {" NAME", " LAYER", " MAP", " SYMBOL", " COLOR", " ID"};
  std::string line = "INDEX";
  for (i32 k = 0; k < kExportFieldCount; ++k)
    if (ExportFieldFlags[k]) line += kNames[k];
  i32 count = (i32)line.size();
  i32 err = FSWriteBuf(file, &count, line.c_str());
  if (err) ReportTechError("WriteGenFields()", "FSWriteBuf()", err);
  return err;
}

i32 WriteGenData(BufferedFile* file, i32 number, const GenDataTexts& texts) {
  char full[kObjectFullNameSize];
  if (texts.prefix[0])
    snprintf(full, sizeof full, "%s %s", texts.prefix, texts.name);
  else
    snprintf(full, sizeof full, "%s", texts.name);
  // The blanks between columns are written even when a column is not chosen, so a line has the
  // same number of separators for any choice of fields.
  std::string line = std::to_string(number) + " " + DatColumn(full, ExportFieldFlags[0]) + " " +
                     DatColumn(texts.layer, ExportFieldFlags[1]) + " " + DatColumn(texts.map, ExportFieldFlags[2]) +
                     " " + DatColumn(texts.symbol, ExportFieldFlags[3]) + " " +
                     DatColumn(texts.colour, ExportFieldFlags[4]) + " " + DatColumn(texts.id, ExportFieldFlags[5]) +
                     "\r\n";
  i32 count = (i32)line.size();
  i32 err = FSWriteBuf(file, &count, line.c_str());
  if (err) ReportTechError("WriteGenData()", "FSWriteBuf()", err);
  return err ? kWriteFailed : (i32)noErr;
}

// ReadExportedObject finishes before any text is written, so a failed read adds nothing to the
// output for this object.
i32 ExportObject(i32 mapID, i32 layerID, i32 position) {
  ExportedObject o;
  i32 err = ReadExportedObject(mapID, layerID, position, &o, ExportFormat);
  if (err) return err;
  switch (ExportFormat) {
    case kExportQIE:
      err = WriteQIE(o);
      // Aliases follow their object only in a QIE file: a handle holds one object, an alias is not
      // searched for aliases, and a count of zero saves the walk.
      if (!err && !ExportToHandle && o.type != kObjectAlias && o.aliasCount) err = ExportAliasesOf(o);
      return err;
    case kExportSimplePoint: return WriteSimplePoint(o);
    case kExportGenerate: return WriteGenerate(o);
    case kExportBNA: return WriteBNA(o);
  }
  return kFailed;
}

// Borrows the shared export state for one object: format and destination are switched before
// ExportObject and put back before its status is examined, so a failure does not leave later
// exports writing to a handle. The export file and the GENERATE files are not switched, so a
// GENERATE format would still write to those files.
Handle ExportObjectToHandle(i32 mapID, i32 layerID, i32 position, i16 format, i32* status) {
  i16 savedFormat = gExport.format;
  gExport.format = format;
  gExport.toHandle = 1;
  gExport.handleText = nullptr;
  gExport.handleUsed = 0;
  i32 err = ExportObject(mapID, layerID, position);
  // An object the format skips, such as an alias in Simple Point, adds no text. The empty text
  // gives it a handle all the same, so that null can stand for failure.
  if (!err && !gExport.handleText) err = AddToCHARH(&gExport.handleText, &gExport.handleUsed, "");
  gExport.toHandle = 0;
  gExport.format = savedFormat;
  Handle text = gExport.handleText;
  // Ownership passes to the caller, so the shared record must not keep the handle.
  gExport.handleText = nullptr;
  // The growth reserve holds whatever the heap had there, and a partner
  // reads the handle by its size: it ends at the text's NUL.
  if (!err) {
    // The used length does not count the NUL, hence the extra byte: 40 characters make a handle of
    // 41 bytes.
    MySetHandleSize(text, gExport.handleUsed + 1);
    if (MemError() != noErr) {
      ReportTechError("ExportObjectToHandle()", "MySetHandleSize()", MemError());
      err = memFullErr;
    }
  }
  // A partly built text is released here, so the caller has nothing to free when null comes back.
  if (err) {
    if (text) DisposeHandle(text);
    text = nullptr;
  }
  if (status) *status = err;
  return text;
}
