// The graphics controls of the object settings dialogs: the pop-ups, the
// font list, the frame boxes and the symbol preview, shown from and read
// back into the working copy's ObjectGraphics and colour word.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kOtherColorChoice = 17,  // "Other...": a custom colour
  kFirstSymbolCommand = kCmdSymbolFirst,
  kLastSymbolCommand = kCmdSymbolLast,
  kFirstDrawnSymbol = 33,  // the first symbol code the symbol fonts draw
};

struct ObjectEdit;

// Sets every graphics control of the dialog from the working copy.
void ShowObjectGraphics(HWND dialog, ObjectEdit& e);
// The colour pop-up's choice: 17 for a custom colour in use, else the
// palette position of the colour number.
i16 ObjectColorChoice(const ObjectEdit& e);
// After a choice in the colour pop-up (item 23): a palette colour clears the
// custom colour's in-use bit; "Other..." asks the system colour picker.
void ObjectColorClick(HWND dialog, ObjectEdit& e);
// Reads the controls back into the working copy (at OK); with the layer in
// graphics-override mode a change gets the note that it will not show.
void ReadObjectGraphics(HWND dialog, ObjectEdit& e);
// The Symbol submenu of the Objects menu, or 0 without a menu bar.
HMENU ObjectSymbolMenu();
// Moves the Symbol submenu's check mark to the symbol (none: -1).
void CheckObjectSymbol(i16 symbol);
// The symbol whose Symbol submenu item carries the check mark, or -1.
i16 CheckedObjectSymbol();
// A symbol command (2048-2303) arriving from the pop-up Symbol menu.
void ChooseObjectSymbol(HWND dialog, ObjectEdit& e, i32 command);
// Removes the check marks the dialog set in the graphics submenus.
void ClearObjectGraphicsChecks(const ObjectEdit& e);
