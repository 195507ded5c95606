/*
 * Runs a table-driven form over the settings block. PreferencesDialog makes a sorted copy of the
 * layer records and starts the modal run; PDInit fills the controls, PDClick answers each item
 * hit, and StoreAndClose writes everything back on OK. Until then, edits live in the controls, the
 * layer copy and the pending legend picture, which is why Cancel has nothing to undo in the
 * settings. The tables move raw bytes by offset, so each entry must match the width of its field.
 */
#include "shell/preferences/preferences_dialog.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "geometry/distance_units.h"
#include "render/boxes/legend.h"
#include "resources/resource.h"
#include "shell/boxes/box_commands.h"
#include "shell/choosers/chooser_rows.h"
#include "shell/commands/menu_command.h"
#include "shell/painting/map_painting.h"
#include "shell/preferences/legend_picture.h"
#include "shell/preferences/preferences_tabs.h"
#include "store/tables/layer_table.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kPrefsClickCaller = "PDClick()";
constexpr i16 kRowFont = 3;
constexpr i16 kRowFontSize = 9;
constexpr i32 kCustomTextLimit = 19;
constexpr i32 kCommentLimit = 255;

// A group of radio buttons and the setting value each stands for.
struct RadioGroup {
  // Button i stands for values[i]. Shorter groups leave zeros in the last slots, so loops must
  // stop at count.
  i16 items[4];
  i16 values[4];
  i32 count;
  i32 offset;  // in the settings block
  i32 size;    // 1 or 2 bytes
};
// Button order and stored value are separate things: the fourth date button stores 0, while the
// first three store 1, 2 and 3. A new button needs its item and value at the same index, and a
// larger count.
const RadioGroup kRadioGroups[] = {
    {{kPrefsArrowRectangle, kPrefsArrowCircle}, {1, 0}, 2, offsetof(SettingsBlock, arrowFromCorner), 1},
    {{kPrefsZoomFromCorner, kPrefsZoomFromCenter}, {1, 0}, 2, offsetof(SettingsBlock, zoomFromCorner), 1},
    {{kPrefsRectangleFromCorner, kPrefsRectangleFromCenter}, {1, 0}, 2, offsetof(SettingsBlock, rectFromCorner), 1},
    {{kPrefsCircleFromCorner, kPrefsCircleFromCenter}, {1, 0}, 2, offsetof(SettingsBlock, circleFromCorner), 1},
    {{kPrefsDegrees, kPrefsDegMin, kPrefsDegMinSec}, {0, 1, 2}, 3, offsetof(SettingsBlock, LatLongFormat), 2},
    {{kPrefsGridAbove, kPrefsGridBelow}, {0, 1}, 2, offsetof(SettingsBlock, gridBelow), 2},
    {{kPrefsScaleRatio, kPrefsScalePaper, kPrefsScaleWindow},
     {0, 1, 2},
     3,
     offsetof(SettingsBlock, ScaleDisplayMode),
     2},
    {{kPrefsLegendFromPicture, kPrefsLegendFromLayers}, {0, 1}, 2, offsetof(SettingsBlock, LegendMode), 2},
    {{kPrefsShortDate, kPrefsLongDate, kPrefsCustomDate, kPrefsNoDate},
     {1, 2, 3, 0},
     4,
     offsetof(SettingsBlock, DateLineKind),
     2},
    {{kPrefsTime12, kPrefsTime24, kPrefsCustomTime, kPrefsNoTime},
     {1, 2, 3, 0},
     4,
     offsetof(SettingsBlock, TimeLineKind),
     2},
};

// A check box and its flag. ReadFlag and WriteFlag copy four bytes, so a narrower field here would
// overwrite its neighbour.
struct CheckBox {
  i16 item;
  i32 offset;  // of an i32 field
};
const CheckBox kCheckBoxes[] = {
    {kPrefsShowGrid, offsetof(SettingsBlock, GridShown)},
    {kPrefsShowIntermediate, offsetof(SettingsBlock, gridIntermediate)},
    {kPrefsShowScaleBar, offsetof(SettingsBlock, ScaleBarShown)},
    {kPrefsEnglishLine, offsetof(SettingsBlock, ScaleBarParts[0])},
    {kPrefsMetricLine, offsetof(SettingsBlock, ScaleBarParts[1])},
    {kPrefsInchLine, offsetof(SettingsBlock, ScaleBarParts[2])},
    {kPrefsCentimetreLine, offsetof(SettingsBlock, ScaleBarParts[3])},
    {kPrefsShowLegend, offsetof(SettingsBlock, LegendShown)},
    {kPrefsShowStamp, offsetof(SettingsBlock, TimeStampShown)},
};

