/*
 * Turns the 5-byte draw codes of partner layer control into object graphics and reaches the places
 * they are kept: memory slots through an installed lookup, files by number. A code starting with
 * 'R' holds raw colour bytes, so IsRGBDrawCode has to be asked first: ApplyDrawCode would read the
 * 'R' as colour value 27 and a colour byte of 48 as the hiding '0'.
 */
#include "render/partner_draw_codes.h"
#include "toolbox/glue/hook_records.h"

#include <windows.h>

#include <cstdio>

#include "render/graphics_values.h"
#include "store/tables/current_user.h"
#include "toolbox/files/paths.h"

namespace {

FindLayerControlSlotProc gFindSlot = nullptr;
const i32 kControlFileBuffer = 10000;

// A digit, or from 'A' upward 10, 11 ... as in hexadecimal.
i16 CodeValue(char c) {
  if (c >= '0' && c <= '9') return (i16)(c - '0');
  return (i16)(c - 'A' + 10);
}

}  // namespace

FindLayerControlSlotProc InstallLayerControlSlotLookup(FindLayerControlSlotProc proc) {
  FindLayerControlSlotProc old = gFindSlot;
  gFindSlot = proc;
  return old;
}

FindLayerControlSlotProc InstalledLayerControlSlotLookup() { return gFindSlot; }
HOOK_SLOT_ENTRY(LayerControlSlotLookup, InstalledLayerControlSlotLookup(), InstallLayerControlSlotLookup(nullptr))

i32 FindLayerControlSlot(i32 controlNumber, LayerControlSlotView* slot) {
  if (!gFindSlot) return -1;
  return gFindSlot(controlNumber, slot);
}

i32 IsRGBDrawCode(const char code[5]) { return code[0] == 'R' ? 1 : 0; }

u32 RGBFromDrawCode(const char code[5]) {
  // Red is the low byte, as in a COLORREF: the bytes FF 80 00 give 0x0080FF. The u8 casts keep a
  // signed char from spreading its sign into the higher bytes.
  return (u32)(u8)code[2] | ((u32)(u8)code[3] << 8) | ((u32)(u8)code[4] << 16);
}

void MakeRGBDrawCode(char out[5], char fill, u8 red, u8 green, u8 blue) {
  out[0] = 'R';
  out[1] = fill;
  out[2] = (char)red;
  out[3] = (char)green;
  out[4] = (char)blue;
}

i32 ApplyDrawCode(const char code[5], ObjectGraphics* g, i16* replaced) {
  *replaced = 0;
  // The whole code is scanned before any field is set, so a hidden object's graphics stay as they
  // were.
  for (i32 i = 0; i < 5; ++i)
    if (code[i] == '0') return 0;
  if (code[0] != 'X') {
    g->v[kGraphicsColor] = ColorIndexToNum(CodeValue(code[0]));
    *replaced = 1;
  }
  if (code[1] != 'X') {
    g->v[kGraphicsFill] = CodeValue(code[1]);
    *replaced = 1;
  }
  if (code[2] != 'X') {
    g->v[kGraphicsLineStyle] = CodeValue(code[2]);
    *replaced = 1;
  }
  if (code[3] != 'X') {
    // The symbol is the character's own code, so 'A' gives 65 here, not 10.
    g->v[kGraphicsSymbol] = (i16)(u8)code[3];
    *replaced = 1;
  }
  if (code[4] != 'X') {
    g->v[kGraphicsSize] = (i16)(code[4] - '0');
    *replaced = 1;
  }
  return 1;
}

i32 OpenLayerControlFile(i32 number, BufferedFile* file) {
  char name[64];
  std::snprintf(name, sizeof name, "FRIENDS\\%ld.TDO", (long)number);
  char path[MAX_PATH + 64];
  if (!ResolveFullPath(ProgramVolume(), ProgramFolder(), name, path)) return -1;
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return -1;
  return FSOpenBuf(0, 0, path, file, kControlFileBuffer, 0);
}
