/*
 * Reads one object at a time from an import file into an ImportRecord, either from QIE text or
 * from a GENERATE file with its optional attribute file. Each record reader first resets the
 * record to its defaults and then overwrites them in file order, stopping at the first token of
 * the wrong kind. Bare QIE points and GENERATE objects take their attributes through
 * ReadImportAttributes, which follows a column table shared by the whole file, so the column names
 * must be set before the first record is read. The vertex block is kept from record to record
 * until DisposeImportRecord frees it.
 */
#include "exchange/import/import_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/paper_scale.h"
#include "render/vector_field.h"
#include "resources/message_numbers.h"
#include "store/records/object_colour.h"
#include "store/records/object_types.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The columns the import knows by name; any other is read and dropped.
enum FieldKind : u8 { kFieldUnknown, kFieldIndex, kFieldName, kFieldLayer, kFieldMap, kFieldSymbol, kFieldColor, kFieldID };

// Columns are filled from index 0, and the first empty name ends the list for
// ReadImportAttributes.
struct ImportFieldsRec {
  char names[kMaxImportFields][kImportFieldNameSize];
  // Each column's kind, found when its name is set: every record of a file
  // has the same columns.
  FieldKind kinds[kMaxImportFields];
};

ImportFieldsRec gImportFields = {};

// Only the first name is folded to capitals, so the second must already be in capitals. Both must
// end together: "map" equals "MAP", but "MAPS" does not.
bool SameFieldName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if ((*a >= 'a' && *a <= 'z' ? *a - 32 : *a) != *b) return false;
  return *a == *b;
}

FieldKind FieldKindOf(const char* name) {
  // The two arrays run in parallel: the kind at a position belongs to the name at the same
  // position, so they must be changed together.
  static const char* const kNames[] = {"INDEX", "NAME", "LAYER", "MAP", "SYMBOL", "COLOR", "ID"};
  static const FieldKind kKinds[] = {kFieldIndex, kFieldName, kFieldLayer, kFieldMap, kFieldSymbol, kFieldColor, kFieldID};
  for (size_t k = 0; k < sizeof kNames / sizeof kNames[0]; ++k)
    if (SameFieldName(name, kNames[k])) return kKinds[k];
  return kFieldUnknown;
}

}  // namespace

const char (&ImportFieldNames)[kMaxImportFields][kImportFieldNameSize] = gImportFields.names;

// Zeroing also resets the kinds, because kFieldUnknown is 0.
void ClearImportFieldNames() { memset(&gImportFields, 0, sizeof gImportFields); }

// The name need not be terminated, as its length is given. An index out of range is ignored, and
// an overlong name is cut before its kind is looked up.
void SetImportFieldName(i32 index, const char* name, i32 length) {
  if (index < 0 || index >= kMaxImportFields || length < 0) return;
  if (length > kImportFieldNameSize - 1) length = kImportFieldNameSize - 1;
  char* field = gImportFields.names[index];
  memcpy(field, name, (size_t)length);
  field[length] = 0;
  gImportFields.kinds[index] = FieldKindOf(field);
}

