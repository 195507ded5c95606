/*
 * Shows a world point as latitude and longitude in one of three formats and turns edited fields
 * back into a point. Both rows use the same offsets, 10 items apart, so a field is addressed by
 * base, row and offset. The format is looked up in the global settings on each use, so a format
 * click has to read the old fields before it stores the new format and fills the group again.
 * Shown values are rounded, and the changed flag decides whether the fields or the kept point
 * count.
 */
#include "shell/objects/lat_long_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "resources/resource.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

constexpr i16 kPopupGap = 20;

// Which offsets of a row each format shows.
bool ShownInFormat(i16 offset, i16 format) {
  // Offset 0 is the single decimal field, 1 to 3 serve both split formats, 4 holds decimal
  // minutes, and 5 to 7 belong to whole minutes and seconds.
  switch (offset) {
    case 0: return format == 0;
    case 1:
    case 2:
    case 3: return format != 0;
    case 4: return format == 1;
    case 5:
    case 6:
    case 7: return format == 2;
    default: return true;
  }
}

double ItemDouble(HWND dialog, i16 item) {
  char text[64] = "";
  GetWindowTextA(GetDlgItem(dialog, item), text, sizeof text);
  // In the default C locale strtod stops at a comma, so "12,5" would read as 12. Empty or
  // unreadable text gives 0.
  for (char* p = text; *p; ++p)
    if (*p == ',') *p = '.';
  return strtod(text, nullptr);
}

i16 Format() {
  // A stored value outside 0 to 2 counts as decimal degrees, so the group still has fields to
  // show.
  i16 f = gSettings.LatLongFormat;
  return f >= 0 && f <= 2 ? f : 0;
}

}  // namespace

