/*
 * Turns a keyword of the import text into its small number, whatever the case of its letters.
 * LookUpImportKeyword makes a capital copy, turns away words that cannot match and then walks the
 * table from the top. Many words share a value, so a number cannot be turned back into its word,
 * and the caller must know which group of words it expects.
 */
#include <cstring>

#include "exchange/import/import_tokens.h"

namespace {

struct ImportKeyword {
  const char* word;
  i16 value;
};

// Searched in this order; the first match wins.
const ImportKeyword kImportKeywordTable[] = {
    {"TO", 0},        {"FROM", 1},         {"BLACK", 1},      {"NONE", 2},       {"YES", 1},        {"NO", 0},
    {"POLYLINE", 4},  {"LINES", 4},        {"TLID", 0},       {"CFCC", 1},       {"VERS", 2},       {"SAL", 5},
    {"SAR", 6},       {"EAL", 7},          {"EAR", 8},        {"ZCL", 9},        {"ZCR", 10},       {"ONLY", 0},
    {"ETC", 1},       {"RECT", 1},         {"CIRCLE", 2},     {"SYMBOL", 3},     {"POLYGON", 5},    {"TEXT", 6},
    {"PICTURE", 7},   {"POINT", 3},        {"N", 1},          {"S", 2},          {"W", 3},          {"E", 4},
    {"LANDMARK", 51}, {"ALIAS", 8},        {"WHITE", 2},      {"DARKGRAY", 3},   {"GRAY", 4},       {"LIGHTGRAY", 5},
    {"BROWN", 6},     {"LIGHTBROWN", 7},   {"DARKGREEN", 8},  {"GREEN", 9},      {"LIGHTBLUE", 10}, {"BLUE", 11},
    {"PURPLE", 13},   {"PINK", 14},        {"RED", 15},       {"ORANGE", 12},    {"YELLOW", 16},    {"OLIVE", 7},
    {"AQUA", 12},     {"DARKBLUE", 12},    {"TWOPOINT", 3},   {"THREEPOINT", 4}, {"FOURPOINT", 5},  {"VERTSTRIPES", 6},
    {"DOTS", 6},      {"HORIZSTRIPES", 7}, {"DASHDOTDOT", 7}, {"UPSTRIPES", 8},  {"DASHDOT", 8},    {"DOWNSTRIPES", 9},
    {"DASHES", 9},    {"BOXES", 10},       {"RAILROAD", 10},  {"AIRPLANE", 207}, {"INVIS", 15},
};
static_assert(sizeof kImportKeywordTable / sizeof kImportKeywordTable[0] == 65, "65 keywords");

}  // namespace

// 0 is a real value, as for TO and NO, so a word that is not found is told by -1 and not by 0.
i32 LookUpImportKeyword(const char* word) {
  char upper[20];
  size_t n = strlen(word);
  // The buffer holds 19 characters and the terminator. The longest keyword, HORIZSTRIPES, has 12,
  // so a longer word can be refused unread.
  if (n >= sizeof upper) return -1;
  // Running to n inclusive copies the terminator as well.
  for (size_t i = 0; i <= n; ++i) upper[i] = (word[i] >= 'a' && word[i] <= 'z') ? (char)(word[i] - 32) : word[i];
  // Every keyword starts with a letter: a number field is never one, and
  // most of the table differs in its first letter.
  if (upper[0] < 'A' || upper[0] > 'Z') return -1;
  for (const ImportKeyword& k : kImportKeywordTable)
    if (k.word[0] == upper[0] && strcmp(k.word, upper) == 0) return k.value;
  return -1;
}
