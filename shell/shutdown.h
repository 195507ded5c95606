// The way out: the quit check, the quit path that the window procedure, Exit
// and the batch import run, and the shutdown steps that save the state and
// say goodbye to the partners.
#pragma once
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// 1 when the program may quit: no objects on the Temporary Layer of the
// user's map, or Exit chosen in dialog 6200 (a batch run always exits).
i32 OkToQuit();
// The quit path: OkToQuit, then the shutdown steps and the main window
// destroyed. 1 when it quit, 0 when the user chose to stay.
i32 RunQuitPath();
// Saves the state, frees the tables, says BYE and unbinds the partners.
void CommonShutdown();
// The shutdown step that empties every temporary layer on the user's map,
// whatever the layer's lock; a map that may not be written is told in a
// stop alert. 0, or the last failure's status.
i32 DeleteTemporaryLayersObjects();
// Frees the global tables (each once; an absent one is skipped).
void DisposeGlobalTables();
// The end of a run that stops before the shutdown steps: HOLA is answered
// by BYE and the partner registration is given back.
void EndPartnersEarly();
