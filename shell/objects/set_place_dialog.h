// Set Place (4200) and Set Place Code (4300): the place an object belongs
// to, chosen from the place objects of the Places layer, and the code of a
// place object itself.
#pragma once
#include "resources/resource.h"
#include "store/records/summary_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct ObjectEdit;

// The Set Place dialog for the working copy, or Set Place Code when the
// layer is the Places layer itself. 0, 3 or a failure's status.
i32 SetPlaceDialog(ObjectEdit* edit, i32 layerID, i32 mapID);
// Dialog 4300 over the front window: 1 when the code changed, else 3. Run
// on its own it knows no other place's code to refuse.
i16 SetPlaceCodeDialog(ObjectEdit* edit);
// The summary walk's callbacks that fill a running Set Place's list of
// place objects (data: that dialog's scan): every live object with a place
// code (the InRect form only those meeting the working copy's rect).
i32 SPOneSummaryRecord(const SummaryRecord& rec, i32 recordNumber, void* data);
i32 SPOneSummaryRecordInRect(const SummaryRecord& rec, i32 recordNumber, void* data);
