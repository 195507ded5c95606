// Layer control by partner programs: the 5-byte draw code each controlled
// object is drawn with, read from a layer-control file (<n>.TDO in the
// FRIENDS folder) or from a memory slot that partner messaging keeps.
#pragma once
#include "store/records/object_types.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// A memory slot: a handle of 8-byte ObjectIDs and a handle of 26-byte
// entries {i32 position, WRect, 5-byte draw code, 1 spare byte}.
struct LayerControlSlotView {
  Handle ids;
  Handle entries;
};
constexpr i32 kLayerControlEntrySize = 26;
constexpr i32 kLayerControlSlotCount = 20;

// Partner messaging keeps the slots; it installs the lookup (none by default).
typedef i32 (*FindLayerControlSlotProc)(i32 controlNumber, LayerControlSlotView* slot);
FindLayerControlSlotProc InstallLayerControlSlotLookup(FindLayerControlSlotProc proc);
FindLayerControlSlotProc InstalledLayerControlSlotLookup();
// The slot index holding the control number, or -1.
i32 FindLayerControlSlot(i32 controlNumber, LayerControlSlotView* slot);

// Opens the layer-control file of the number ("FRIENDS\\<n>.TDO" in the
// program folder) as a buffered file with a 10,000-byte buffer; 0, or -1
// when it is not there.
i32 OpenLayerControlFile(i32 number, BufferedFile* file);

// 'R' codes carry an RGB colour.
i32 IsRGBDrawCode(const char code[5]);
u32 RGBFromDrawCode(const char code[5]);
void MakeRGBDrawCode(char out[5], char fill, u8 red, u8 green, u8 blue);

// Applies a code of five characters to the graphics: 0 when the object is
// hidden (a '0' anywhere), 1 when drawn; *replaced tells whether any field
// was replaced.
i32 ApplyDrawCode(const char code[5], ObjectGraphics* g, i16* replaced);
