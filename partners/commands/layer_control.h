// Partner control of how one layer file is drawn (thematic mapping): CTRL
// hands the partner <n>.IDS, the IDs of the layer file's objects in view,
// and the partner writes their drawing codes into <n>.TDO; SHOW writes the
// codes itself, into <n>.TDO or a memory slot. Control ends with CTRL OFF,
// a later control of the same file, the partner's goodbye, the removal of
// its map and quit; its files and slot go with it.
#pragma once
#include "render/partner_draw_codes.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/status.h"

struct LayerControlSlot {
  Handle ids;         // ObjectIDs, 8 bytes each
  Handle entries;     // 26-byte drawing records, or null
  i32 controlNumber;  // 0 free, else the negative number of the layer file using it
};

// The numbering and the memory slots are one record owned by
// layer_control.cpp; these names read it, the functions below change it.
extern const i32& NextControlNumber;  // 1 at start; TakeControlNumber
extern LayerControlSlot const (&LayerControlSlots)[kLayerControlSlotCount];

// The next number for a control (CTRL and SHOW take one each, OFF too).
i32 TakeControlNumber();
// Numbering from 1 again (tests run many controls in one process).
void ResetControlNumbers();
// The slot's handles while SHOW fills it; it stays free (number 0) until
// ClaimControlSlot gives it the control's number. Out of range does nothing.
void FillControlSlot(i32 index, Handle ids, Handle entries);
void ClaimControlSlot(i32 index, i32 controlNumber);
// Frees the slot's handles and the slot.
void FreeControlSlot(i32 index);

// Installs the drawing's slot lookup and the store's map-removal hook
// (start-up does, once).
void InstallLayerControlHooks();
// Removes the control files a previous run left in FRIENDS.
void StartLayerControl();

// "<n>.IDS" or "<n>.TDO" in the FRIENDS folder (260 bytes); 0 or -1.
i32 ControlFilePath(i32 number, const char* extension, char* path);

i32 ClearLayerFileControl(LayerFileRecord* file);
void ClearAllLayerFileControls();
void ClearPartnerControls(i32 partnerIndex);  // -1 does nothing
void ClearMapControls(i32 mapID);             // -1 does nothing
i32 ClearControlOfFlaggedMap(LayerFileRecord* file, void* data);

// MAPN, LAYR, MODE (OFF, ON, ON2) and with ON2 VIEW; "CTL!" with PATH.
i32 HandleCTRL(const char* message);
