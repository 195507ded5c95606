// The legend picture of the Preferences dialog: legend.bmp in the program
// folder, and lgndtemp.bmp beside it, which holds a picture chosen while the
// dialog is open until OK makes it the legend picture.
#pragma once
#include <windows.h>

#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

extern const char kPendingLegendName[];  // "lgndtemp.bmp"

// Full paths of legend.bmp and lgndtemp.bmp in the program folder (out
// MAX_PATH + 1); 1, or 0 when the folder cannot be resolved.
i32 GetLegendPicturePath(char* out);
i32 GetPendingLegendPath(char* out);
// 1 while a chosen picture waits for OK.
i32 HasPendingLegendPicture();
// Deletes lgndtemp.bmp: the dialog opens afresh, or the user picked the
// legend picture itself.
void DropPendingLegendPicture();
// Makes lgndtemp.bmp the legend picture in one step; the old legend.bmp
// stays when the move fails (reported). 0 also when nothing is pending.
i32 CommitPendingLegendPicture();

// Lets the user take the clipboard's picture (alert 3700) or a bitmap file,
// and writes it as lgndtemp.bmp. 0 when written or when the choice was the
// program folder's own lgndtemp.bmp or legend.bmp; -1 cancelled or
// unreadable (shown); else the failed step's status (reported).
i32 ChooseLegendPicture();
// The clipboard's picture as a new packed DIB: its DIB when that holds what
// its header says, else its bitmap converted; 0 after the alert that says
// why (the clipboard is closed again).
PackedDIB ReadClipboardPicture(HWND owner);

// The legend preview: box background, then lgndtemp.bmp when it exists,
// else legend.bmp, stretched into the rect of the current port.
void DrawLegendPreviewInRect(Rect r);
// The preview item's drawer (the "LegendPreview" control hands it on).
void DrawLegendPreview(HWND dialog, i16 item);
