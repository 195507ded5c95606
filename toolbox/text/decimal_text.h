// The decimal separator of the installed language. Numbers are shown with
// it and always stored with ".".
#pragma once

// Loads the separator: the first character of resource string 1201, or "."
// when that string is empty. Run once by the common initialisation.
void LoadDecimalSeparator();

// The separator in use ("." until LoadDecimalSeparator has run).
char GetDecimalSeparator();

// Sets the separator; for tests of the localised conversions.
void SetDecimalSeparator(char separator);

// Replaces in place each "." directly followed by a digit by the separator;
// returns the text.
char* LocalizeDecimalPoints(char* text);

// Replaces in place every separator by "."; used before a dialog field is
// read as a number. Returns the text.
char* DelocalizeDecimalPoints(char* text);

// Draws a number text at the current port's pen with the separator
// localised (on a copy); a text of 256 characters or more is drawn as it is.
void DrawNumberString(const char* text);

// The nearest whole number, halves rounded away from zero.
double RoundToNearest(double value);