namespace {

// At most size - 1 characters, terminated (formatting each field cost more
// than reading it).
void CopyImportField(char* out, const char* in, size_t size) {
  // size must be at least 1, since size - 1 would wrap around for 0.
  size_t n = strnlen(in, size - 1);
  memcpy(out, in, n);
  out[n] = 0;
}

// Leading blanks skipped; trailing blanks and line breaks removed.
void CopyTrimmed(char* out, const char* in, size_t size) {
  while (*in == ' ') ++in;
  // Cutting comes between the two trims: leading blanks do not use up room, and a blank left at
  // the end by the cut is removed too.
  CopyImportField(out, in, size);
  for (size_t n = strlen(out); n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\r' || out[n - 1] == '\n'); --n)
    out[n - 1] = 0;
}

// Longer text is cut to fit without an error. A null out checks the token and drops its text.
i32 ExpectString(ImportReader* r, char* out, size_t size) {
  if (GetImportToken(r, 0) != kTokenString) return ImportSyntaxError(r, kTokenString);
  if (out) CopyImportField(out, r->tokenText, size);
  return noErr;
}

// comma is handed on to the tokenizer; the GENERATE reader passes 1 and the QIE reader leaves it
// 0.
i32 ExpectNumber(ImportReader* r, i32 comma = 0) {
  if (GetImportToken(r, comma) != kTokenNumber) return ImportSyntaxError(r, kTokenNumber);
  return noErr;
}

i32 ExpectLong(ImportReader* r, i32* value) {
  i32 err = ExpectNumber(r);
  if (!err) *value = r->tokenLong;
  return err;
}

// x comes before y in the file. Each value must be converted before the next token is fetched,
// because the reader holds only the current one.
i32 ExpectPoint(ImportReader* r, i32* x, i32* y, i32 comma = 0) {
  i32 err = ExpectNumber(r, comma);
  if (err) return err;
  *x = MicroToWorldX(r->tokenMicro);
  err = ExpectNumber(r, comma);
  if (err) return err;
  *y = MicroToWorldY(r->tokenMicro);
  return noErr;
}

i32 ExpectRect(ImportReader* r, WRect* rect) {
  i32 err = ExpectPoint(r, &rect->xMin, &rect->yMin);
  if (!err) err = ExpectPoint(r, &rect->xMax, &rect->yMax);
  if (!err) PinWRectToWorld(rect);
  return err;
}

// Keeps the token's text and not its number, which is the form ColorWordToIndex takes.
i32 ExpectColourWord(ImportReader* r, ImportRecord* rec) {
  i32 err = ExpectNumber(r);
  if (err) return err;
  CopyImportField(rec->colourWord, r->tokenText, sizeof rec->colourWord);
  return noErr;
}

i32 ExpectGraphic(ImportReader* r, ImportRecord* rec, i32 index) { return ExpectLong(r, &rec->graphics[index]); }

// A vertex block: "{" then vertices "{ kind lon lat {attr value}... }" then "}".
i32 ReadImportVertices(ImportReader* r, ImportRecord* rec) {
  if (GetImportToken(r, 0) != kTokenOpen) return ImportSyntaxError(r, kTokenOpen);
  // Four bytes take in the terminator, so only exactly V00 makes this a vector object.
  bool vector = memcmp(rec->cfcc, "V00", 4) == 0;
  bool holding = false;
  WPoint held = {0, 0};
  for (;;) {
    i32 kind = GetImportToken(r, 0);
    if (kind == kTokenClose) break;
    if (kind == kTokenEOF) return ImportSyntaxError(r, kTokenClose);
    if (kind != kTokenOpen) return ImportSyntaxError(r, kTokenOpen);
    i32 err = ExpectNumber(r);
    if (err) return err;
    AttributeRecord v = {};
    // Kind 1 opens a new part. The first vertex opens one whatever its kind, so the list never
    // begins in the middle of a part.
    v.partStart = r->tokenLong == 1 || rec->vertexCount == 0 ? 1 : 0;
    err = ExpectNumber(r);
    if (err) return err;
    // Both forms of the number are kept because its meaning is settled only further down: a plain
    // vertex uses the micro value as a position, the TO of a vector uses the float as a component.
    i64 lonMicro = r->tokenMicro;
    double p = r->tokenFloat;
    err = ExpectNumber(r);
    if (err) return err;
    i64 latMicro = r->tokenMicro;
    double q = r->tokenFloat;
    for (;;) {
      kind = GetImportToken(r, 0);
      if (kind == kTokenClose) break;
      if (kind != kTokenOpen) return ImportSyntaxError(r, kTokenClose);
      err = ExpectNumber(r);
      if (err) return err;
      i32 number = r->tokenLong;
      // The number is used both as a bit in a 16-bit mask and as an index into values, hence the
      // range 0 to 15.
      if (number < 0 || number > 15) {
        ImportErrorAlert(r, GetMessageString(kMsgInvalidAttribute, nullptr));
        return kFailed;
      }
      i32 value = 0;
      if (number == kAttrCFCC) {
        if (GetImportToken(r, 0) != kTokenString) return ImportSyntaxError(r, kTokenString);
        // Up to four characters are packed with the first in the highest byte, and a shorter code
        // is padded with zeros: "A41" becomes 0x41343100.
        u8 bytes[4] = {0, 0, 0, 0};
        for (i32 i = 0; i < 4 && r->tokenText[i]; ++i) bytes[i] = (u8)r->tokenText[i];
        value = (i32)(((u32)bytes[0] << 24) | ((u32)bytes[1] << 16) | ((u32)bytes[2] << 8) | bytes[3]);
      } else {
        err = ExpectNumber(r);
        if (err) return err;
        // The invisible attribute still needs a number in the file, but is stored as 1 whatever
        // that number is.
        value = number == kInvisibleAttribute ? 1 : r->tokenLong;
      }
      // Attribute 3, for example, sets bit 0x0008. A number given twice for one vertex keeps its
      // last value.
      v.mask = (i16)(v.mask | (1 << number));
      v.values[number] = value;
      rec->hasAttributes = 1;
      if (GetImportToken(r, 0) != kTokenClose) return ImportSyntaxError(r, kTokenClose);
    }
    if (vector && v.partStart) {
      // The FROM of a vector pair is the pair's centre; its TO carries the vector.
      held.x = MicroToWorldX(lonMicro);
      held.y = MicroToWorldY(latMicro);
      holding = true;
      AttributeRecord from = v;
      from.x = held.x, from.y = held.y;
      err = AppendImportVertex(rec, from);
    } else if (vector && holding) {
      // The centre and the vector are turned into two box corners: one replaces the FROM vertex
      // already stored, the other becomes the TO vertex.
      WPoint corner = held, opposite = {0, 0};
      MakeWBoxAroundPoint(&corner, (float)p, (float)q, rec->scale, &opposite);
      PinWPointToWorld(&corner.x, &corner.y);
      PinWPointToWorld(&opposite.x, &opposite.y);
      // The FROM vertex is the last one appended. It is changed before the next append, which may
      // resize the block and leave this pointer stale.
      AttributeRecord* from = (AttributeRecord*)*rec->vertices + rec->vertexCount - 1;
      from->x = corner.x, from->y = corner.y;
      v.x = opposite.x, v.y = opposite.y;
      // Ends the pair, so a further vertex without a new part start is stored as a plain position.
      holding = false;
      err = AppendImportVertex(rec, v);
    } else {
      v.x = MicroToWorldX(lonMicro);
      v.y = MicroToWorldY(latMicro);
      err = AppendImportVertex(rec, v);
    }
    if (err) return err;
  }
  // A line or polygon needs at least one vertex.
  if (rec->vertexCount == 0) return ImportSyntaxError(r, kTokenOpen);
  return noErr;
}

// Reads the fields that depend on the object type, in the order the file has them. Slots of
// graphics that a type does not read keep the values ClearImportRecord gave them.
i32 ReadTypePart(ImportReader* r, ImportRecord* rec) {
  i32 err = noErr;
  switch (rec->type) {
    case kObjectRect:
    case kObjectCircle:
      // The chain stops at the first failing read, and err holds its status; the rectangle is read
      // only when all fields before it were good.
      if (!(err = ExpectColourWord(r, rec)) && !(err = ExpectGraphic(r, rec, 2)) && !(err = ExpectGraphic(r, rec, 3)) &&
          !(err = ExpectGraphic(r, rec, 4)))
        err = ExpectRect(r, &rec->rect);
      return err;
    case kObjectPoint: {
      if ((err = ExpectColourWord(r, rec)) || (err = ExpectGraphic(r, rec, 2)) || (err = ExpectGraphic(r, rec, 0)))
        return err;
      i32 x, y;
      err = ExpectPoint(r, &x, &y);
      // A point is kept as a rectangle without extent, both corners at the same place.
      if (!err) rec->rect = WRect{x, y, x, y};
      return err;
    }
    case kObjectPolyline:
    case kObjectPolygon:
      if (!(err = ExpectColourWord(r, rec)) && !(err = ExpectGraphic(r, rec, 2)) && !(err = ExpectGraphic(r, rec, 3)) &&
          !(err = ExpectGraphic(r, rec, 4)))
        err = ReadImportVertices(r, rec);
      return err;
    case kObjectText:
      if (!(err = ExpectColourWord(r, rec)) && !(err = ExpectGraphic(r, rec, 6)) && !(err = ExpectGraphic(r, rec, 5)) &&
          !(err = ExpectGraphic(r, rec, 7)) && !(err = ExpectString(r, rec->text, 256)))
        err = ExpectRect(r, &rec->rect);
      return err;
    case kObjectPicture:
      // A picture keeps at most 31 characters of its text, where a text object keeps 255.
      if (!(err = ExpectGraphic(r, rec, 6)) && !(err = ExpectString(r, rec->text, 32))) err = ExpectRect(r, &rec->rect);
      return err;
    case kObjectAlias: {
      char idText[kImportTokenTextSize];
      err = ExpectString(r, idText, sizeof idText);
      if (!err) TextToObjectID(idText, &rec->aliasTarget);
      return err;
    }
  }
  return kFailed;
}

// Must be called while the longitude is still the reader's current token, since reading the
// latitude replaces it. The type stays kObjectPoint from ClearImportRecord.
i32 ReadBarePoint(ImportReader* r, ImportRecord* rec) {
  rec->rect.xMin = rec->rect.xMax = MicroToWorldX(r->tokenMicro);
  i32 err = ExpectNumber(r);
  if (err) return err;
  rec->rect.yMin = rec->rect.yMax = MicroToWorldY(r->tokenMicro);
  err = ReadImportAttributes(r, 0, rec);
  if (err) return err;
  // Anything after the last column belongs to this line, not the next record.
  char rest[kImportFieldSize];
  // A full buffer that does not end in a line break means that the line goes on, so reading
  // repeats until a shorter piece or a line break comes.
  while (ReadImportLine(r, rest, sizeof rest - 1) == (i32)sizeof rest - 1 && rest[sizeof rest - 2] != '\r' &&
         rest[sizeof rest - 2] != '\n') {
  }
  return noErr;
}

// Commas count as blank too, so a line holding only an object number and separators has nothing
// after the number.
bool IsBlankRest(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != ',' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

void SetFieldValue(ImportRecord* rec, FieldKind kind, const char* value, i32 number, i32 generate) {
  char text[kImportFieldSize];
  CopyImportField(text, value, sizeof text);
  // GENERATE text writes blanks as underscores and commas as semicolons: "Main_St;_North" becomes
  // "Main St, North".
  if (generate)
    for (char* c = text; *c; ++c) {
      if (*c == '_')
        *c = ' ';
      else if (*c == ';')
        *c = ',';
    }
  // Both an empty field and "0" mean not given, so the record's default stays; a symbol of 0
  // leaves the default symbol in place.
  bool given = text[0] && strcmp(text, "0") != 0;
  // The ID is handled before the test for a given value, so here only an empty field leaves the
  // record's own ID.
  if (kind == kFieldID) {
    if (text[0]) {
      NewObjectID(&rec->id);
      TextToObjectID(text, &rec->id);
    }
    return;
  }
  if (!given) return;
  switch (kind) {
    case kFieldName: CopyImportField(rec->name, text, sizeof rec->name); break;
    case kFieldLayer: CopyTrimmed(rec->layerName, text, sizeof rec->layerName); break;
    case kFieldMap: CopyTrimmed(rec->mapName, text, sizeof rec->mapName); break;
    case kFieldSymbol: rec->graphics[0] = number; break;
    case kFieldColor: CopyImportField(rec->colourWord, text, sizeof rec->colourWord); break;
    default: break;
  }
}

}  // namespace

// The sum is made in 64 bits and then limited to the world, so a position off its edge lands on
// the edge and does not wrap around.
i32 MicroToWorldX(i64 micro) {
  i64 x = micro + kWorldOriginX;
  return (i32)(x < 0 ? 0 : x > kWorldMaxX ? kWorldMaxX : x);
}

i32 MicroToWorldY(i64 micro) {
  i64 y = micro + kWorldOriginY;
  return (i32)(y < 0 ? 0 : y > kWorldMaxY ? kWorldMaxY : y);
}

// These are the columns after the two coordinates of a bare point, in file order.
void SetQIEFieldNames() {
  ClearImportFieldNames();
  const char* names[] = {"NAME", "LAYER", "MAP", "SYMBOL", "COLOR", "ID"};
  for (i32 i = 0; i < 6; ++i) SetImportFieldName(i, names[i], (i32)strlen(names[i]));
}

// Only the vertex handle survives, so its block is used again while the count goes back to 0. The
// handle is read before anything is cleared, so a new record must start zeroed, as RunRecordLoop's
// does.
void ClearImportRecord(ImportRecord* rec) {
  Handle vertices = rec->vertices;
  memset(rec, 0, sizeof *rec);
  rec->vertices = vertices;
  strcpy(rec->key1, "IMPT");
  strcpy(rec->key2, "IMPT");
  strcpy(rec->key3, "00000");
  GetDateTime(&rec->modTime);
  rec->type = kObjectPoint;
  NewObjectID(&rec->id);
  memcpy(rec->cfcc, "X00", 4);
  strcpy(rec->colourWord, "BLACK");
  for (i32 i = 0; i < 8; ++i) rec->graphics[i] = 0;
  // These point defaults remain when the file gives no symbol or size fields of its own.
  rec->graphics[0] = 51;
  rec->graphics[2] = 1;
}

void DisposeImportRecord(ImportRecord* rec) {
  if (rec->vertices) DisposeHandle(rec->vertices);
  // Clearing the handle makes a second call harmless and lets AppendImportVertex start a new
  // block.
  rec->vertices = nullptr;
}

// The count goes up only once the vertex has room, so a memory failure leaves it at the vertices
// already stored.
i32 AppendImportVertex(ImportRecord* rec, const AttributeRecord& vertex) {
  i32 need = (rec->vertexCount + 1) * (i32)sizeof(AttributeRecord);
  if (!rec->vertices) {
    rec->vertices = MyNewHandle(64 * (i32)sizeof(AttributeRecord));
    if (!rec->vertices) return memFullErr;
  }
  // Growing to twice the need keeps resizes rare: the first block holds 64 vertices, the 65th
  // makes it 130.
  if (GetHandleSize(rec->vertices) < need) {
    MySetHandleSize(rec->vertices, 2 * need);
    if (MemError()) return memFullErr;
  }
  ((AttributeRecord*)*rec->vertices)[rec->vertexCount++] = vertex;
  return noErr;
}

// Tries three readings in turn: a plain number, a keyword, then a colour text matched to the
// nearest palette entry. So "15" and "red" both give 15. Only the third reading writes
// colourValue; the other two leave it untouched.
i16 ColorWordToIndex(const char* word, i32* colourValue) {
  bool digits = word[0] != 0;
  for (const char* c = word; *c; ++c)
    if (*c < '0' || *c > '9') digits = false;
  if (digits) return (i16)atoi(word);
  i32 value = LookUpImportKeyword(word);
  // 0 belongs to words such as NO and -1 to unknown words, so both go on to the colour text.
  if (value > 0) return (i16)value;
  char upper[kImportNumberLength + 1];
  CopyImportField(upper, word, sizeof upper);
  for (char* c = upper; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 32);
  u32 rgb = TextToColor(upper);
  if (colourValue) *colourValue = (i32)EncodeObjectRGB(rgb);
  return NearestPaletteColor(rgb);
}

// Fills the record from one row of columns, in the order of the names set for the file. A null
// reader takes no input but still lets the name default below be applied.
i32 ReadImportAttributes(ImportReader* r, i32 generate, ImportRecord* rec) {
  for (i32 i = 0; i < kMaxImportFields && ImportFieldNames[i][0]; ++i) {
    const FieldKind field = gImportFields.kinds[i];
    // The wanted kind is passed to the field reader and is also what a syntax error reports.
    i32 wanted = field == kFieldIndex || field == kFieldSymbol || field == kFieldColor ? kTokenNumber : kTokenString;
    if (!r) continue;  // no .DAT: every record takes the defaults
    i32 kind = ReadImportField(r, wanted, generate);
    if (kind == kTokenError) return ImportSyntaxError(r, wanted);
    // A column of an unknown name is read and dropped, so the others stay in line.
    if (field != kFieldUnknown && field != kFieldIndex) SetFieldValue(rec, field, r->tokenText, r->tokenLong, generate);
    // Tested after storing, so a value that comes with the end of the file is still used; the
    // columns left over keep their defaults.
    if (kind == kTokenEOF) break;
  }
  // An unnamed object is named by its ID. This has to wait until the columns are done, as an ID
  // column may replace the ID.
  if (!rec->name[0]) ObjectIDToText(rec->id, rec->name);
  return noErr;
}

// The first token decides the form: a number starts a bare point, a string starts a full record.
// With a pass file a reference number comes first and must be taken off, or it would be read as a
// longitude.
i32 ReadQIERecord(ImportReader* r, ImportRecord* rec, i32 passFile) {
  ClearImportRecord(rec);
  i32 kind = GetImportToken(r, 0);
  if (passFile) {
    if (kind != kTokenNumber) return ImportSyntaxError(r, kTokenNumber);
    CopyImportField(rec->reference, r->tokenText, sizeof rec->reference);
    kind = GetImportToken(r, 0);
  }
  if (kind == kTokenNumber) return ReadBarePoint(r, rec);
  if (kind != kTokenString) return ImportSyntaxError(r, kTokenString);
  CopyImportField(rec->key1, r->tokenText, sizeof rec->key1);
  char date[12];
  i32 err;
  if ((err = ExpectString(r, rec->key2, sizeof rec->key2)) || (err = ExpectString(r, rec->key3, sizeof rec->key3)) ||
      (err = ExpectString(r, date, sizeof date)))
    return err;
  // A date that cannot be read is replaced by the present time and does not stop the import.
  if (MDYStringToSeconds(date, &rec->modTime) != noErr) GetDateTime(&rec->modTime);
  if ((err = ExpectNumber(r))) return err;
  // The format version: 2.9 is accepted, 3.0 and above are refused.
  if (r->tokenFloat >= 3.0) {
    ImportErrorAlert(r, GetMessageString(kMsgNewerVersion, nullptr));
    return kFailed;
  }
  char text[kImportTokenTextSize];
  i32 value;
  if ((err = ExpectString(r, rec->prefix, sizeof rec->prefix)) ||
      (err = ExpectString(r, rec->name, sizeof rec->name)) || (err = ExpectLong(r, &value)))
    return err;
  rec->aliasCount = (u8)value;
  if ((err = ExpectString(r, text, sizeof text))) return err;
  // Read whole into text first, so leading blanks are dropped before the name is cut to its field.
  CopyTrimmed(rec->layerName, text, sizeof rec->layerName);
  if ((err = ExpectString(r, text, sizeof text))) return err;
  CopyTrimmed(rec->mapName, text, sizeof rec->mapName);
  if ((err = ExpectLong(r, &value))) return err;
  if (value < kObjectRect || value > kObjectAlias) {
    ImportErrorAlert(r, GetMessageString(kMsgUnknownType, nullptr));
    return kFailed;
  }
  rec->type = (i16)value;
  if ((err = ExpectString(r, text, sizeof text))) return err;
  // An empty ID keeps the new one made by ClearImportRecord.
  if (text[0]) TextToObjectID(text, &rec->id);
  if ((err = ExpectLong(r, &rec->scale))) return err;
  if ((err = ExpectString(r, text, sizeof text))) return err;
  // All four bytes are cleared first, so a short code leaves no rest of the default and can be
  // compared over four bytes.
  memset(rec->cfcc, 0, 4);
  CopyImportField(rec->cfcc, text, 4);
  if ((err = ExpectLong(r, &value))) return err;
  // place is built from two fields: the first gives the low 31 bits, and a second that is not zero
  // sets the top bit. 5 and 1 give 0x80000005.
  rec->place = value & 0x7FFFFFFF;
  if ((err = ExpectLong(r, &value))) return err;
  if (value) rec->place = (i32)((u32)rec->place | 0x80000000u);
  if ((err = ExpectLong(r, &rec->colourValue))) return err;
  // A vector object needs a name that reads as a paper scale; otherwise it falls back to X00. This
  // must be settled before ReadTypePart, because the vertex reader chooses between vector pairs
  // and plain positions by this code.
  if (memcmp(rec->cfcc, "V00", 4) == 0) {
    rec->colourValue = 1000000;
    if (!ParsePaperScale(rec->name, nullptr)) memcpy(rec->cfcc, "X00", 4);
  }
  return ReadTypePart(r, rec);
}

// A close token where an object's number should stand is the end of the file's objects: finalEnd
// is set and the record holds nothing to store. The object's number is only checked, not kept.
i32 ReadGenerateRecord(ImportReader* r, ImportReader* dat, i32 kind, ImportRecord* rec, i32* finalEnd) {
  ClearImportRecord(rec);
  *finalEnd = 0;
  i32 token = GetImportToken(r, 1);
  if (token == kTokenClose) {
    *finalEnd = 1;
    return noErr;
  }
  if (token != kTokenNumber) return ImportSyntaxError(r, kTokenNumber);
  char rest[kImportFieldSize + 1];
  if (kind == kImportFileGenPoints) {
    i32 x, y, err = ExpectPoint(r, &x, &y, 1);
    if (err) return err;
    rec->rect = WRect{x, y, x, y};
    // Drops the rest of the line, so the next record starts on a line of its own.
    ReadImportLine(r, rest, kImportFieldSize);
    return ReadImportAttributes(dat, 1, rec);
  }
  i32 n = ReadImportLine(r, rest, kImportFieldSize);
  rest[n] = 0;
  // Further values after the number make it a polygon: "12" alone starts a line, "12, -98.5, 40.2"
  // a polygon.
  rec->type = IsBlankRest(rest) ? kObjectPolyline : kObjectPolygon;
  rec->graphics[3] = 1;
  rec->graphics[4] = 4;
  // One attribute row is taken for each object, before its vertices, which keeps the two files in
  // step.
  i32 err = ReadImportAttributes(dat, 1, rec);
  if (err) return err;
  for (;;) {
    token = GetImportToken(r, 1);
    // The end of the file closes the object as well, so the last one is kept even without its END.
    if (token == kTokenClose || token == kTokenEOF) break;
    if (token != kTokenNumber) return ImportSyntaxError(r, kTokenNumber);
    AttributeRecord v = {};
    v.x = MicroToWorldX(r->tokenMicro);
    if ((err = ExpectNumber(r, 1))) return err;
    v.y = MicroToWorldY(r->tokenMicro);
    // A GENERATE object has a single part, opened by its first vertex.
    v.partStart = rec->vertexCount == 0 ? 1 : 0;
    // Anything after the second number, such as a height, is dropped with the rest of the line.
    ReadImportLine(r, rest, kImportFieldSize - 1);
    if ((err = AppendImportVertex(rec, v))) return err;
  }
  if (rec->vertexCount == 0) return ImportSyntaxError(r, kTokenNumber);
  return noErr;
}
