// The copy items of the bars' pop-up menus: the texts they build and
// their way to the clipboard.
#pragma once
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// Runs copy command (20001, 20101, 20201, 20301, 20401, 20402, 20403) of
// its menu: 0 (also when there was nothing to copy), -1 after a report.
i32 PopInfoCopyText(i32 menuNumber, i32 command);
// The text a copy command copies: a new handle holding a NUL-terminated
// text, or null when the command builds nothing.
Handle BuildPopInfoText(i32 command);
// Puts the NUL-terminated text of the handle on the clipboard as CF_TEXT
// (the handle is disposed). 0, or -1 after a report.
i32 CopyTextHandleToClipboard(Handle text);
// The object's coordinates, one "%11f\t%10f" line per point or vertex, an
// empty line before each further part; null on any failure.
Handle PopInfoCopyCoordinates(i32 mapID, i32 layerID, i32 position);
// Appends one 22-character coordinate line (and CR LF when asked). 0 or -1.
i32 AddCoordToText(i32 x, i32 y, i32 lineEnd, Handle text);