void ShowLatLongFields(HWND dialog, i16 b, i16 r) {
  i16 format = Format();
  for (i16 k = 0; k < 3; ++k) SetItemValue(dialog, (i16)(r + k), k == format ? 1 : 0);
  for (i16 row = 0; row <= 10; row += 10)
    for (i16 offset = 0; offset <= 7; ++offset)
      ShowHideItem(dialog, (i16)(b + row + offset), ShownInFormat(offset, format));
  // The last field in use sets where the pop-ups go. The latitude row's field serves both rows,
  // which keeps the two pop-ups in line.
  const i16 last = format == 0 ? b : format == 1 ? (i16)(b + 4) : (i16)(b + 7);
  HWND lastField = GetDlgItem(dialog, last);
  if (!lastField) return;
  RECT field;
  GetWindowRect(lastField, &field);
  // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's client
  // coordinates.
  MapWindowPoints(nullptr, dialog, (POINT*)&field, 2);
  for (i16 popup : {(i16)(b + 8), (i16)(b + 18)}) {
    HWND control = GetDlgItem(dialog, popup);
    if (!control) continue;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
    SetWindowPos(control, nullptr, field.right + kPopupGap, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
}

void PutLatLongValue(HWND dialog, i16 b, WPoint p) {
  char latLetter = 'N', longLetter = 'E';
  switch (Format()) {
    case 0: {
      DecimalDegrees d;
      WorldToDecimalDegrees(p.x, p.y, &d, 6);
      SetItemFloat(dialog, b, d.latitude, 6);
      SetItemFloat(dialog, (i16)(b + 10), d.longitude, 6);
      latLetter = d.latLetter, longLetter = d.longLetter;
      break;
    }
    case 1: {
      DegreesMinutes d;
      WorldToDegMin(p.x, p.y, &d, 2);
      SetItemLong(dialog, (i16)(b + 2), d.latDegrees);
      SetItemFloat(dialog, (i16)(b + 4), d.latMinutes, 2);
      SetItemLong(dialog, (i16)(b + 12), d.longDegrees);
      SetItemFloat(dialog, (i16)(b + 14), d.longMinutes, 2);
      latLetter = d.latLetter, longLetter = d.longLetter;
      break;
    }
    default: {
      DegreesMinutesSeconds d;
      WorldToDegMinSec(p.x, p.y, &d, 1);
      SetItemLong(dialog, (i16)(b + 2), d.latDegrees);
      SetItemLong(dialog, (i16)(b + 5), d.latMinutes);
      SetItemFloat(dialog, (i16)(b + 7), d.latSeconds, 1);
      SetItemLong(dialog, (i16)(b + 12), d.longDegrees);
      SetItemLong(dialog, (i16)(b + 15), d.longMinutes);
      SetItemFloat(dialog, (i16)(b + 17), d.longSeconds, 1);
      latLetter = d.latLetter, longLetter = d.longLetter;
      break;
    }
  }
  SetPopupValue(dialog, (i16)(b + 8), latLetter == 'N' ? 1 : 2);
  SetPopupValue(dialog, (i16)(b + 18), longLetter == 'E' ? 1 : 2);
  // Selects the whole text of the first visible field, which is the whole degrees in both split
  // formats.
  SelIText(dialog, Format() == 0 ? b : (i16)(b + 2), 0, 32767);
}

void ReadLatLongDegrees(HWND dialog, i16 b, double* latitude, double* longitude) {
  double v[2];
  for (int row = 0; row < 2; ++row) {
    i16 base = (i16)(b + 10 * row);
    switch (Format()) {
      case 0: v[row] = ItemDouble(dialog, base); break;
      case 1: v[row] = ItemDouble(dialog, (i16)(base + 2)) + ItemDouble(dialog, (i16)(base + 4)) / 60.0; break;
      default:
        // 40 degrees, 26 minutes, 46.5 seconds give 40 + (46.5 / 3600 + 26 / 60) = 40.44625, and a
        // south pop-up then makes it -40.44625.
        v[row] = ItemDouble(dialog, (i16)(base + 2)) +
                 (ItemDouble(dialog, (i16)(base + 7)) / 3600.0 + ItemDouble(dialog, (i16)(base + 5)) / 60.0);
        break;
    }
  }
  *latitude = GetPopupValue(dialog, (i16)(b + 8)) == 2 ? -v[0] : v[0];
  *longitude = GetPopupValue(dialog, (i16)(b + 18)) == 2 ? -v[1] : v[1];
}

i32 DegreesToWorldPoint(double latitude, double longitude, WPoint* point) {
  // The negated form also refuses NaN, which strtod can return for typed text. The point is left
  // unwritten on 0.
  if (!(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0)) return 0;
  // A world unit is a millionth of a degree: 12.3456789 becomes 12345678, cut toward zero, before
  // the origin is added.
  point->x = (i32)(longitude * 1000000.0) + kWorldOriginX;
  point->y = (i32)(latitude * 1000000.0) + kWorldOriginY;
  return 1;
}

i32 ReadLatLongValue(HWND dialog, i16 b, WPoint* point) {
  double latitude, longitude;
  ReadLatLongDegrees(dialog, b, &latitude, &longitude);
  return DegreesToWorldPoint(latitude, longitude, point);
}

void LatLongGroupClick(HWND dialog, i16 item, i16 b, i16 r, WPoint* point, i32* changed) {
  // Every dialog with a group has its OK button where Go to Lat/Long has it.
  if (item == kLatLongOK) {
    // An untouched group keeps its exact point: what it shows is rounded.
    if (*changed) ReadLatLongValue(dialog, b, point);
    return;
  }
  if (item == b + 8 || item == b + 18) {
    i32 choice = 0;
    if (ReadPopup(dialog, item, &choice)) *changed = 1;
    return;
  }
  for (i16 row = 0; row <= 10; row += 10) {
    i16 offset = (i16)(item - b - row);
    // These offsets are the ones PutLatLongValue fills with decimals; 2 and 5 below hold whole
    // numbers, hence the other flag.
    if (offset == 0 || offset == 4 || offset == 7) {
      ValidateNumberItem(dialog, item, 1);
      *changed = 1;
      return;
    }
    if (offset == 2 || offset == 5) {
      ValidateNumberItem(dialog, item, 0);
      *changed = 1;
      return;
    }
  }
  if (item >= r && item <= r + 2 && item - r != Format()) {
    WPoint now = *point;
    // This must come before the setting changes, because the reader picks its fields by the
    // current format. Without an edit the exact point is kept: a step of 0.01 minute is already
    // about 167 world units. Values out of range leave now at the earlier point, which is then
    // shown again.
    if (*changed) ReadLatLongValue(dialog, b, &now);
    *point = now;
    EditSettings().LatLongFormat = (i16)(item - r);
    ShowLatLongFields(dialog, b, r);
    PutLatLongValue(dialog, b, now);
  }
}
