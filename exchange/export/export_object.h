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

extern i16 ExportWhat;    // 5 the selection, 6 the search collection
extern i16 ExportFormat;  // 7, 8, 9 or 5000
extern i16 ExportFieldFlags[kExportFieldCount];
extern i32 ExportCounter;  // GENERATE feature numbers given so far
extern i32 ExportTotal;
extern i32 ExportToHandle;  // set while ExportObjectToHandle runs
extern i32 ExportUseRGB;    // EXPORTRGB: QIE writes RGB colour texts too

// Where ExportObject writes: the one export file, or the nine GENERATE
// files in the order POINTS.TXT, .DAT, .FLD, LINES..., POLYS....
extern BufferedFile* ExportFile;
extern BufferedFile* GenerateFiles[kGenerateFileCount];

// Writes the object in ExportFormat; 0, 1 for a failed write, or the
// failing accessor's status.
i32 ExportObject(i32 mapID, i32 layerID, i32 position);

// A new text handle (the caller frees it) holding the object's line(s) in
// the given format, or null with the status in *status.
Handle ExportObjectToHandle(i32 mapID, i32 layerID, i32 position, i16 format, i32* status);

// The .FLD line of a GENERATE set and one .DAT line; a failed write is
// reported with the function's name.
i32 WriteGenFields(BufferedFile* file);
i32 WriteGenData(BufferedFile* file, i32 number, const char* prefix, const char* name, const char* layer,
                 const char* map, const char* symbol, const char* colour, const char* id);

// Exact "%f" text of a world x or y (millionths of a degree from the origin).
void FormatWorldX(i32 x, char* out);
void FormatWorldY(i32 y, char* out);
