/*
 * Shows and edits where an object lies: two corners for a rectangle, a centre for the other types,
 * and a radius for a circle. PositionSizeInit measures the object and fills the fields. While the
 * dialog runs, PositionSizeClick passes the coordinate items to LatLongGroupClick together with a
 * changed flag for each group. ConfirmPositionSize reads back only what was changed, so that an
 * untouched value does not suffer from being shown rounded. PositionSizeDialog puts the old
 * rectangle and centre back unless OK was given with a change.
 */
#include "shell/objects/position_size_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "render/object_refs.h"
#include "resources/message_numbers.h"
#include "shell/objects/lat_long_fields.h"
#include "shell/objects/object_edit.h"
#include "shell/tools/distance_texts.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

enum : i16 {
  // A group is named by its latitude row's first field.
  kFirstGroup = kLatLongLatDecimalDegrees,  // a rectangle's top-left corner
  kSecondGroup = kRectBottomRightLatDecimalDegrees,
  kRadio = kLatLongFormatDegrees,
  kRectRadio = kRectFormatDegrees,
};

// The order must follow the type numbers. Entry 0 has no title, and for it or a type beyond the
// table the window keeps the title it has.
const i16 kTitles[] = {0,
                       kMsgRectangleSizeTitle,
                       kMsgCircleSizeTitle,
                       kMsgPointPositionTitle,
                       kMsgPolylineSizeTitle,
                       kMsgPolygonSizeTitle,
                       kMsgTextSizeTitle,
                       kMsgPictureSizeTitle};  // by ObjectType

// One run's state, carried as the dialog's data.
struct PositionSizeState {
  ObjectEdit* edit;  // the working copy the dialog changes on OK
  WPoint points[2];  // the first group's point and a rectangle's bottom-right corner
  i32 changed[2];    // per group, so that an untouched group keeps its exact point
  float radius;      // as measured: an untouched radius text keeps it unrounded
  // The radius exactly as it was shown; a different text in the item at OK means that a radius was
  // typed.
  char radiusText[32];
  // Set by ConfirmPositionSize and read by PositionSizeDialog to decide whether the new values
  // stay.
  i32 anyChange;
  i16 dialogNumber;
};

PositionSizeState& StateOf(HWND dialog) { return *static_cast<PositionSizeState*>(GetDialogData(dialog)); }

bool IsRect(const PositionSizeState& ps) { return ps.edit->type == kObjectRect; }
bool IsCircle(const PositionSizeState& ps) { return ps.edit->type == kObjectCircle; }

// A square of 1 formats the value as an area, 0 as a length.
void WriteDistance(HWND dialog, i16 item, double distance, i32 square) {
  char text[64];
  FormatDistance(text, distance, square);
  SetItemTextIfChanged(dialog, item, text);
}

void ShowRadius(HWND dialog) {
  PositionSizeState& ps = StateOf(dialog);
  const ObjectEdit& e = *ps.edit;
  char number[32] = "";
  FormatDistanceNumber(number, ps.radius);
  for (char* p = number; *p; ++p)
    if (*p == '.') *p = GetDecimalSeparator();
  // The text is kept after the decimal separator is replaced, because it is compared with the
  // item's text. With "2.5" kept and "2,5" shown, an untouched radius would count as typed.
  snprintf(ps.radiusText, sizeof ps.radiusText, "%s", number);
  char unit[64] = "";
  if (e.editable) {
    SetDialogItemCString(dialog, kPositionSizeRadius, number);
  } else {
    // A view-only object has no radius field, so the number is put in front of the unit name in
    // the label.
    HideDItem(dialog, kPositionSizeRadius);
    snprintf(unit, sizeof unit, "%s ", number);
  }
  AppendUnitName(unit, gSettings.DistanceUnit);
  SetDialogItemCString(dialog, kPositionSizeRadiusUnit, unit);
  ShowCircleMeasures(dialog, ps.radius);
}

void ShowShapeMeasures(HWND dialog, float perimeter, float area) {
  PositionSizeState& ps = StateOf(dialog);
  const ObjectEdit& e = *ps.edit;
  if (e.type == kObjectPolygon && e.graphics.v[3] == 2) {
    for (i16 item : {kPositionSizePerimeter, kPositionSizeArea, kPositionSizeAreaLabel, kPositionSizePerimeterLabel})
      HideDItem(dialog, item);
    return;
  }
  WriteDistance(dialog, kPositionSizePerimeter, perimeter, 0);
  // An open line has a length but no area, so the perimeter item is given the length label and the
  // area items are hidden.
  if (e.type == kObjectPolyline) {
    HideDItem(dialog, kPositionSizeArea);
    HideDItem(dialog, kPositionSizeAreaLabel);
    SetDialogItemCString(dialog, kPositionSizePerimeterLabel, GetMessageString(kMsgLengthLabel, nullptr));
    return;
  }
  WriteDistance(dialog, kPositionSizeArea, area, 1);
}

