// Edit Text (1500) and View Text (1501): the text of the text object whose
// settings dialog is open.
#pragma once
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Runs 1500 for an editable working copy, else 1501; OK copies the text
// (at most 254 characters) into the working copy. -1 when it fails to run, else 0.
i32 EditTextDialog();
