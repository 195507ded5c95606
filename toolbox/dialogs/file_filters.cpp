/*
 * Assembles the filter lists of the Open and Save dialogs from resource strings and picks the pair
 * to preselect and the default extension. RememberFilter stores one pair with its template in two
 * variables shared by the whole file; ChooseFilterIndex reads them back and takes the type's
 * default when the template differs or nothing is stored.
 */
#include "toolbox/dialogs/file_filters.h"

#include <cstring>

#include "toolbox/text/resource_strings.h"

namespace {

i32 gRememberedFilter = -1;
i16 gRememberedTemplate = 0;

// Appends string 10000 + n, each separator turned into a NUL.
i32 AppendFilterString(i16 n, char* out, i32 used, i32 outSize) {
  char text[kResourceStringSize];
  GetIndString(text, kDialogTextList, n);
  i32 length = (i32)strlen(text);
  // A string that does not fit is left out whole instead of being cut.
  if (used + length + 1 >= outSize) return used;
  for (i32 i = 0; i < length; i++) out[used + i] = text[i] == kFilterSeparator ? 0 : text[i];
  return used + length;
}

}  // namespace

OSType FileTypeFromText(const char* text) {
  if (!text || strlen(text) < 4) return 0;
  const u8* b = (const u8*)text;
  return (OSType)((u32)b[0] | ((u32)b[1] << 8) | ((u32)b[2] << 16) | ((u32)b[3] << 24));
}

i32 BuildFileFilters(OSType type, i32 withEnhanced, char* out, i32 outSize) {
  i16 strings[3] = {6, 0, 0};
  if (type == kBMPType) {
    strings[1] = 7;
  } else if (type == kWMFType) {
    strings[0] = 7;
    strings[1] = 9;
    if (withEnhanced) strings[2] = 14;
  } else if (type == kQIEType) {
    strings[1] = 10;
  } else if (type == kMAPType) {
    strings[1] = 11;
  } else if (type == kQSCType) {
    strings[1] = 12;
  }
  i32 used = 0;
  for (i16 n : strings) {
    // One byte is held back here so that both closing NULs still fit after the last string.
    if (n) used = AppendFilterString(n, out, used, outSize - 1);
  }
  out[used] = 0;
  out[used + 1] = 0;
  return used + 1;
}

i32 DefaultFilterIndex(OSType type) {
  if (type == kBMPType || type == kQIEType || type == kMAPType || type == kQSCType) return 3;
  return 1;
}

i32 ChooseFilterIndex(i16 templateNumber, OSType type) {
  if (gRememberedFilter == -1 || gRememberedTemplate != templateNumber) return DefaultFilterIndex(type);
  return gRememberedFilter;
}

void RememberFilter(i16 templateNumber, i32 filterIndex) {
  gRememberedFilter = filterIndex;
  gRememberedTemplate = templateNumber;
}

void ForgetRememberedFilter() {
  gRememberedFilter = -1;
  gRememberedTemplate = 0;
}

void DefaultSaveExtension(const char* typeText, char* out) {
  out[0] = 0;
  OSType type = FileTypeFromText(typeText);
  if (!type) return;
  if (type == kWMFType) {
    strcpy(out, "BMP");
    return;
  }
  // The type holds the point in its top byte: "CSQ." reads as .QSC, and the three bytes below give
  // Q, S and C.
  out[0] = (char)((type >> 16) & 0xFF);
  out[1] = (char)((type >> 8) & 0xFF);
  out[2] = (char)(type & 0xFF);
  out[3] = 0;
}
