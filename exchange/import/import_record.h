// One import record as read from the text, before anything is stored: the
// QIE record grammar, the bare point line, the GENERATE point and feature
// records with their .DAT fields, and the colour words. Reading a record
// never touches a map, so a record that fails leaves nothing behind.
#pragma once
#include "exchange/import/import_tokens.h"
#include "store/records/object_id.h"
#include "store/records/seg_record.h"
#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

enum : i32 {
  kMaxImportFields = 10,
  kImportFieldNameSize = 10,  // 9 characters
  kImportFileQIE = 0,
  kImportFileGenPoints = 1,
  kImportFileGenLines = 2
};

struct ImportRecord {
  char reference[kImportNumberLength + 1];  // the pass-file reference number as written
  char key1[5], key2[5], key3[6];
  u32 modTime;
  char prefix[10];
  char name[100];
  u8 aliasCount;
  char layerName[32];
  char mapName[42];
  i16 type;
  ObjectID id;
  i32 scale;
  char cfcc[4];
  i32 place;
  i32 colourValue;
  char colourWord[kImportNumberLength + 1];
  i32 graphics[8];  // as read; -1 (or out of range) takes the layer's default
  char text[256];   // a TEXT's text or a PICTURE's file name
  WRect rect;
  ObjectID aliasTarget;
  Handle vertices;  // AttributeRecords
  i32 vertexCount;
  i32 hasAttributes;  // some vertex carries attribute values
};

// The field names of the running import (a GENERATE .FLD, or the bare
// point columns of a QIE file).
// They are one record owned by import_record.cpp, changed only through the
// three functions below.
extern const char (&ImportFieldNames)[kMaxImportFields][kImportFieldNameSize];
void SetQIEFieldNames();
void ClearImportFieldNames();
// The first length characters of name (cut to the field size) as field
// index; an index outside the fields is ignored.
void SetImportFieldName(i32 index, const char* name, i32 length);

// Empties the record (keeping its vertex handle) and sets the values a
// bare point and a GENERATE record start from.
void ClearImportRecord(ImportRecord* rec);
void DisposeImportRecord(ImportRecord* rec);

// One QIE record (or bare point line) after its first token was pushed
// back; with passFile a reference number comes first. 0, the expected
// token kind 1-5, or -1 (every failure already shown).
i32 ReadQIERecord(ImportReader* reader, ImportRecord* rec, i32 passFile);
// One GENERATE record of the kind (1 points, 2 lines or polygons) with its
// .DAT fields; *finalEnd 1 when the token read was the file's last END.
i32 ReadGenerateRecord(ImportReader* reader, ImportReader* dat, i32 kind, ImportRecord* rec, i32* finalEnd);

// The fields of one record in the order of ImportFieldNames.
i32 ReadImportAttributes(ImportReader* reader, i32 generate, ImportRecord* rec);

// The palette index of a colour word; an RGB text also sets *colourValue to
// its colour word 0x03RRGGBB. 0 when the word names no palette colour.
i16 ColorWordToIndex(const char* word, i32* colourValue);
// Appends one vertex; 0 or memFullErr.
i32 AppendImportVertex(ImportRecord* rec, const AttributeRecord& vertex);
// The world coordinate of a value in millionths of a degree, pinned.
i32 MicroToWorldX(i64 micro);
i32 MicroToWorldY(i64 micro);
