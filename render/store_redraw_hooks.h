// The store changes objects and the selection without knowing the screen:
// these hooks carry each change to the map window, so that the next paint
// shows it (an object's area invalidated after an edit, deletion, undo or
// import; a selected object's tags drawn and a deselected one's removed).
#pragma once

// Connects the store's bounds-change and object-list hooks to the view.
void InstallStoreRedrawHooks();
// Takes them away again (tests, window-less runs).
void RemoveStoreRedrawHooks();
