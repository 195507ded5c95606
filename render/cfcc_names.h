// Descriptions of census feature class codes (three characters such as
// "A41"), from the string lists 300 (street, rail, landmark, boundary and
// water classes) and 700 (the unknown-type and map classes). Each item is
// "code description". Codes are compared with case and accents ignored.
#pragma once

#include "toolbox/memory/status.h"

enum { kCFCCList = 300, kCFCCExtraList = 700 };

// Walks the list from item 1 to its first empty item; the first item whose
// first 3 characters match code is copied into entry (255 bytes) and its
// item number returned; 0 when none matches.
i16 FindCFCCEntry(i16 list, const char* code, char* entry);
// The description (from the item's fifth character; empty for a short
// item) and item number of code in list 300; empty and 0 when absent.
void GetCFCCDescriptionIndex(const char* code, char* description, i16* index);
// The description of code from list 300, else list 700; empty when absent.
void GetCFCCDescription(const char* code, char* description);
// The whole item of code from list 300, else 700; else code's first 3 characters.
void GetCFCCEntry(const char* code, char* entry);
