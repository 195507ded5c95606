// Forgets the one level of undo, for steps after which the recorded change
// could no longer be taken back (map, layer and view changes, imports).
#pragma once

// Empties UndoList and sets the undo kind to 0 (nothing to undo). A failed
// resize is reported and the kind is still cleared.
void SetUndoNothing();
