// File > Export: the Export dialog (format and what to export) and the
// Simple Point fields dialog.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The File > Export command: the dialog, then the export; -1 cancelled.
i32 ExportDialog();
// The six column flags; 0 after OK or Cancel, -1 otherwise.
i32 ExportFieldsDialog(HWND parent);
