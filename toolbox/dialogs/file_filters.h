// What the Open and Save dialogs offer: the filter lists by file type (the
// resource strings of list 10000, parts separated by "@"), the filter
// remembered from the last dialog of the same template, and the default
// extension. Kept apart from the dialogs so that it is plain data.
#pragma once
#include "toolbox/memory/status.h"

// A four-character file type such as .QSC, its last character in the low byte.
typedef i32 OSType;
constexpr OSType MakeFileType(char a, char b, char c, char d) {
  return (OSType)(((u32)(u8)a << 24) | ((u32)(u8)b << 16) | ((u32)(u8)c << 8) | (u32)(u8)d);
}
const OSType kBMPType = MakeFileType('.', 'B', 'M', 'P');
const OSType kWMFType = MakeFileType('.', 'W', 'M', 'F');
const OSType kQIEType = MakeFileType('.', 'Q', 'I', 'E');
const OSType kMAPType = MakeFileType('.', 'M', 'A', 'P');
const OSType kQSCType = MakeFileType('.', 'Q', 'S', 'C');

enum : i32 {
  kFilterListSize = 1024,  // room for the longest list
  kFilterSeparator = '@'
};

// The type of a Save dialog's type text: its four bytes read as a
// little-endian i32, so "CSQ." is .QSC; 0 for a shorter text.
OSType FileTypeFromText(const char* text);
// The filter list of the type: pairs separated by NULs, ending in two.
// withEnhanced: offer enhanced metafiles with .WMF (not on Win32s). The
// bytes used, with the final NUL.
i32 BuildFileFilters(OSType type, i32 withEnhanced, char* out, i32 outSize);
// The pair preselected when nothing is remembered (1-based).
i32 DefaultFilterIndex(OSType type);
// The pair for a dialog of the template: the remembered one when it was
// used with the same template, else the type's default.
i32 ChooseFilterIndex(i16 templateNumber, OSType type);
// Remembers the pair that a dialog of the template ended with.
void RememberFilter(i16 templateNumber, i32 filterIndex);
// Forgets the remembered pair (as at start).
void ForgetRememberedFilter();
// The Save dialog's default extension for its type text: "BMP" for .WMF,
// else the three letters after the point; "" for a text of fewer than four.
void DefaultSaveExtension(const char* typeText, char* out);
