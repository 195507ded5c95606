/*
 * Routes calls from the view and rendering code up into the application shell through one table of
 * function pointers, gHooks, which starts as a copy of kDefaults. Installing gives each slot the
 * caller's function or its default, so no slot is null and the Shell functions call through
 * without a check. InstalledViewShellHooks reads the table back with defaults turned into nulls,
 * the form InstallViewShellHooks accepts, so a caller can save the hooks, replace some and put the
 * saved record back.
 */
#include "render/view_shell.h"

#include <stdio.h>
#include <string.h>

#include "render/display_settings.h"
#include "render/map_images.h"
#include "geometry/distance_units.h"
#include "store/tables/settings_block.h"
#include "toolbox/text/decimal_text.h"

namespace {

void DefaultMapRect(Rect* r) {
  // The rectangle the shell gives while its main window is hidden.
  r->left = 40;
  r->top = 20;
  // Worked out from the primary screen's size on each call: 1024 by 768 gives right 969 and bottom
  // 683.
  r->right = (i16)(GetSystemMetrics(SM_CXSCREEN) - 55);
  r->bottom = (i16)(GetSystemMetrics(SM_CYSCREEN) - 85);
}
void NoOp(void) {}
i16 NoLegendChange(i32, i32) { return 0; }
void NoInval(i32) {}
HWND NoWindow(void) { return 0; }
void SameRect(Rect* mapRect, Rect* legend) { *legend = *mapRect; }
i32 SettingsStopPosition(void) { return gSettings.DrawStopPoint.position; }

// Prints distance as given, without converting it, so it must already be in the unit
// GetDistanceUnit returns. Feet, yards and metres are rounded to whole numbers, so 12.6 feet shows
// as 13; other units keep two decimals.
void DefaultNamedDistance(char* out, const char* label, float distance) {
  i16 unit = GetDistanceUnit();
  bool whole = unit == kUnitFeet || unit == kUnitYards || unit == kUnitMetres;
  char number[64];
  snprintf(number, sizeof number, whole ? "%.0f" : "%.2f", distance);
  LocalizeDecimalPoints(number);
  sprintf(out, "%s = %s ", label, number);
  AppendUnitName(out, unit);
}

// The entries are matched by position to the order of VIEW_SHELL_HOOK_MEMBERS. Several members
// share a signature, so two swapped entries can still compile.
const ViewShellHooks kDefaults = {&DefaultMapRect,
                                  &NoOp,
                                  &NoLegendChange,
                                  &NoInval,
                                  &NoWindow,
                                  &NoOp,
                                  &SameRect,
                                  &NoWindow,
                                  &InvalidateMapImage,
                                  &SettingsStopPosition,
                                  &DefaultNamedDistance,
                                  &NoWindow};
ViewShellHooks gHooks = kDefaults;

template <typename T>
void Take(T* slot, T given, T fallback) {
  *slot = given ? given : fallback;
}

}  // namespace

// An install replaces the whole table: a member left null goes back to its default and does not
// keep the hook installed before.
void InstallViewShellHooks(const ViewShellHooks* hooks) {
  if (!hooks) {
    gHooks = kDefaults;
    return;
  }
  // A member added to the record needs a line here, one in InstalledViewShellHooks and an entry in
  // kDefaults; without the line here its slot stays at the default whatever is passed in.
  Take(&gHooks.getMapRect, hooks->getMapRect, kDefaults.getMapRect);
  Take(&gHooks.autoSelectReferenceView, hooks->autoSelectReferenceView, kDefaults.autoSelectReferenceView);
  Take(&gHooks.legendChangesWithScale, hooks->legendChangesWithScale, kDefaults.legendChangesWithScale);
  Take(&gHooks.invalMapAndBoxes, hooks->invalMapAndBoxes, kDefaults.invalMapAndBoxes);
  Take(&gHooks.getRefViewWindow, hooks->getRefViewWindow, kDefaults.getRefViewWindow);
  Take(&gHooks.layoutChildWindows, hooks->layoutChildWindows, kDefaults.layoutChildWindows);
  Take(&gHooks.getLegendRect, hooks->getLegendRect, kDefaults.getLegendRect);
  Take(&gHooks.getLegendWindow, hooks->getLegendWindow, kDefaults.getLegendWindow);
  Take(&gHooks.invalidateMapImage, hooks->invalidateMapImage, kDefaults.invalidateMapImage);
  Take(&gHooks.drawStopPosition, hooks->drawStopPosition, kDefaults.drawStopPosition);
  Take(&gHooks.formatNamedDistance, hooks->formatNamedDistance, kDefaults.formatNamedDistance);
  Take(&gHooks.getTimeStampWindow, hooks->getTimeStampWindow, kDefaults.getTimeStampWindow);
}