// An edit field and the settings text behind it. The limit is applied twice: to typing in PDInit
// and to the stored copy in StoreTexts.
struct TextField {
  i16 item;
  i32 offset;
  i32 limit;  // characters; the field holds one more byte
};
const TextField kTextFields[] = {
    {kPrefsCustomDateText, offsetof(SettingsBlock, CustomDateText), kCustomTextLimit},
    {kPrefsCustomTimeText, offsetof(SettingsBlock, CustomTimeText), kCustomTextLimit},
    {kPrefsComment, offsetof(SettingsBlock, TimeStampComment), kCommentLimit},
};

// The items of each page.
struct PageItems {
  // The range is inclusive and walked number by number, so the items of a page must be numbered
  // consecutively.
  i16 page, first, last;
};
// PageStep shows and hides only what lies in these ranges; a control added outside them keeps its
// visibility when the page changes.
const PageItems kPageItems[] = {{kPrefsBackgroundTab, kPrefsBackgroundLabel, kPrefsBackground},
                                {kPrefsToolsTab, kPrefsArrowRectangle, kPrefsCircleBox},
                                {kPrefsCoordinatesTab, kPrefsDegrees, kPrefsGridFrame},
                                {kPrefsScaleTab, kPrefsScaleRatio, kPrefsScaleBarFrame},
                                {kPrefsLegendTab, kPrefsShowLegend, kPrefsLegendHint},
                                {kPrefsStampTab, kPrefsShowStamp, kPrefsComment}};

// Items the enable step sets: each follows its check box (and radio).
struct Dependent {
  // A radio of 0 means that the check box alone decides.
  i16 item, check, radio;
};
// The two custom text fields need both conditions: the custom date text is enabled only while the
// stamp box and the custom date button are both on.
const Dependent kDependents[] = {
    {kPrefsShowIntermediate, kPrefsShowGrid, 0},
    {kPrefsGridAbove, kPrefsShowGrid, 0},
    {kPrefsGridBelow, kPrefsShowGrid, 0},
    {kPrefsEnglishLine, kPrefsShowScaleBar, 0},
    {kPrefsMetricLine, kPrefsShowScaleBar, 0},
    {kPrefsInchLine, kPrefsShowScaleBar, 0},
    {kPrefsCentimetreLine, kPrefsShowScaleBar, 0},
    {kPrefsLegendFromPicture, kPrefsShowLegend, 0},
    {kPrefsLegendFromLayers, kPrefsShowLegend, 0},
    {kPrefsSetPicture, kPrefsShowLegend, 0},
    {kPrefsLegendList, kPrefsShowLegend, 0},
    {kPrefsShortDate, kPrefsShowStamp, 0},
    {kPrefsLongDate, kPrefsShowStamp, 0},
    {kPrefsCustomDate, kPrefsShowStamp, 0},
    {kPrefsNoDate, kPrefsShowStamp, 0},
    {kPrefsTime12, kPrefsShowStamp, 0},
    {kPrefsTime24, kPrefsShowStamp, 0},
    {kPrefsCustomTime, kPrefsShowStamp, 0},
    {kPrefsNoTime, kPrefsShowStamp, 0},
    {kPrefsComment, kPrefsShowStamp, 0},
    {kPrefsCustomDateText, kPrefsShowStamp, kPrefsCustomDate},
    {kPrefsCustomTimeText, kPrefsShowStamp, kPrefsCustomTime},
};

// One run's sorted layer copy and its list, carried as the dialog's data.
struct PreferencesRun {
  // Owned by PreferencesDialog, which disposes it after the run. The list's row numbers are
  // indexes into it.
  Handle copy = nullptr;
  i32 count = 0;
  VListRec list = {};
  // True from a successful VLNew until DetachList, so the list is disposed exactly once.
  bool attached = false;
  bool quietFocus = false;  // the page step moves the focus: no click
};

// There is no range check here: callers must pass a row from 0 to count - 1.
LayerRecord* CopyRow(const PreferencesRun& run, i32 row) { return (LayerRecord*)*run.copy + row; }

