/*
 * Lets a partner replace the user's legend with a picture or a list of rows, and take that legend
 * down again. PATH is tried first, then LIST, and a message with neither restores the user's own
 * setting. Both kinds save the user's setting before changing it, and switch the legend over only
 * after the picture or list is in place. List rows are parsed into layer records, so they and the
 * layers appended from the map form one table. Every successful change ends in the same redraw and
 * menu update.
 */
#include "partners/commands/legend_command.h"

#include <cstring>
#include <string>
#include <vector>

#include "partners/commands/partner_paths.h"
#include "partners/message_text.h"
#include "render/boxes/legend.h"
#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_table.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/user_legend.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kLegendCaller = "HandleLGND()";
constexpr i16 kCustomColourNumber = 17;
// Five leading characters and three groups of three digits, at offsets 5, 8 and 11.
constexpr i32 kRGBCodeLength = 14;
constexpr i32 kPathKeySize = 255;
constexpr i32 kXOUTKeySize = 1023;

// Lower-case letters and anything else that is no digit count as 0.
i32 HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

i32 DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Three decimal digits of 0-255; -1 otherwise.
i32 ColourByte(const char* digits) {
  i32 value = 0;
  for (i32 i = 0; i < 3; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return -1;
    value = value * 10 + digits[i] - '0';
  }
  return value <= 255 ? value : -1;
}

// The first character picks one of 16 colours: 1 to 9, then A to G for 10 to 16, so C is 12;
// others fall back to 1. "R0000255128000" instead sets red 255, green 128 and blue 0. An R code
// that is too short or has a bad number keeps colour 1, because nothing is stored until all three
// parts are valid.
void ApplyColourCode(const char* code, size_t length, LayerRecord* layer) {
  i16 position = 1;
  char c = code[0];
  if (c >= '1' && c <= '9') position = (i16)(c - '0');
  if (c >= 'A' && c <= 'G') position = (i16)(c - 'A' + 10);
  layer->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(position);
  if (c != 'R' || length < (size_t)kRGBCodeLength) return;
  i32 red = ColourByte(code + 5), green = ColourByte(code + 8), blue = ColourByte(code + 11);
  if (red < 0 || green < 0 || blue < 0) return;
  layer->colour[0] = (uint8_t)red;
  layer->colour[1] = (uint8_t)green;
  layer->colour[2] = (uint8_t)blue;
  layer->defaultGraphics.v[kGraphicsColor] = kCustomColourNumber;
}

// The LIST text's lines, blank ones left out.
std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = text;; ++p) {
    // The terminator ends a line too, so the last one needs no line break. The pair \r\n yields an
    // empty second line, which is dropped.
    if (*p == 0 || *p == '\r' || *p == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      if (*p == 0) return lines;
      continue;
    }
    line += *p;
  }
}

bool IsLeftOut(const char* name, const std::vector<std::string>& leftOut) {
  for (const std::string& out : leftOut)
    if (_stricmp(out.c_str(), name) == 0) return true;
  return false;
}

// The partner's picture, copied only when it is a bitmap the legend can
// draw, so a partner cannot make the program folder hold anything else.
i32 CopyPartnerLegendPicture(const char* path) {
  Handle bytes = nullptr;
  i32 status = ReadPartnerTextFileReported("CopyPartnerLegendPicture()", path, kPartnerLegendPictureCap, &bytes);
  if (status != 0) return status;
  // The handle's last byte is not part of the picture and is left out of the check and the copy.
  i32 size = GetHandleSize(bytes) - 1;
  PackedDIB dib = nullptr;
  status = DIBFromBmpBytes(reinterpret_cast<const uint8_t*>(*bytes), (size_t)size, &dib);
  if (status == 0) {
    // The decoded picture served only as a test; the file's own bytes are what gets written.
    DisposeDIB(dib);
    char name[kResourceStringSize + 1];
    // The name comes from the resources, not from the partner's path.
    GetMessageString(kPartnerLegendPictureMessage, name);
    FileContents contents;
    contents.volume = ProgramVolume();
    contents.folder = ProgramFolder();
    contents.name = name;
    contents.buffer = *bytes;
    contents.count = size;
    status = WriteFileContents(contents);
    if (status != 0) ReportTechError("CopyPartnerLegendPicture()", "WriteFileContents()", status);
  } else {
    ReportTechError("CopyPartnerLegendPicture()", "DIBFromBmpBytes()", status);
  }
  DisposeHandle(bytes);
  return status;
}

