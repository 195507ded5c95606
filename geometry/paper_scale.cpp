#include "geometry/paper_scale.h"

#include <stdio.h>
#include <string.h>

#include "geometry/distance_units.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

char* FormatPaperUnitEquals(char* text, i16 paperItem) {
  char unit[kResourceStringSize + 1];
  unit[0] = 0;
  GetIndString(unit, kUnitNameList, paperItem);
  sprintf(text, "1 %s =", unit);
  return text;
}

i16 ParsePaperScale(const char* text, float* value) {
  if (!text) return 0;
  // Object names come from map files and partners: the words are read
  // into fields of fixed width, never past their buffers.
  short number = 0;
  char unit[64];
  char word[64];
  float v = 0.0f;
  if (sscanf(text, "%hd %63s %63s %f", &number, unit, word, &v) < 4) return 0;
  bool centimetres = CompareCollated(unit, "cm", -1, 0) == 0;
  if (value) *value = centimetres ? (float)(v * 2.54) : v;
  bool inches = CompareCollated(unit, "in", -1, 0) == 0;
  return (number == 1 && (inches || centimetres) && strcmp(word, "=") == 0) ? 1 : 0;
}