namespace {

template <typename T>
void DropDefault(T* member, T fallback) {
  // The comparison is by address, so a default function passed in explicitly also reads back as
  // null; installing that null gives the same function again.
  if (*member == fallback) *member = nullptr;
}

}  // namespace

ViewShellHooks InstalledViewShellHooks() {
  ViewShellHooks installed = gHooks;
  DropDefault(&installed.getMapRect, kDefaults.getMapRect);
  DropDefault(&installed.autoSelectReferenceView, kDefaults.autoSelectReferenceView);
  DropDefault(&installed.legendChangesWithScale, kDefaults.legendChangesWithScale);
  DropDefault(&installed.invalMapAndBoxes, kDefaults.invalMapAndBoxes);
  DropDefault(&installed.getRefViewWindow, kDefaults.getRefViewWindow);
  DropDefault(&installed.layoutChildWindows, kDefaults.layoutChildWindows);
  DropDefault(&installed.getLegendRect, kDefaults.getLegendRect);
  DropDefault(&installed.getLegendWindow, kDefaults.getLegendWindow);
  DropDefault(&installed.invalidateMapImage, kDefaults.invalidateMapImage);
  DropDefault(&installed.drawStopPosition, kDefaults.drawStopPosition);
  DropDefault(&installed.formatNamedDistance, kDefaults.formatNamedDistance);
  DropDefault(&installed.getTimeStampWindow, kDefaults.getTimeStampWindow);
  return installed;
}

HOOK_RECORD_ENTRY(ViewShellHooks, VIEW_SHELL_HOOK_MEMBERS, InstalledViewShellHooks(), InstallViewShellHooks(nullptr))

Rect ShellMapRect(void) {
  // Zeroed first, so a hook that writes nothing yields an empty rectangle, not stray values.
  Rect r = {0, 0, 0, 0};
  gHooks.getMapRect(&r);
  return r;
}
void ShellAutoSelectReferenceView(void) { gHooks.autoSelectReferenceView(); }
i16 ShellLegendChangesWithScale(i32 a, i32 b) { return gHooks.legendChangesWithScale(a, b); }
void ShellInvalMapAndBoxes(i32 flags) { gHooks.invalMapAndBoxes(flags); }
HWND ShellRefViewWindow(void) { return gHooks.getRefViewWindow(); }
void ShellLayoutChildWindows(void) { gHooks.layoutChildWindows(); }
Rect ShellLegendRect(Rect mapRect) {
  // Starts as the map rectangle, the answer SameRect gives, in case the hook leaves it alone. The
  // hook gets the address of this function's own copy of mapRect, so changes to it do not reach
  // the caller.
  Rect legend = mapRect;
  gHooks.getLegendRect(&mapRect, &legend);
  return legend;
}
HWND ShellLegendWindow(void) { return gHooks.getLegendWindow(); }
void ShellInvalidateMapImage(void) { gHooks.invalidateMapImage(); }
i32 ShellDrawStopPosition(void) { return gHooks.drawStopPosition(); }
void ShellFormatNamedDistance(char* out, const char* label, float distance) {
  gHooks.formatNamedDistance(out, label, distance);
}
HWND ShellTimeStampWindow(void) { return gHooks.getTimeStampWindow(); }
