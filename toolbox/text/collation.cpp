/*
 * Orders texts by a sort weight and an accent level per byte, read from a shared 256-row table
 * that is filled on the first request. A weight difference decides the comparison at once, while
 * an accent difference is only remembered and counts when both texts end together. Upper-casing
 * works from byte ranges instead of the table. The case-blind search compares upper-cased copies,
 * so unlike the collated comparison it tells accented letters from plain ones.
 */
#include "toolbox/text/collation.h"

#include <cstring>

namespace {

struct CollationException {
  unsigned char upper;
  unsigned char lower;  // same as upper when the byte has no lower-case partner
  // Fractional so that a letter can sit between two others: bytes 209 and 241 weigh 78.5, after N
  // (78) and before O (79).
  float weight;
  i16 level;
};

// Bytes whose weight or level differs from the default (weight = byte value,
// level 1). Each upper/lower pair shares its row.
const CollationException kExceptions[] = {
    {192, 224, 65, 2}, {193, 225, 65, 3}, {194, 226, 65, 4},    {195, 227, 65, 5},  {196, 228, 65, 6},
    {197, 229, 65, 7}, {198, 230, 65, 8}, {199, 231, 67, 2},    {200, 232, 69, 2},  {201, 233, 69, 3},
    {202, 234, 69, 4}, {203, 235, 69, 5}, {204, 236, 73, 2},    {205, 237, 73, 3},  {206, 238, 73, 4},
    {207, 239, 73, 5}, {208, 240, 68, 2}, {209, 241, 78.5f, 1}, {210, 242, 79, 2},  {211, 243, 79, 3},
    {212, 244, 79, 4}, {213, 245, 79, 5}, {214, 246, 79, 6},    {216, 248, 79, 7},  {217, 249, 85, 2},
    {218, 250, 85, 3}, {219, 251, 85, 4}, {220, 252, 85, 5},    {221, 253, 89, 3},  {222, 254, 80, 2},
    {223, 223, 83, 3}, {138, 154, 83, 2}, {159, 255, 89, 2},    {140, 156, 140, 2}, {145, 145, 39, 2},
    {146, 146, 39, 1}, {147, 147, 34, 4}, {148, 148, 34, 5},    {171, 171, 34, 2},  {187, 187, 34, 3},
    {160, 160, 32, 2},
};

CollationTable gTable;
bool gTableBuilt = false;

void BuildCollationTable(CollationTable* t) {
  for (int b = 0; b < 256; ++b) {
    t->entry[b].weight = static_cast<float>(b);
    t->entry[b].level = 1;
  }
  for (int b = 'a'; b <= 'z'; ++b) t->entry[b].weight = static_cast<float>(b - 32);
  // Must come last, because these rows overwrite the defaults set above.
  for (const CollationException& x : kExceptions) {
    t->entry[x.upper] = {x.weight, x.level};
    t->entry[x.lower] = {x.weight, x.level};
  }
}

}  // namespace

const CollationTable* GetCollationTable() {
  if (!gTableBuilt) {
    BuildCollationTable(&gTable);
    gTableBuilt = true;
  }
  return &gTable;
}

i16 CompareCollated(const char* text1, const char* text2, i16 limit, i32 lineMode) {
  const CollationTable* table = GetCollationTable();
  const i32 count = limit < 0 ? 64000 : limit;
  // In line mode a CR weighs like the terminator, so it ends the text; a
  // private copy of the two rows keeps the shared table untouched.
  CollationEntry crEntry = table->entry[13];
  if (lineMode) crEntry = table->entry[0];
  auto lookup = [&](unsigned char c) -> const CollationEntry& { return c == 13 ? crEntry : table->entry[c]; };
  const unsigned char* p1 = reinterpret_cast<const unsigned char*>(text1);
  const unsigned char* p2 = reinterpret_cast<const unsigned char*>(text2);
  i16 accentTie = 0;
  for (i32 i = 0; i < count; ++i) {
    const CollationEntry& e1 = lookup(p1[i]);
    const CollationEntry& e2 = lookup(p2[i]);
    if (e2.weight > e1.weight) return -1;
    if (e2.weight < e1.weight) return 1;
    // Both weights are equal here, so zero means both texts have ended and nothing past the
    // terminators is read. A text that ends first has already lost on weight: "Lake" sorts before
    // "Lakes".
    if (e1.weight == 0) return accentTie;
    // Only the first difference is kept, and the plain letter sorts first: e (level 1) precedes
    // byte 233 (69, level 3) if the rest is equal.
    if (accentTie == 0 && e1.level != e2.level) accentTie = e2.level > e1.level ? -1 : 1;
  }
  return 0;
}

unsigned char UppercaseChar(unsigned char c) {
  if (c >= 97 && c <= 122) return static_cast<unsigned char>(c - 32);
  // Byte 247 is left out because it is the division sign, not a letter.
  if ((c >= 224 && c <= 246) || (c >= 248 && c <= 254)) return static_cast<unsigned char>(c - 32);
  if (c == 255) return 159;
  if (c == 156) return 140;
  if (c == 154) return 138;
  return c;
}

char* UppercaseText(char* text) {
  for (char* p = text; *p; ++p) *p = static_cast<char>(UppercaseChar(static_cast<unsigned char>(*p)));
  return text;
}

i32 ContainsNoCase(const char* text, const char* sought) {
  char hay[256];
  char needle[256];
  std::strncpy(hay, text, 255);
  // strncpy writes no terminator when the source fills all 255 places.
  hay[255] = 0;
  std::strncpy(needle, sought, 255);
  needle[255] = 0;
  UppercaseText(hay);
  UppercaseText(needle);
  return std::strstr(hay, needle) != nullptr ? 1 : 0;
}