// Points into gSettings itself, so a write takes effect at once. The writers built on it therefore
// run only on the OK path.
uint8_t* SettingAt(i32 offset) { return (uint8_t*)&gSettings + offset; }

// Any size other than 1 is handled as two bytes. The memcpy avoids reading an i16 through a byte
// pointer.
i32 ReadField(const RadioGroup& g) {
  if (g.size == 1) return *SettingAt(g.offset);
  i16 v;
  memcpy(&v, SettingAt(g.offset), 2);
  return v;
}
void WriteField(const RadioGroup& g, i32 value) {
  if (g.size == 1) {
    *SettingAt(g.offset) = (u8)value;
    return;
  }
  i16 v = (i16)value;
  memcpy(SettingAt(g.offset), &v, 2);
}
i32 ReadFlag(i32 offset) {
  i32 v;
  memcpy(&v, SettingAt(offset), 4);
  return v;
}
void WriteFlag(i32 offset, i32 value) { memcpy(SettingAt(offset), &value, 4); }
char* TextAt(const TextField& f) { return (char*)SettingAt(f.offset); }

bool IsOn(HWND dialog, i16 item) { return GetItemValue(dialog, item) != 0; }

// Null for an item that belongs to no group, which PDClick uses to ignore other items.
const RadioGroup* GroupOf(i16 item) {
  for (const RadioGroup& g : kRadioGroups)
    for (i32 i = 0; i < g.count; ++i)
      if (g.items[i] == item) return &g;
  return nullptr;
}

void TurnOnRadio(HWND dialog, const RadioGroup& g, i16 item) {
  for (i32 i = 0; i < g.count; ++i) SetItemValue(dialog, g.items[i], g.items[i] == item ? 1 : 0);
}

// A value that no button stands for leaves the whole group off, and StoreRadios then writes
// nothing. A LegendMode of 2, for example, matches neither 0 nor 1 and survives OK unless a legend
// button is turned on.
void SetRadiosFromValue(HWND dialog, const RadioGroup& g, i32 value) {
  for (i32 i = 0; i < g.count; ++i) SetItemValue(dialog, g.items[i], g.values[i] == value ? 1 : 0);
}

// Stores the value of the button that is on; nothing when none is.
void StoreRadios(HWND dialog, const RadioGroup& g) {
  for (i32 i = 0; i < g.count; ++i)
    if (IsOn(dialog, g.items[i])) WriteField(g, g.values[i]);
}

// Reads the stored setting and not the radio buttons, so the answer stays the same while the user
// clicks and changes only with OK.
i16 LegendModeShown() { return gSettings.LegendMode; }

// Works from the present state of the controls, so it must run after a box or button has changed,
// not before.
void EnableStep(HWND dialog) {
  for (const Dependent& d : kDependents)
    EnableDialogItem(dialog, d.item, IsOn(dialog, d.check) && (!d.radio || IsOn(dialog, d.radio)));
}

bool ItemShownOnPage(HWND dialog, i16 page, i16 item) {
  // This item is never shown; it only marks where the layer names start, and DrawLegendChoiceRow
  // reads its left edge.
  if (item == kPrefsLegendNameColumn) return false;
  // With a stored mode of 2 or more the two-way choice does not apply, so everything from its
  // first button to the list is hidden.
  if (page == kPrefsLegendTab && item >= kPrefsLegendFromPicture && item <= kPrefsLegendList && LegendModeShown() >= 2)
    return false;
  if (item == kPrefsLegendHint) return IsOn(dialog, kPrefsLegendFromLayers) && LegendModeShown() <= 1;
  return true;
}

void PageStep(HWND dialog, PreferencesRun& run) {
  i16 page = CurrentPreferencesTab();
  for (const PageItems& p : kPageItems)
    for (i16 item = p.first; item <= p.last; ++item)
      ShowHideItem(dialog, item, p.page == page && ItemShownOnPage(dialog, page, item));
  // Asks for the enabled state, so EnableStep must have run before this step.
  if (page == kPrefsStampTab && IsDialogItemEnabled(dialog, kPrefsCustomDateText)) {
    // Moving the focus sends EN_SETFOCUS at once, from inside the call. Without the flag
    // EffectiveItem would take it for a click and turn on the custom date button just because the
    // page was opened.
    run.quietFocus = true;
    // An end of 32767 lies beyond the longest text the field takes, so the whole text is selected.
    SelIText(dialog, kPrefsCustomDateText, 0, IsOn(dialog, kPrefsShowStamp) ? 32767 : 0);
    run.quietFocus = false;
  }
}

