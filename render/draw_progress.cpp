/*
 * Keeps the place where a drawing stopped in the settings and turns a layer's progress into
 * message bar text. The progress text in the drawing state keeps its percent field unfilled; each
 * update fills a local copy, so the same text serves again. The stop point's position alone
 * decides whether a drawing counts as incomplete.
 */
#include "render/draw_progress.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "render/draw_state.h"
#include "render/map_images.h"
#include "resources/message_numbers.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Matched as literal text, not used as a format; the length below is its eight characters.
const char kPercentField[] = "(%hd %%)";
const i32 kPercentFieldLength = 8;

}  // namespace

ObjectRef GetDrawStopPoint() {
  ObjectRef r;
  r.mapID = gSettings.DrawStopPoint.mapID;
  r.layerID = gSettings.DrawStopPoint.layerID;
  r.position = gSettings.DrawStopPoint.position;
  return r;
}

void SetDrawStopPoint(i32 mapID, i32 layerID, i32 position) {
  EditSettings().DrawStopPoint.mapID = mapID;
  EditSettings().DrawStopPoint.layerID = layerID;
  EditSettings().DrawStopPoint.position = position;
}

void ClearDrawStopPoint() { SetDrawStopPoint(-1, -1, -1); }

// A stop at (0, 0, 0) counts as incomplete too; only position -1 means none.
i32 IsDrawIncomplete() { return gSettings.DrawStopPoint.position != -1 ? 1 : 0; }

i32 IsDrawStopObject(i32 mapID, i32 layerID, i32 position) {
  const SettingsObjectRef& s = gSettings.DrawStopPoint;
  return s.mapID == mapID && s.layerID == layerID && s.position == position ? 1 : 0;
}

const char* DrawIncompleteMarker() {
  static char marker[kResourceStringSize + 1];
  if (!IsDrawIncomplete()) return "";
  // Loaded on first need, then kept in the static buffer.
  if (!marker[0]) GetMessageString(kMsgDrawIncomplete, marker);
  return marker;
}

void ShowMapMessage(const char* text) {
  // The bar puts the marker in front of every line itself; adding it here
  // too showed it twice.
  ShowInMessageBar(text);
}

void MakeLayerProgressText(char* out, i32 outSize, const char* layerName, const char* mapName) {
  char format[kResourceStringSize + 1];
  GetMessageString(kMsgDrawingLayer, format);
  // The resource text is the format; the names are only ever arguments.
  std::snprintf(out, (size_t)outSize, format, layerName, mapName);
}

void FormatProgressPercent(const char* progress, i32 percent, char* out, i32 outSize) {
  std::snprintf(out, (size_t)outSize, "%s", progress);
  // The field follows the names, so the last '(' is the template's own.
  char* field = std::strrchr(out, '(');
  if (!field || std::strncmp(field, kPercentField, kPercentFieldLength) != 0) return;
  if (percent == 0) {
    // Eight blanks for eight characters keep any text after the field in place.
    std::memset(field, ' ', kPercentFieldLength);
    return;
  }
  // Built apart because the source lies in the buffer being overwritten: "(%hd %%)" at 45 becomes
  // "(45 %)".
  char tail[512];
  std::snprintf(tail, sizeof tail, "(%d %%)%s", (int)percent, field + kPercentFieldLength);
  std::snprintf(field, (size_t)(outSize - (field - out)), "%s", tail);
}

void ShowDrawingProgress(i32 total, i32 done) {
  DrawingStateRec& s = EditDrawingState();
  if (!s.progress[0] || s.flags[kDrawAllLayers] || s.flags[kDrawDirect]) return;
  u32 now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps; a total of 0 skips the wait and
  // shows blanks.
  if (total != 0 && now - s.lastProgress < 1000) return;
  s.lastProgress = now;
  if (done < 0) done = 0;
  if (done > total) done = total;
  // Widened first: 30,000,000 * 100 would overflow 32 bits.
  i32 percent = total ? (i32)((i64)done * 100 / total) : 0;
  char text[512];
  FormatProgressPercent(s.progress, percent, text, sizeof text);
  ShowMapMessage(text);
  BlitMapImage(IsPrintMode(), 0, 0);
}
