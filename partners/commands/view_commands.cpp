/*
 * Translates between the decimal degrees in partner messages and the world coordinates of the
 * focus point and the current view. The queries read that shared view state and send it back as
 * text. The moves parse all their values into locals first and touch the view only in their last
 * steps. The drawing pair must be balanced by the partner, since a redraw waits until the last
 * suspension has ended.
 */
#include "partners/commands/view_commands.h"

#include <cstdio>

#include "partners/commands/partner_numbers.h"
#include "partners/commands/partner_reply.h"
#include "render/draw_state.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/redraw_flags.h"
#include "toolbox/glue/system_glue.h"

namespace {

const i32 kValueSize = 19;

// Writes six decimals, so -97.5 becomes "-97.500000". The size is fixed here, so out must hold 32
// bytes.
void FormatDegrees(double degrees, char* out) { snprintf(out, 32, "%f", degrees); }

}  // namespace

i32 HandleCPT(const char* message) {
  char version[20] = "";
  i32 hasVersion = GetIACParam(message, "VERS", version, 19, 0) == 0;
  float longitude = (float)WorldXToDegrees(FocusPoint.x);
  // Only the presence of VERS counts, not its value: without it a longitude of -97.5 goes out as
  // 97.5.
  if (!hasVersion) longitude = -longitude;
  char lat[32], lng[32];
  FormatDegrees(WorldYToDegrees(FocusPoint.y), lat);
  FormatDegrees(longitude, lng);
  IACParam params[] = {{"LAT ", kIACTextKind, lat}, {"LONG", kIACTextKind, lng}, {"", 0, nullptr}};
  return ReplyToPartner("CPT!", params);
}

i32 HandleVEW(const char*) {
  char south[32], west[32], north[32], east[32];
  FormatDegrees(WorldYToDegrees(CurrentView.yMin), south);
  FormatDegrees(WorldXToDegrees(CurrentView.xMin), west);
  FormatDegrees(WorldYToDegrees(CurrentView.yMax), north);
  FormatDegrees(WorldXToDegrees(CurrentView.xMax), east);
  IACParam params[] = {{"LLAT", kIACTextKind, south},
                       {"LLNG", kIACTextKind, west},
                       {"HLAT", kIACTextKind, north},
                       {"HLNG", kIACTextKind, east},
                       {"", 0, nullptr}};
  return ReplyToPartner("VEW!", params);
}

i32 HandleGOTO(const char* message) {
  char lat[kValueSize + 1] = "", lng[kValueSize + 1] = "", scale[kValueSize + 1] = "";
  if (GetIACParam(message, "LAT ", lat, kValueSize, 1) != 0) return kFailed;
  if (GetIACParam(message, "LONG", lng, kValueSize, 1) != 0) return kFailed;
  // The result is ignored because SCAL is optional; a missing one leaves the text empty, which the
  // tests of scale[0] rely on.
  GetIACParam(message, "SCAL", scale, kValueSize, 0);
  // Everything is checked before anything moves, so a bad value leaves the
  // view as it was.
  i32 denominator = 0;
  if (scale[0] && ParsePartnerLong(scale, 1, 0x7FFFFFFF, &denominator) != 0) return kFailed;
  WPoint focus;
  if (ParsePartnerLatLong(lat, lng, &focus) != 0) return kFailed;
  // Centring comes last so that it works from the new scale and the new focus.
  if (scale[0]) SetMapScale(denominator);
  SetFocusPoint(focus);
  CenterViewOnFocus();
  return 0;
}

i32 HandleVIEW(const char* message) {
  char text[4][kValueSize + 1] = {};
  // The order matters below: the first two texts form one corner, the last two the other.
  const char* keys[4] = {"LLAT", "LLNG", "HLAT", "HLNG"};
  for (i32 i = 0; i < 4; i++) {
    if (GetIACParam(message, keys[i], text[i], kValueSize, 1) != 0) return kFailed;
  }
  WPoint low, high;
  if (ParsePartnerLatLong(text[0], text[1], &low) != 0 || ParsePartnerLatLong(text[2], text[3], &high) != 0)
    return kFailed;
  WRect r;
  // Each axis is sorted by itself. Corners (5, 9) and (2, 12) give 2, 9, 5, 12. A first longitude
  // greater than the second is therefore swapped, not taken as a view across the 180th meridian.
  SetWRect(&r, low.x < high.x ? low.x : high.x, low.y < high.y ? low.y : high.y, low.x < high.x ? high.x : low.x,
           low.y < high.y ? high.y : low.y);
  SetViewWRect(r, 1, 1, 0);
  return 0;
}

i32 HandleDRWMinus(const char*) {
  SuspendDrawing();
  SetWatchCursor();
  return 0;
}

i32 HandleDRWPlus(const char*) {
  if (ResumeDrawing()) ShellInvalMapAndBoxes(kRedrawEverything);
  return 0;
}