void ShowUnitChoice(HWND dialog, i16 unit) {
  char text[64];
  FormatScaleUnitChoice(unit, text);
  SetItemText(dialog, kPrefsScalePaper, text);
}

void DrawLegendChoiceRow(HWND dialog, const Rect* row, i32 rowNumber) {
  // The list passes only the dialog and a row number; the run is reached through the dialog's
  // data. Rows outside the copy draw nothing.
  const PreferencesRun* run = static_cast<const PreferencesRun*>(GetDialogData(dialog));
  if (!run || !run->copy || rowNumber < 0 || rowNumber >= run->count) return;
  const LayerRecord* layer = CopyRow(*run, rowNumber);
  QDTextFont(kRowFont);
  QDTextSize(kRowFontSize);
  i16 base = (i16)(row->bottom - 5);
  // The X marks a layer that is kept out of the legend.
  if (layer->flags & kNotInLegendFlag) {
    QDMoveTo((i16)(row->left + 4), base);
    QDDrawString("X");
  }
  QDMoveTo(ItemLeftInList(dialog, kPrefsLegendNameColumn, kPrefsLegendList), base);
  QDDrawString(layer->name);
  // Puts back font 0 at size 12, so that later drawing in this port does not inherit the row font.
  QDTextFont(0);
  QDTextSize(12);
}

// May be called again after the list is gone: OK and Cancel call it, and PreferencesDialog calls
// it once more after the run.
void DetachList(PreferencesRun& run) {
  if (run.attached) VLDispose(&run.list);
  run.attached = false;
}

void ChooseLegendMode(HWND dialog, i16 item) {
  // GroupOf's result is used unchecked, so the item must be one of the two legend buttons.
  TurnOnRadio(dialog, *GroupOf(item), item);
  // Applies the same rule as ItemShownOnPage, but at once and without asking for the page; it is
  // meant for hits on the legend page.
  ShowHideItem(dialog, kPrefsLegendHint, item == kPrefsLegendFromLayers && LegendModeShown() <= 1);
}

void ToggleRowInLegend(HWND dialog, PreferencesRun& run) {
  // A single click only selects a row; a double click flips its mark.
  if (run.list.clickMessage != WM_LBUTTONDBLCLK) return;
  i32 row = VLSelectedRowBelow(&run.list, run.count);
  if (row < 0) return;
  // Changes the copy only. The layer table gets the flag in StoreAndClose, so Cancel discards it.
  CopyRow(run, row)->flags ^= kNotInLegendFlag;
  VLUpdate(&run.list);
  // Marking layers only matters for a legend made from layers, so that button is turned on as
  // well.
  ChooseLegendMode(dialog, kPrefsLegendFromLayers);
}

void StoreTexts(HWND dialog) {
  for (const TextField& f : kTextFields) {
    // Sized for the longest field, the comment. The snprintf below cuts each text to its own
    // field: a limit of 19 writes at most 20 bytes with the zero.
    char text[kCommentLimit + 1] = "";
    HWND w = GetDlgItem(dialog, f.item);
    if (w) GetWindowTextA(w, text, sizeof text);
    snprintf(TextAt(f), (size_t)f.limit + 1, "%s", text);
  }
}

// Every layer of the copy must still be in the table before anything is stored.
bool CopyMatchesLayers(const PreferencesRun& run) {
  for (i32 i = 0; i < run.count; ++i)
    if (LayerIDToIndex(CopyRow(run, i)->layerID) < 0) return false;
  return true;
}

