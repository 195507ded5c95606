// The font combo box (item 25) of the active dialog: its items are face
// names, and callers work with the program's font numbers.
#pragma once

#include "resources/resource.h"
#include "toolbox/memory/status.h"

const int kFontComboItem = kTextSettingsFont;

// The font number of the face in item n (1-based); 0 when there is no such item.
i16 GetFontComboItem(i16 n);
// The 1-based position of the first item whose face has that font number, 0 when none.
i16 FindFontComboItem(i16 fontNumber);
