// Windows-1252 and Mac Roman. Texts of the older map files and of some
// imports are in Mac Roman; the program works in Windows-1252.
#pragma once
#include "toolbox/memory/status.h"

// Windows byte -> Mac byte of the same character. Where one set lacks the
// character the pair is fixed so that the table is a permutation of 0-255.
// The four tables are built by the compiler and never change.
extern const u8 (&WinToMacTable)[256];
// The inverse of WinToMacTable.
extern const u8 (&MacToWinTable)[256];
// 1 for bytes below 128 and for the Windows / Mac bytes of the letters
// Á á É é Í í Ñ ñ Ó ó Ú ú Ü ü Å å and the right single quotation mark.
extern const u8 (&PlainWinChars)[256];
extern const u8 (&PlainMacChars)[256];

// The configuration flag that lets ConvertMacTextIfNeeded convert; on by
// default, set only through SetAutomaticCharacterSetRecognition (by the
// configuration file's reader).
extern const i32& USEAUTOMATICCHARACTERSETRECOGNITION;
void SetAutomaticCharacterSetRecognition(i32 on);

// The common initialisation's first step. The four tables are complete
// before any code runs, so nothing is left to build; safe to run again.
void InitCharacterTables();

// Converts in place through MacToWinTable, up to maxLength bytes or the
// first NUL.
void MacToWindowsText(char* text, i32 maxLength);

// Converts a text that reads as Mac Roman but not as Windows-1252 (every
// byte plain in Mac Roman, not every byte plain in Windows-1252); leaves any
// other text alone, and every text when the recognition flag is off.
void ConvertMacTextIfNeeded(char* text, i32 maxLength);

// In a name that reads "User" + Mac right single quote + "s Map" (letters in
// any case), the quote becomes an apostrophe.
void FixUserMapApostrophe(char* name);
