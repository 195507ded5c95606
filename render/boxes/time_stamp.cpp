/*
 * Builds the stamp's text lines from the settings and draws them in the box. TimeStampLines serves
 * both GetTimeStampRect, which measures the lines, and DrawTimeStamp, which draws them, so the
 * size and the content follow the same choices. DrawTimeStamp asks for the rect with 0, so the
 * widths come from the port it is drawing in.
 */
#include "render/boxes/time_stamp.h"

#include <cstdio>
#include <cstring>

#include "render/boxes/box_frame.h"
#include "render/boxes/box_rects.h"
#include "render/draw_state.h"
#include "store/tables/settings_block.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/program_time.h"

namespace {

void CopyStampLine(char* out, const char* text, size_t capacity) {
  // The precision limits how much is read, so a settings field filled to its last byte needs no
  // terminator; snprintf ends the copy within the line size.
  std::snprintf(out, kTimeStampLineSize, "%.*s", (int)capacity, text);
}

}  // namespace

i32 TimeStampLines(u32 programTime, char lines[kTimeStampLineCount][kTimeStampLineSize]) {
  char longDate[256], shortDate[256], time24[256], time12[256];
  SecondsToDateTimeStrings(programTime, longDate, shortDate, time24, time12);
  // Advances only when a line is stored, so the lines have no gaps: a stamp with just a comment
  // returns 1 and has it in lines[0]. Entries from n on are left unset.
  i32 n = 0;
  switch (gSettings.DateLineKind) {
    case 1: CopyStampLine(lines[n++], shortDate, 255); break;
    case 2: CopyStampLine(lines[n++], longDate, 255); break;
    case 3: CopyStampLine(lines[n++], gSettings.CustomDateText, sizeof gSettings.CustomDateText); break;
    default: break;
  }
  switch (gSettings.TimeLineKind) {
    case 1: CopyStampLine(lines[n++], time12, 255); break;
    case 2: CopyStampLine(lines[n++], time24, 255); break;
    case 3: CopyStampLine(lines[n++], gSettings.CustomTimeText, sizeof gSettings.CustomTimeText); break;
    default: break;
  }
  if (gSettings.TimeStampComment[0])
    CopyStampLine(lines[n++], gSettings.TimeStampComment, sizeof gSettings.TimeStampComment);
  return n;
}

void DrawTimeStamp(Rect mapRect, i32 printing) {
  if (!gSettings.TimeStampShown || IsDrawingHeld()) return;
  Rect box = BoxDrawingRect(GetTimeStampRect(mapRect, 0), printing);
  DrawBoxFrame(box, printing);
  SetBoxTextFont(printing);
  u32 now = 0;
  GetDateTime(&now);
  char lines[kTimeStampLineCount][kTimeStampLineSize];
  i32 count = TimeStampLines(now, lines);
  // Counting from 1 puts the baselines at 0.18, 0.38 and 0.58 inch below the top.
  for (i32 k = 1; k <= count; ++k)
    DrawBoxText(lines[k - 1], box.left + BoxInches(0.1), box.top + BoxInches((k - 0.1) * 0.2));
}
