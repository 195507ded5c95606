// One object as export text in any of the export formats: QIE (7), Simple
// Point (8), a GENERATE set (9) and BNA (5000), into the open export
// file(s) or into a text handle.
#pragma once
#include "resources/resource.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// What to export and the format are the Export dialog's radio buttons
// (kExportSelection, kExportCollection; kExportQIE, kExportSimplePoint,
// kExportGenerate); BNA has no button.
enum : i16 {
  kExportBNA = 5000,
};

enum : i32 {
  kExportFieldName = 0,
  kExportFieldLayer,
  kExportFieldMap,
  kExportFieldSymbol,
  kExportFieldColor,
  kExportFieldID,
  kExportFieldCount,
  kGenerateFileCount = 9  // POINTS, LINES, POLYS x .TXT, .DAT, .FLD
};

// The export settings and the running export are one record owned by
// export_object.cpp. Each name below reads one of its fields and cannot
// write it: the setter named beside it is the one way to change it.
extern const i16& ExportWhat;    // SetExportWhat: 5 the selection, 6 the search collection
extern const i16& ExportFormat;  // SetExportFormat: 7, 8, 9 or 5000
extern const i16 (&ExportFieldFlags)[kExportFieldCount];  // SetExportFieldFlag
extern const i32& ExportCounter;   // ResetExportCounter: GENERATE feature numbers given so far
extern const i32& ExportTotal;     // SetExportTotal: the objects the walk expects
extern const i32& ExportToHandle;  // set only while ExportObjectToHandle runs
extern const i32& ExportUseRGB;    // SetExportUseRGB: EXPORTRGB, QIE writes RGB colour texts too

// Where ExportObject writes: the one export file, or the nine GENERATE
// files in the order POINTS.TXT, .DAT, .FLD, LINES..., POLYS....
extern BufferedFile* const& ExportFile;                             // SetExportFile
extern BufferedFile* const (&GenerateFiles)[kGenerateFileCount];  // SetGenerateFile

void SetExportWhat(i16 what);
void SetExportFormat(i16 format);
// An index outside the fields is ignored.
void SetExportFieldFlag(i32 field, i16 on);
void ResetExportCounter();
void SetExportTotal(i32 total);
void SetExportUseRGB(i32 on);
// The file stays the caller's: it must be set back to null before it closes.
void SetExportFile(BufferedFile* file);
void SetGenerateFile(i32 index, BufferedFile* file);

// Writes the object in ExportFormat; 0, 1 for a failed write, or the
// failing accessor's status.
i32 ExportObject(i32 mapID, i32 layerID, i32 position);

// A new text handle (the caller frees it) holding the object's line(s) in
// the given format, or null with the status in *status.
Handle ExportObjectToHandle(i32 mapID, i32 layerID, i32 position, i16 format, i32* status);

// The .FLD line of a GENERATE set and one .DAT line; a failed write is
// reported with the function's name.
i32 WriteGenFields(BufferedFile* file);
// The texts of one .DAT line; each column is written when its field is chosen.
struct GenDataTexts {
  const char* prefix = "";
  const char* name = "";
  const char* layer = "";
  const char* map = "";
  const char* symbol = "";
  const char* colour = "";
  const char* id = "";
};
i32 WriteGenData(BufferedFile* file, i32 number, const GenDataTexts& texts);

// Exact "%f" text of a world x or y (millionths of a degree from the origin).
void FormatWorldX(i32 x, char* out);
void FormatWorldY(i32 y, char* out);
