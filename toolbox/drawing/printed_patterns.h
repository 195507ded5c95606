// Patterned fills on a printed page. Printer drivers turn a pattern brush
// into a one-bit pattern image, which the PDF queues' converters reject:
// the job then comes out as a blank page. While printing, a fill of a
// pattern other than solid is drawn instead as solid runs of its dots, as
// large as the screen shows them, clipped to the shape; the gaps between
// them leave what lies beneath, as the screen's masked fills do.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// Paints the region (device coordinates) with the port's pattern and
// colours as runs of dots when a page is being printed with a pattern
// other than solid; 1 when it did, 0 when the caller paints as usual.
i32 PaintPrintedPattern(HDC dc, HRGN region);
