// The Print dialog (5300): the output size by width and height in inches or
// centimetres, kept in the map window's proportions, or by scale, with the
// page size and page count it comes to.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

i16 PrintDialogInit(HWND dialog, void* data);
i16 PrintDialogHit(HWND dialog, i32 itemWord, i32 extra, void* data);
// Writes the page size text (item 11) or the page count text (item 12).
void ShowPrintPageInfo(HWND dialog, i16 item);