i16 StoreAndClose(HWND dialog, PreferencesRun& run) {
  DetachList(run);
  // Checked before the first write, so a layer that has gone missing leaves the settings and the
  // table as they were, and the dialog ends as if cancelled.
  if (!CopyMatchesLayers(run)) {
    ReportTechError(kPrefsClickCaller, "LayerIDToIndex()", -1);
    return kPrefsCancel;
  }
  i32 choice = 0;
  // A popup that cannot be read, or a choice outside the range, keeps the stored value.
  if (ReadPopup(dialog, kPrefsBackground, &choice) && choice >= 1 && choice <= 2)
    EditSettings().backgroundColour = (i16)choice;
  if (ReadPopup(dialog, kPrefsUnits, &choice) && choice >= 1 && choice <= 6) EditSettings().DistanceUnit = (i16)choice;
  for (const RadioGroup& g : kRadioGroups) StoreRadios(dialog, g);
  for (const CheckBox& c : kCheckBoxes) WriteFlag(c.offset, IsOn(dialog, c.item) ? 1 : 0);
  StoreTexts(dialog);
  // The copy is sorted, so its row numbers are not table indexes: row 0 may be table entry 4. Each
  // record finds its place by layer ID, and CopyMatchesLayers has already ruled out a negative
  // index.
  for (i32 i = 0; i < run.count; ++i) EditLayerAt(LayerIDToIndex(CopyRow(run, i)->layerID))->flags = CopyRow(run, i)->flags;
  // Comes before the redraw request, so that the redraw finds the new picture. A failed move is
  // reported there and does not take back the settings already stored.
  CommitPendingLegendPicture();
  InvalMapAndBoxes(kRedrawEverything);
  UpdateBoxMenus();
  return kPrefsOK;
}

// A click into a custom field counts as a click on its radio.
i16 EffectiveItem(const PreferencesRun& run, i16 item, WORD code) {
  if (item != kPrefsCustomDateText && item != kPrefsCustomTimeText) return item;
  // Other notifications, such as losing the focus, become 0, which PDClick ignores.
  if (run.quietFocus || (code != EN_SETFOCUS && code != EN_CHANGE)) return 0;
  return item == kPrefsCustomDateText ? kPrefsCustomDate : kPrefsCustomTime;
}

}  // namespace

void FormatScaleUnitChoice(i16 unit, char* out) {
  char paper[kResourceStringSize + 1] = "";
  GetIndString(paper, kUnitNameList, IsMetricUnit(unit) ? kPaperCentimetreItem : kPaperInchItem);
  snprintf(out, 64, "1 %s = N ", paper);
  AppendUnitName(out, unit);
}

i16 PDInit(HWND dialog, void* data) {
  PreferencesRun& run = *static_cast<PreferencesRun*>(data);
  InitPopups(kPreferencesDialog, dialog);
  SetPopupValue(dialog, kPrefsBackground, gSettings.backgroundColour);
  SetPopupValue(dialog, kPrefsUnits, gSettings.DistanceUnit);
  for (const RadioGroup& g : kRadioGroups) SetRadiosFromValue(dialog, g, ReadField(g));
  // Any nonzero flag shows as checked and is stored as 1 on OK, so a stored 5 would come back as
  // 1.
  for (const CheckBox& c : kCheckBoxes) SetItemValue(dialog, c.item, ReadFlag(c.offset) ? 1 : 0);
  for (const TextField& f : kTextFields) {
    HWND w = GetDlgItem(dialog, f.item);
    if (!w) continue;
    // EM_LIMITTEXT restricts typing, not SetWindowTextA, so the stored text is shown in full.
    SendMessageA(w, EM_LIMITTEXT, (WPARAM)f.limit, 0);
    SetWindowTextA(w, TextAt(f));
  }
  ShowUnitChoice(dialog, gSettings.DistanceUnit);

  i32 status = VLNew(dialog, kPrefsLegendList, nullptr, run.count, DrawLegendChoiceRow, &run.list);
  // A zero status without a list control is treated as a failure too, since later code relies on
  // the list.
  if (status == 0 && !run.list.list) status = -1;
  if (status != 0) {
    ReportTechError("PDInit()", "VLNew()", status);
    return (i16)status;
  }
  // Set only now, so that a failed VLNew leaves DetachList nothing to dispose.
  run.attached = true;
  VLSetSelect(-1, &run.list);

  // A picture left by a cancelled run is no longer wanted.
  DropPendingLegendPicture();

  // One reading of the clock serves all four labels, so the sample dates and times beside the
  // buttons belong to the same moment.
  u32 now = 0;
  GetDateTime(&now);
  char longDate[kDateTextLength + 1], shortDate[kDateTextLength + 1], time24[kDateTextLength + 1],
      time12[kDateTextLength + 1];
  SecondsToDateTimeStrings(now, longDate, shortDate, time24, time12);
  SetItemText(dialog, kPrefsShortDate, shortDate);
  SetItemText(dialog, kPrefsLongDate, longDate);
  SetItemText(dialog, kPrefsTime12, time12);
  SetItemText(dialog, kPrefsTime24, time24);

  // This order matters: PageStep gives the custom date field the focus only if EnableStep has left
  // it enabled.
  EnableStep(dialog);
  PageStep(dialog, run);
  return 0;
}

