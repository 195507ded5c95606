// Segment Settings (Edit 502, dialogs 5000-5003): the census attributes of
// the focus segment of the one selected polyline or polygon, viewed or
// edited, stepping through the segments with Previous and Next.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// 0, or -1 when the dialog failed or no segment was found.
i32 SegmentSettingsDialog(i32 mapID, i32 layerID, i32 position);
// Edit > Segment Settings on the first selected object.
i32 EditSegmentSettings();
// Writes the edited attributes when they differ from the loaded ones,
// keeping the replaced values for Undo (kind 16); a set fresh flag begins
// a new undo series and is cleared by the first commit.
i32 CommitSegmentAttributes(i32* fresh);

// The texts the dialog shows (for tests): a VERS value, and an attribute
// value of items 13-21.
void FormatSegmentVersion(i32 version, char* text);
void FormatSegmentValue(i32 value, i32 zip, i32 editable, char* text);
