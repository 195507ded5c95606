// The export driver: the selection or the search collection written in the
// current ExportFormat to one export file (through a sibling temporary, so
// a failed export leaves no half file) or to a GENERATE set of nine files
// in the GENFILES folder, with progress and Stop; the BNA command's order.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "toolbox/files/file_types.h"

// Writes the ExportWhat list to the named file of the folder; 0, -1 after
// Stop, 1 after a failed write, or the failed call's status.
i32 ExportToFile(VolumeIndex volume, DirRef folder, const char* name);
// Writes the list as the GENERATE set with the smallest free number 1-999
// in the folder (*setNumber receives it); a set that could not be finished
// is removed.
i32 ExportGenerateSet(VolumeIndex volume, DirRef folder, i16* setNumber);
// The nine file names of set n, in the order of GenerateFiles.
void GenerateFileName(i32 index, i16 setNumber, char* out);
// File > Export after its dialog: Save dialog (or GENFILES) and the export.
i32 Export(const char* fileType, const char* defaultName, const char* prompt);

// One selected object as the BNA command orders it.
struct BNASortRecord {
  ObjectRef ref;
  i32 filled;
  char name[7];  // first six characters, cut at " {"
  WRect rect;
  i32 index;  // its place in the selection before sorting
};
// Negative when a goes first: "#n" names by number before the others,
// an enclosing rectangle before the enclosed, larger area, map ID, position.
int CompareBNAOrder(const BNASortRecord& a, const BNASortRecord& b);
// Repair command 908: the selection as BNA text in that order.
i32 ExportBNA();