// The view-only twins show the position but take no typing.
void DisableLatLongEntry(HWND dialog) {
  PositionSizeState& ps = StateOf(dialog);
  const i16 groups = IsRect(ps) ? 2 : 1;
  for (i16 g = 0; g < groups; ++g)
    for (i16 row = 0; row <= 10; row += 10)
      for (i16 offset : {0, 2, 4, 5, 7, 8})
        EnableDialogItem(dialog, (i16)((g == 0 ? kFirstGroup : kSecondGroup) + row + offset), 0);
}

i16 PositionSizeInit(HWND dialog, void* data) {
  PositionSizeState& ps = *static_cast<PositionSizeState*>(data);
  ObjectEdit& e = *ps.edit;
  InitPopups(ps.dialogNumber, dialog);
  if (!e.editable) DisableLatLongEntry(dialog);
  if (e.type < sizeof kTitles / sizeof kTitles[0] && kTitles[e.type])
    SetWindowTextA(dialog, GetMessageString(kTitles[e.type], nullptr));
  ObjectMeasures measures;
  i32 err = MeasureObject(e.ref, e.type, e.rect, e.screenPoints, &measures);
  // A status outside the 16-bit range becomes -1, as the cast would change it into another number:
  // 70000 would come out as 4464.
  if (err) return (i16)(err < -32768 || err > 32767 ? -1 : err);
  ps.radius = measures.radius;
  if (IsRect(ps)) {
    // The top-left corner takes the largest y and the bottom-right one the smallest, as y grows
    // upwards in world coordinates.
    ps.points[0] = {e.rect.xMin, e.rect.yMax};
    ps.points[1] = {e.rect.xMax, e.rect.yMin};
    ShowLatLongFields(dialog, kFirstGroup, kRectRadio);
    ShowLatLongFields(dialog, kSecondGroup, kRectRadio);
    PutLatLongValue(dialog, kSecondGroup, ps.points[1]);
    PutLatLongValue(dialog, kFirstGroup, ps.points[0]);
    WriteDistance(dialog, kRectPositionPerimeter, measures.perimeter, 0);
    WriteDistance(dialog, kRectPositionArea, measures.area, 1);
    return 0;
  }
  ps.points[0] = e.centre;
  ShowLatLongFields(dialog, kFirstGroup, kRadio);
  PutLatLongValue(dialog, kFirstGroup, e.centre);
  if (IsCircle(ps)) {
    ShowRadius(dialog);
  } else if (e.type != kObjectPoint) {
    ShowShapeMeasures(dialog, measures.perimeter, measures.area);
  }
  return 0;
}

// The result 0 goes back through PositionSizeClick and leaves the dialog open for another entry.
i16 RefuseBeyondTheWorld() {
  StopAlert(GetMessageString(kMsgBeyondTheWorld, nullptr));
  SetUseAlertBox(1);
  return 0;
}

// The circle of the (possibly new) centre and radius; false when it has
// no size or would reach beyond the world.
bool CircleRect(HWND dialog, WPoint centre, WRect* rect) {
  PositionSizeState& ps = StateOf(dialog);
  char text[64] = "";
  GetItemText(dialog, kPositionSizeRadius, text, sizeof text);
  // An untouched text takes the radius as measured, so moving only the centre does not round the
  // size.
  float r = strcmp(text, ps.radiusText) != 0 ? GetItemFloat(dialog, kPositionSizeRadius) : ps.radius;
  // Written as a negated comparison so that a value that is not a number is refused along with
  // zero and negative ones.
  if (!(r > 0.0f)) return false;
  // The width in world units depends on where the centre lies, so the same radius can give another
  // dx after a move; the height depends on the radius only.
  i32 dx = DistanceToWorldDX(r, centre.x, centre.y);
  i32 dy = DistanceToWorldDY(r);
  // The sums are made in 64 bits so that they cannot overflow before the range check. A centre x
  // of 1000 with a dx of 1500 gives a left edge of -500, which is refused.
  i64 box[4] = {(i64)centre.x - dx, (i64)centre.y - dy, (i64)centre.x + dx, (i64)centre.y + dy};
  if (box[0] < 0 || box[1] < 0 || box[2] > kWorldMaxX || box[3] > kWorldMaxY) return false;
  SetWRect(rect, (i32)box[0], (i32)box[1], (i32)box[2], (i32)box[3]);
  return true;
}

