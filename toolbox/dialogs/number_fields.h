// Checks of dialog fields that must hold numbers: the field is cleaned in
// place, and an invalid one beeps.
#pragma once
#include "toolbox/memory/status.h"

// Keeps the digits of the first 9 characters; "0" when none is left.
// Returns 1 when the text was a valid whole number, else beeps and 0.
i32 CheckIntegerField(char* text);

// Keeps the digits and the first decimal separator of the first 11
// characters; "0", separator, "0" when nothing is left. Returns 1 when the
// text was a valid decimal number, else beeps and 0.
i32 CheckDecimalField(char* text);
