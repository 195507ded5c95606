// Collated comparison of names: letter case never matters, accented letters
// sort with their base letter, and names that differ only in accents are
// ordered by the first accent difference. Every sort and search of map,
// layer, group, user, view and object names goes through CompareCollated.
#pragma once
#include "toolbox/memory/status.h"

// One row of the collation table: the sort weight of a Windows-1252 byte and
// its accent level (1 for the plain letter, higher for accented forms).
struct CollationEntry {
  float weight;
  i16 level;
};

// The 256 rows, built on first use and kept for the life of the program.
struct CollationTable {
  CollationEntry entry[256];
};

// The table, building it on first call.
const CollationTable* GetCollationTable();

// -1 when text1 sorts first, 1 when text2 does, 0 when equal. At most limit
// characters are compared (a negative limit stands for 64,000); in line mode
// a CR ends a text like its terminator.
i16 CompareCollated(const char* text1, const char* text2, i16 limit, i32 lineMode);

// The upper-case form of a Windows-1252 byte (accented letters included).
unsigned char UppercaseChar(unsigned char c);

// Upper-cases the text in place with UppercaseChar; returns it.
char* UppercaseText(char* text);

// 1 when sought occurs anywhere in text regardless of case, else 0. Only the
// first 255 characters of each are considered; an empty sought text occurs
// in every text.
i32 ContainsNoCase(const char* text, const char* sought);
