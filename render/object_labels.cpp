/*
 * Places and draws the names of map objects, either at once or gathered for a later pass. The
 * drawing routines work out a position, have PrepareObjectLabel set up the port and fetch the
 * name, and draw only when it returns 0. Labels placed by a box may instead go into the label
 * table of the drawing state, where "Route (66)" and "Route (70)" share one entry.
 * DrawRepeatedLabels belongs after the objects, since it draws what was gathered and then empties
 * the table.
 */
#include "render/object_labels.h"

#include <cmath>
#include <cstring>

#include "render/draw_progress.h"
#include "render/draw_state.h"
#include "render/tag_squares.h"
#include "resources/message_numbers.h"
#include "store/records/object_file.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/resource_strings.h"

namespace {

const i32 kOpaque = 13;
const i32 kTransparent = 1;
const i32 kLabelFont = 21;
const i32 kRepeatedLabelFont = 4;

i32 LabelSize() { return IsPrintMode() ? 7 : 9; }

void SetColourIndex(i16 index) { QDRGBForeColor(&ColorTable[index]); }

}  // namespace

// Only a replaced colour is set on the port; otherwise the label is drawn in the foreground colour
// already in force. The callers here give text 256 bytes.
i32 PrepareObjectLabel(BufferedFile* f, i32 pos, const LabelRequest& label, i16* colour, char* text) {
  i16 bg = DrawBackground();
  if (bg == 2 && *colour == 13) {
    *colour = 11;
    SetColourIndex(*colour);
  } else if (bg == kBackgroundWhite && (*colour == 5 || *colour == 16)) {
    *colour = 1;
    SetColourIndex(*colour);
  }
  QDTextFont(kLabelFont);
  QDTextSize(LabelSize());
  QDTextMode(label.textMode);
  i32 err = FSGetObjectFullName(f, pos, text);
  if (err) {
    char message[kResourceStringSize + 1];
    ShowMapMessage(GetMessageString(kMsgLabelTrouble, message));
    return err;
  }
  char untitled[kResourceStringSize + 1];
  GetMessageString(kMsgUntitled, untitled);
  if (!text[0] || std::strcmp(text, untitled) == 0) return -1;
  // Comes after the colour swap, so the table stores the colour that suits the background.
  if (label.dedupe && AddRepeatedLabel(text, label.h, label.v, *colour)) return -1;
  return 0;
}

void DrawLabelAt(BufferedFile* f, i32 pos, i16 h, i16 v, i16 colour) {
  char text[256];
  LabelRequest label;
  label.textMode = kOpaque;
  label.dedupe = 1;
  label.h = h;
  label.v = v;
  if (PrepareObjectLabel(f, pos, label, &colour, text)) return;
  // The width depends on the font and size that PrepareObjectLabel has just set. The table gets h
  // uncentred, because DrawRepeatedLabels centres the shortened name itself.
  if (!IsRecordingMetafile) h = (i16)(h - QDTextWidth(text) / 2);
  QDMoveTo(h, v);
  QDDrawString(text);
}

void DrawObjectLabel(BufferedFile* f, i32 pos, Rect box, i16 colour) {
  i32 d = 14;
  if (IsPrinting) {
    // Serves only to derive the offset: 18 read back from the port gives 18 * 5 / 9 = 10.
    // PrepareObjectLabel sets the label's own size later.
    QDTextSize(18);
    d = QDCurrentPortRecord()->textSize * 5 / 9;
  }
  if (IsRecordingMetafile) {
    DrawLabelAt(f, pos, (i16)(box.right + d), (i16)((box.top + box.bottom + d) / 2), colour);
  } else {
    DrawLabelAt(f, pos, (i16)((box.left + box.right) / 2), (i16)(box.bottom + d), colour);
  }
}

void DrawSegmentLabel(BufferedFile* f, i32 pos, Point a, Point b, i16 colour) {
  char text[256];
  LabelRequest label;
  label.textMode = kTransparent;
  if (PrepareObjectLabel(f, pos, label, &colour, text)) return;
  // With the left end first the angle stays within -90 to 90 degrees, so the text does not run
  // upside down.
  if (b.h < a.h) {
    Point t = a;
    a = b;
    b = t;
  }
  double theta = std::atan2((double)a.v - b.v, (double)b.h - a.h);
  // Moves 4 units off the line at right angles: for a level segment sin is 0 and cos is 1, so the
  // text goes straight up.
  i16 h = (i16)(a.h - 4 * std::sin(theta));
  i16 v = (i16)(a.v - 4 * std::cos(theta));
  QDTextAngle((i32)(theta * 57.29577951307855));
  QDMoveTo(h, v);
  QDDrawString(text);
  QDTextAngle(0);
}

i32 AddRepeatedLabel(const char* name, i16 h, i16 v, i16 colour) {
  const char* open = std::strrchr(name, '(');
  if (!open || open[1] < '0' || open[1] > '9') return 0;
  // The name is cut at the '(' and a blank before it goes: "Route (66)"
  // and "Route(66)" both give "Route". A name that begins with '(' stays whole.
  size_t keep = open == name ? std::strlen(name) : (size_t)(open - name);
  if (open > name && open[-1] == ' ') --keep;
  // Names that agree in their first kLabelNameSize - 1 characters therefore share one entry.
  if (keep > kLabelNameSize - 1) keep = kLabelNameSize - 1;
  char key[kLabelNameSize];
  std::memcpy(key, name, keep);
  key[keep] = 0;
  LabelEntry* table = EditDrawingState().labels;
  for (i32 i = 0; i < kLabelTableSize; ++i) {
    // Entries fill from the front, so the first empty name ends the used part; DrawRepeatedLabels
    // relies on this too.
    if (!table[i].name[0]) {
      std::memcpy(table[i].name, key, sizeof key);
      table[i].h = h;
      table[i].v = v;
      table[i].colour = colour;
      return 1;
    }
    // The first object with a name fixes the label's place and colour; later ones change nothing.
    if (std::strcmp(table[i].name, key) == 0) return 1;
  }
  return 1;
}

void DrawRepeatedLabels() {
  u32 saved;
  QDGetForeColor(&saved);
  LabelEntry* table = EditDrawingState().labels;
  for (i32 i = 0; i < kLabelTableSize && table[i].name[0]; ++i) {
    QDTextFont(kRepeatedLabelFont);
    QDTextSize(LabelSize());
    QDTextMode(kOpaque);
    // SetColourIndex does not check its index, so a colour outside 1 to kColorCount becomes 1.
    i16 colour = table[i].colour >= 1 && table[i].colour <= kColorCount ? table[i].colour : 1;
    SetColourIndex(colour);
    QDMoveTo((i16)(table[i].h - QDTextWidth(table[i].name) / 2), table[i].v);
    QDDrawString(table[i].name);
  }
  QDRGBForeColor(&saved);
  ClearLabelTable();
}

void DrawCornerHandles(Rect box) {
  const Point corners[4] = {{box.top, box.left}, {box.top, box.right}, {box.bottom, box.left}, {box.bottom, box.right}};
  for (const Point& c : corners) DrawTagSquare(c);
}
