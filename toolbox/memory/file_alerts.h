// Alerts of the program's own text for a file that could not be written
// ("Unable to save settings.", "Error saving layers."): the file as the
// user knows its path and the system's reason follow on lines of their
// own, as in a technical report, when the file layer noted the failure.
#pragma once
#include "toolbox/memory/status.h"

// Shows the text as a stop alert with the failure the file layer noted for
// callee (a call of the file layer, with "()"); the notes are then forgotten.
void StopAlertNamingFile(const char* text, const char* callee);