i16 ConfirmPositionSize(HWND dialog) {
  PositionSizeState& ps = StateOf(dialog);
  ObjectEdit& e = *ps.edit;
  // Both points start from the exact stored values, and only the groups marked as changed are
  // overwritten by what the fields say.
  WPoint typed[2] = {ps.points[0], ps.points[1]};
  const i16 groups = IsRect(ps) ? 2 : 1;
  for (i16 g = 0; g < groups; ++g)
    if (ps.changed[g] && !ReadLatLongValue(dialog, g == 0 ? kFirstGroup : kSecondGroup, &typed[g]))
      return RefuseBeyondTheWorld();
  if (IsRect(ps)) {
    WRect r;
    SetWRect(&r, typed[0].x, typed[1].y, typed[1].x, typed[0].y);
    // Corners typed in crossed order are accepted: a left edge of 500 and a right edge of 200
    // become 200 and 500.
    if (r.xMin > r.xMax) std::swap(r.xMin, r.xMax);
    if (r.yMin > r.yMax) std::swap(r.yMin, r.yMax);
    ps.anyChange = ps.changed[0] || ps.changed[1];
    if (ps.anyChange) e.rect = r;
    return 1;
  }
  if (IsCircle(ps)) {
    char text[64] = "";
    GetItemText(dialog, kPositionSizeRadius, text, sizeof text);
    ps.anyChange = ps.changed[0] || (e.editable && strcmp(text, ps.radiusText) != 0);
    // Without a change the circle is not computed again, which could shift its rectangle by
    // rounding.
    if (!ps.anyChange) return 1;
    WRect r;
    if (!CircleRect(dialog, typed[0], &r)) return RefuseBeyondTheWorld();
    // The working copy is written only after the whole circle has passed the check, so centre and
    // rectangle change together.
    e.centre = typed[0];
    e.rect = r;
    return 1;
  }
  ps.anyChange = ps.changed[0];
  // For the remaining types only the centre is stored; the rectangle is left as it was.
  if (ps.anyChange) e.centre = typed[0];
  return 1;
}

i16 PositionSizeClick(HWND dialog, i32 itemWord, i32, void* data) {
  PositionSizeState& ps = *static_cast<PositionSizeState*>(data);
  const i16 item = (i16)LOWORD(itemWord);
  const WORD code = HIWORD(itemWord);
  // Entering or leaving a field is no edit, so it must not reach the handlers that can mark a
  // group as changed.
  if (code == EN_SETFOCUS || code == EN_KILLFOCUS) return 0;
  if (item == kPositionSizeCancel) return kPositionSizeCancel;
  // A view-only OK returns 1 with anyChange still 0, so PositionSizeDialog keeps the old values.
  if (item == kPositionSizeOK) return ps.edit->editable ? ConfirmPositionSize(dialog) : 1;
  if (IsRect(ps)) {
    // A format button converts both corners.
    const i16 format = gSettings.LatLongFormat;
    LatLongGroupClick(dialog, item, kSecondGroup, kRectRadio, &ps.points[1], &ps.changed[1]);
    // The first call may already have switched the format. Setting it back lets the second call
    // see the same click from the same starting format and convert the other corner, and its
    // result is the one that stays.
    EditSettings().LatLongFormat = format;
    LatLongGroupClick(dialog, item, kFirstGroup, kRectRadio, &ps.points[0], &ps.changed[0]);
    return 0;
  }
  if (IsCircle(ps) && item == kPositionSizeRadius) {
    ValidateNumberItem(dialog, kPositionSizeRadius, 1);
    // The measures follow the typing, but ps.radius keeps the measured value for the comparison at
    // OK.
    ShowCircleMeasures(dialog, GetItemFloat(dialog, kPositionSizeRadius));
    return 0;
  }
  LatLongGroupClick(dialog, item, kFirstGroup, kRadio, &ps.points[0], &ps.changed[0]);
  return 0;
}

i16 PositionSizeTemplate(u8 type, i32 editable) {
  i16 number = type == kObjectRect     ? kRectPositionDialog
               : type == kObjectCircle ? kCirclePositionDialog
               : type == kObjectPoint  ? kPointPositionDialog
                                       : kShapePositionDialog;
  // The view-only twin of each dialog has the next higher number.
  return editable ? number : (i16)(number + 1);
}

i16 gOpenObjectType = 0;

}  // namespace

// Other code gets a read-only view of the type, which is 0 while no position dialog is open.
const i16& PositionDialogObjectType = gOpenObjectType;

void ShowCircleMeasures(HWND dialog, float radius) {
  // A radius of 10 gives a circumference of about 62.83 and an area of about 314.16.
  const float circumference = radius * 6.28318530718f;
  const float area = radius * radius * 3.14159265359f;
  WriteDistance(dialog, kPositionSizePerimeter, circumference, 0);
  WriteDistance(dialog, kPositionSizeArea, area, 1);
}

i32 PositionSizeDialog(ObjectEdit* edit) {
  ObjectEdit& e = *edit;
  const WRect rect = e.rect;
  const WPoint centre = e.centre;
  PositionSizeState ps;
  // Clearing the block starts the changed flags and anyChange at 0, which the ways out other than
  // a confirmed OK rely on.
  memset(&ps, 0, sizeof ps);
  ps.edit = edit;
  ps.dialogNumber = PositionSizeTemplate(e.type, e.editable);
  // The outer value is saved and put back, so one run inside another does not leave the type at 0
  // for the first.
  const i16 outerType = gOpenObjectType;
  gOpenObjectType = e.type;
  // The owner is the active window and not the main window, as this dialog is opened from the
  // settings dialog.
  i16 result = RunModalDialog(ps.dialogNumber, GetActiveWindow(), &ps, PositionSizeInit, PositionSizeClick);
  gOpenObjectType = outerType;
  // This covers Cancel, a failed run and an OK without a change.
  if (!(result == 1 && ps.anyChange)) {
    e.rect = rect;
    e.centre = centre;
  }
  // Cancel and OK both give 0; only a result of -1 is passed on.
  return result == -1 ? -1 : 0;
}
