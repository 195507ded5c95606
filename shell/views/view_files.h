// The walk over every saved view: the user's VIEWS folder, the shared one
// and each map's entire-map pseudo-view; one .VEW file read into a record;
// the duplicate check; a map's new name carried into its views.
#pragma once
#include "resources/message_numbers.h"
#include "store/tables/view_record.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

// Called with each view; a non-zero result ends the walk and is returned.
typedef i32 (*ViewProc)(const ViewRecord* view, void* context);

// The user's views (when the user has a VIEWS folder of their own), then,
// with includeShared, the program's; then, with includeEntireMaps and
// USEENTIREMAPVIEWS on, one view of every non-universal map that has
// bounds. A .VEW that cannot be read whole, or whose name does not fit the
// record, is left out (reported once per run) and the walk goes on.
i32 ForEachView(ViewProc proc, void* context, i32 includeShared, i32 includeEntireMaps);
// Reads one .VEW file of the folder into a record: the file's own name,
// volume and folder and the folder's private flag replace the stored ones,
// the rect is put in order and held in the world. 0, or the read's code.
i32 ReadViewFile(VolumeIndex volume, DirRef folder, const char* name, i32 inUserFolder, ViewRecord* out);
// True when a view of exactly that name on exactly that map exists (or the
// walk failed, so that nothing is saved over it).
bool ViewExists(const char* viewName, const char* mapName);
// Gives every view whose map name names oldName (as map names match,
// without regard to case and accents) the new name, in its file and in the
// entry, reference and chosen reference views. 0, the first write's code,
// or the read code of a view file that could not be read (it is reported
// and keeps the old name).
i32 RenameMapInViews(const char* oldName, const char* newName);
// Forgets which damaged files were reported this run.
void ForgetViewFileReports();
// 1 the first time a file is named in a run, so it is reported only once.
i32 FirstReportOfViewFile(VolumeIndex volume, DirRef folder, const char* name);