i16 PDClick(HWND dialog, i32 itemWord, i32, void* data) {
  PreferencesRun& run = *static_cast<PreferencesRun*>(data);
  // Packed as in WM_COMMAND's wParam: the item in the low word, the notification code in the high
  // word. 0x01000007 is item 7 with code 0x100, EN_SETFOCUS. Returning 0 keeps the dialog open.
  i16 item = EffectiveItem(run, (i16)(itemWord & 0xFFFF), (WORD)((u32)itemWord >> 16));
  if (item <= 0) return 0;
  switch (item) {
    case kPrefsOK: return StoreAndClose(dialog, run);
    case kPrefsCancel: DetachList(run); return kPrefsCancel;
    // These four boxes govern other items, so the enable step has to follow the toggle.
    case kPrefsShowGrid:
    case kPrefsShowScaleBar:
    case kPrefsShowLegend:
    case kPrefsShowStamp:
      ToggleItemValue(dialog, item);
      EnableStep(dialog);
      return 0;
    case kPrefsShowIntermediate:
    case kPrefsEnglishLine:
    case kPrefsMetricLine:
    case kPrefsInchLine:
    case kPrefsCentimetreLine: ToggleItemValue(dialog, item); return 0;
    // Only the label of the paper scale button follows the popup here; the unit itself is stored
    // on OK.
    case kPrefsUnits: {
      i32 unit = 0;
      if (ReadPopup(dialog, kPrefsUnits, &unit) && unit >= 1) ShowUnitChoice(dialog, (i16)unit);
      return 0;
    }
    case kPrefsLegendFromPicture:
    case kPrefsLegendFromLayers: ChooseLegendMode(dialog, item); return 0;
    case kPrefsSetPicture:
      ChooseLegendPicture();
      // The preview looks for the pending file when it paints, so a repaint is enough to show a
      // new choice.
      InvalidateRect(GetDlgItem(dialog, kPrefsLegendPreview), nullptr, TRUE);
      ChooseLegendMode(dialog, kPrefsLegendFromPicture);
      return 0;
    case kPrefsLegendList: ToggleRowInLegend(dialog, run); return 0;
    default: break;
  }
  // A tab's item number is also its page number. The click must be recorded first because PageStep
  // asks CurrentPreferencesTab; SetPreferencesPage keeps the page for the next opening.
  if (item >= kFirstPreferencesPage && item <= kLastPreferencesPage) {
    ClickPreferencesTab(dialog, item);
    SetPreferencesPage(item);
    PageStep(dialog, run);
    return 0;
  }
  const RadioGroup* group = GroupOf(item);
  if (group) {
    TurnOnRadio(dialog, *group, item);
    // Only the date and time groups have a text field that depends on a button. They are
    // recognised by their first item.
    if (group->items[0] == kPrefsShortDate || group->items[0] == kPrefsTime12) EnableStep(dialog);
  }
  return 0;
}

i16 PreferencesDialog() {
  i32 shown = 0;
  PreferencesRun run;
  // No layer table yet (nothing loaded) is an empty list, not a failure.
  run.copy = LayerList ? SortLayersByShownPlusName(&shown) : MyNewHandle(0);
  if (!run.copy) return 3;
  // The row count comes from the size of the block, so the empty handle gives 0 and a block of
  // three records gives 3.
  run.count = GetHandleSize(run.copy) / (i32)sizeof(LayerRecord);
  if (PreferencesPage < kFirstPreferencesPage || PreferencesPage > kLastPreferencesPage)
    SetPreferencesPage(kFirstPreferencesPage);
  ResetPreferencesTabs(PreferencesPage);
  // The window classes must exist before the dialog creates controls of them.
  RegisterPreferencesControls();
  SetPopupTable(EditPopupTables().preferences);
  i16 result = RunModalDialog(kPreferencesDialog, GetMainWindow(), &run, &PDInit, &PDClick);
  DetachList(run);  // Esc ends the dialog without a click
  DisposeHandle(run.copy);
  return result == -1 ? -1 : 0;
}