// The partner's rows, then (when the user's legend showed the shown
// layers) those layers not kept out of the legend nor named in XOUT.
i32 BuildLegendLayerList(const char* list, const char* xout, i32 withShownLayers) {
  std::vector<std::string> rows = SplitLines(list), leftOut = SplitLines(xout);
  i32 shownCount = 0;
  Handle sorted = withShownLayers ? SortLayersByShownPlusName(&shownCount) : nullptr;
  // Holds copies of the records, because the sorted handle is disposed before the legend's block
  // is filled.
  std::vector<LayerRecord> appended;
  for (i32 i = 0; sorted && i < shownCount; ++i) {
    const LayerRecord& layer = reinterpret_cast<LayerRecord*>(*sorted)[i];
    if (!(layer.flags & kNotInLegendFlag) && !IsLeftOut(layer.name, leftOut)) appended.push_back(layer);
  }
  if (sorted) DisposeHandle(sorted);
  i32 count = (i32)(rows.size() + appended.size());
  // The extra byte keeps the request above zero when there are neither rows nor layers.
  Handle legend = MyNewHandle(count * (i32)sizeof(LayerRecord) + 1);
  if (!legend) {
    ReportTechError(kLegendCaller, "MyNewHandle()", kFailed);
    return kFailed;
  }
  LayerRecord* out = reinterpret_cast<LayerRecord*>(*legend);
  for (const std::string& row : rows) ParseLegendLine(row.c_str(), out++);
  for (const LayerRecord& layer : appended) *out++ = layer;
  ReplaceLegendLayerList(legend);
  return 0;
}

}  // namespace

// A row is a name, a tab and a code. "Roads\t1F0a5" gives colour position 1, fill 15, line style
// 0, symbol 97 (the character code of a) and size 5. Without a tab only the name is set, cut to
// fit with room for its terminator.
void ParseLegendLine(const char* row, LayerRecord* layer) {
  std::memset(layer, 0, sizeof *layer);
  layer->alternateFont = kNoAlternateFont;
  const char* tab = strchr(row, '\t');
  size_t nameLength = tab ? (size_t)(tab - row) : strlen(row);
  if (nameLength > sizeof layer->name - 1) nameLength = sizeof layer->name - 1;
  std::memcpy(layer->name, row, nameLength);
  if (!tab) return;
  const char* code = tab + 1;
  size_t length = strlen(code);
  // A code ends at its row; positions it leaves out stay 0.
  ApplyColourCode(code, length, layer);
  if (length > 1) layer->defaultGraphics.v[kGraphicsFill] = (i16)HexDigit(code[1]);
  if (length > 2) layer->defaultGraphics.v[kGraphicsLineStyle] = (i16)HexDigit(code[2]);
  // The unsigned cast keeps characters above 127 from becoming negative symbol numbers.
  if (length > 3) layer->defaultGraphics.v[kGraphicsSymbol] = (i16)(unsigned char)code[3];
  if (length > 4) layer->defaultGraphics.v[kGraphicsSize] = (i16)DecimalDigit(code[4]);
}

i32 HandleLGND(const char* message) {
  char path[kPathKeySize + 1] = "";
  Ptr list = nullptr;
  if (GetIACParam(message, "PATH", path, kPathKeySize, 0) == 0) {
    // Has to come before LegendShown and LegendMode are overwritten, since a later message without
    // PATH and LIST restores what is saved here.
    KeepUserLegendSetting();
    i32 status = CopyPartnerLegendPicture(path);
    if (status != 0) return status;
    EditSettings().LegendShown = 1;
    EditSettings().LegendMode = kLegendFromPartnerPicture;
  } else if (myAEGetParamInNewPtr(message, "LIST", &list, 0) == 0) {
    char xout[kXOUTKeySize + 1] = "";
    GetIACParam(message, "XOUT", xout, kXOUTKeySize, 0);
    KeepUserLegendSetting();
    i32 userShown = 0;
    i16 userMode = 0;
    // Asks for the user's own setting, because the current one may already belong to an earlier
    // partner legend.
    GetUserLegendSetting(&userShown, &userMode);
    ReplaceLegendLayerList(nullptr);
    i32 status = BuildLegendLayerList(list, xout, userShown && userMode == kLegendFromLayers);
    // Disposed before the status is tested, so the list text is released on failure too.
    DisposePtrBlock(list);
    if (status != 0) return status;
    EditSettings().LegendShown = 1;
    EditSettings().LegendMode = kLegendFromList;
  } else if (RestoreUserLegendSetting() != 0) {
    return 0;  // no partner legend to take down
  }
  StoreInvalMapAndBoxes(kRedrawMapAndLegend);
  StoreUpdateBoxMenus();
  return 0;
}
