#include "shell/preferences/preferences_dialog.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "geometry/distance_units.h"
#include "render/boxes/legend.h"
#include "shell/boxes/box_commands.h"
#include "shell/choosers/chooser_rows.h"
#include "shell/commands/menu_command.h"
#include "shell/painting/map_painting.h"
#include "shell/preferences/legend_picture.h"
#include "shell/preferences/preferences_tabs.h"
#include "store/tables/layer_table.h"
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

constexpr i16 kPreferencesTemplate = 100;
enum : i16 {
  kOKItem = 1,
  kCancelItem = 3,
  kBackgroundItem = 102,
  kShowGridItem = 306,
  kIntermediateItem = 307,
  kUnitChoiceItem = 402,
  kUnitsItem = 407,
  kShowScaleBarItem = 408,
  kShowLegendItem = 501,
  kFromPictureItem = 502,
  kFromLayersItem = 503,
  kSetPictureItem = 504,
  kPreviewItem = 505,
  kLegendListItem = 506,
  kNameColumnItem = 507,
  kLegendHintItem = 508,
  kShowStampItem = 601,
  kShortDateItem = 602,
  kLongDateItem = 603,
  kCustomDateRadio = 604,
  kCustomDateItem = 605,
  kTime12Item = 609,
  kTime24Item = 610,
  kCustomTimeRadio = 611,
  kCustomTimeItem = 612,
  kCommentItem = 617
};
constexpr i16 kRowFont = 3;
constexpr i16 kRowFontSize = 9;
constexpr i32 kCustomTextLimit = 19;
constexpr i32 kCommentLimit = 255;

// A group of radio buttons and the setting value each stands for.
struct RadioGroup {
  i16 items[4];
  i16 values[4];
  i32 count;
  i32 offset;  // in the settings block
  i32 size;    // 1 or 2 bytes
};
const RadioGroup kRadioGroups[] = {
    {{201, 202}, {1, 0}, 2, offsetof(SettingsBlock, arrowFromCorner), 1},
    {{205, 206}, {1, 0}, 2, offsetof(SettingsBlock, zoomFromCorner), 1},
    {{209, 210}, {1, 0}, 2, offsetof(SettingsBlock, rectFromCorner), 1},
    {{213, 214}, {1, 0}, 2, offsetof(SettingsBlock, circleFromCorner), 1},
    {{301, 302, 303}, {0, 1, 2}, 3, offsetof(SettingsBlock, LatLongFormat), 2},
    {{308, 309}, {0, 1}, 2, offsetof(SettingsBlock, gridBelow), 2},
    {{401, 402, 403}, {0, 1, 2}, 3, offsetof(SettingsBlock, ScaleDisplayMode), 2},
    {{502, 503}, {0, 1}, 2, offsetof(SettingsBlock, LegendMode), 2},
    {{602, 603, 604, 606}, {1, 2, 3, 0}, 4, offsetof(SettingsBlock, DateLineKind), 2},
    {{609, 610, 611, 613}, {1, 2, 3, 0}, 4, offsetof(SettingsBlock, TimeLineKind), 2},
};

struct CheckBox {
  i16 item;
  i32 offset;  // of an i32 field
};
const CheckBox kCheckBoxes[] = {
    {306, offsetof(SettingsBlock, GridShown)},        {307, offsetof(SettingsBlock, gridIntermediate)},
    {408, offsetof(SettingsBlock, ScaleBarShown)},    {409, offsetof(SettingsBlock, ScaleBarParts[0])},
    {410, offsetof(SettingsBlock, ScaleBarParts[1])}, {411, offsetof(SettingsBlock, ScaleBarParts[2])},
    {412, offsetof(SettingsBlock, ScaleBarParts[3])}, {501, offsetof(SettingsBlock, LegendShown)},
    {601, offsetof(SettingsBlock, TimeStampShown)},
};

struct TextField {
  i16 item;
  i32 offset;
  i32 limit;  // characters; the field holds one more byte
};
const TextField kTextFields[] = {
    {kCustomDateItem, offsetof(SettingsBlock, CustomDateText), kCustomTextLimit},
    {kCustomTimeItem, offsetof(SettingsBlock, CustomTimeText), kCustomTextLimit},
    {kCommentItem, offsetof(SettingsBlock, TimeStampComment), kCommentLimit},
};

// The items of each page.
struct PageItems {
  i16 page, first, last;
};
const PageItems kPageItems[] = {{9, 101, 102},  {10, 201, 216}, {11, 301, 311},
                                {12, 401, 413}, {13, 501, 508}, {14, 601, 617}};

// Items the enable step sets: each follows its check box (and radio).
struct Dependent {
  i16 item, check, radio;
};
const Dependent kDependents[] = {
    {307, 306, 0},
    {308, 306, 0},
    {309, 306, 0},
    {409, 408, 0},
    {410, 408, 0},
    {411, 408, 0},
    {412, 408, 0},
    {502, 501, 0},
    {503, 501, 0},
    {504, 501, 0},
    {506, 501, 0},
    {602, 601, 0},
    {603, 601, 0},
    {604, 601, 0},
    {606, 601, 0},
    {609, 601, 0},
    {610, 601, 0},
    {611, 601, 0},
    {613, 601, 0},
    {617, 601, 0},
    {kCustomDateItem, 601, kCustomDateRadio},
    {kCustomTimeItem, 601, kCustomTimeRadio},
};

// The run's sorted layer copy and its list.
struct PreferencesRun {
  Handle copy = nullptr;
  i32 count = 0;
  VListRec list = {};
  bool attached = false;
  bool quietFocus = false;  // the page step moves the focus: no click
};
PreferencesRun gRun;

LayerRecord* CopyRow(i32 row) { return (LayerRecord*)*gRun.copy + row; }

uint8_t* SettingAt(i32 offset) { return (uint8_t*)&gSettings + offset; }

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

const RadioGroup* GroupOf(i16 item) {
  for (const RadioGroup& g : kRadioGroups)
    for (i32 i = 0; i < g.count; ++i)
      if (g.items[i] == item) return &g;
  return nullptr;
}

void TurnOnRadio(HWND dialog, const RadioGroup& g, i16 item) {
  for (i32 i = 0; i < g.count; ++i) SetItemValue(dialog, g.items[i], g.items[i] == item ? 1 : 0);
}

void SetRadiosFromValue(HWND dialog, const RadioGroup& g, i32 value) {
  for (i32 i = 0; i < g.count; ++i) SetItemValue(dialog, g.items[i], g.values[i] == value ? 1 : 0);
}

// Stores the value of the button that is on; nothing when none is.
void StoreRadios(HWND dialog, const RadioGroup& g) {
  for (i32 i = 0; i < g.count; ++i)
    if (IsOn(dialog, g.items[i])) WriteField(g, g.values[i]);
}

i16 LegendModeShown() { return gSettings.LegendMode; }

void EnableStep(HWND dialog) {
  for (const Dependent& d : kDependents)
    EnableDialogItem(dialog, d.item, IsOn(dialog, d.check) && (!d.radio || IsOn(dialog, d.radio)));
}

bool ItemShownOnPage(HWND dialog, i16 page, i16 item) {
  if (item == kNameColumnItem) return false;
  if (page == 13 && item >= kFromPictureItem && item <= kLegendListItem && LegendModeShown() >= 2) return false;
  if (item == kLegendHintItem) return IsOn(dialog, kFromLayersItem) && LegendModeShown() <= 1;
  return true;
}

void PageStep(HWND dialog) {
  i16 page = CurrentPreferencesTab();
  for (const PageItems& p : kPageItems)
    for (i16 item = p.first; item <= p.last; ++item)
      ShowHideItem(dialog, item, p.page == page && ItemShownOnPage(dialog, page, item));
  if (page == 14 && IsDialogItemEnabled(dialog, kCustomDateItem)) {
    gRun.quietFocus = true;
    SelIText(dialog, kCustomDateItem, 0, IsOn(dialog, kShowStampItem) ? 32767 : 0);
    gRun.quietFocus = false;
  }
}

void ShowUnitChoice(HWND dialog, i16 unit) {
  char text[64];
  FormatScaleUnitChoice(unit, text);
  SetItemText(dialog, kUnitChoiceItem, text);
}

void DrawLegendRow(HWND dialog, const Rect* row, i32 rowNumber) {
  if (!gRun.copy || rowNumber < 0 || rowNumber >= gRun.count) return;
  const LayerRecord* layer = CopyRow(rowNumber);
  QDTextFont(kRowFont);
  QDTextSize(kRowFontSize);
  i16 base = (i16)(row->bottom - 5);
  if (layer->flags & kNotInLegendFlag) {
    QDMoveTo((i16)(row->left + 4), base);
    QDDrawString("X");
  }
  QDMoveTo(ItemLeftInList(dialog, kNameColumnItem, kLegendListItem), base);
  QDDrawString(layer->name);
  QDTextFont(0);
  QDTextSize(12);
}

void DetachList() {
  if (gRun.attached) VLDispose(&gRun.list);
  gRun.attached = false;
}

void ChooseLegendMode(HWND dialog, i16 item) {
  TurnOnRadio(dialog, *GroupOf(item), item);
  ShowHideItem(dialog, kLegendHintItem, item == kFromLayersItem && LegendModeShown() <= 1);
}

void ToggleRowInLegend(HWND dialog) {
  if (gRun.list.clickMessage != WM_LBUTTONDBLCLK) return;
  i32 row = VLSelectedRowBelow(&gRun.list, gRun.count);
  if (row < 0) return;
  CopyRow(row)->flags ^= kNotInLegendFlag;
  VLUpdate(&gRun.list);
  ChooseLegendMode(dialog, kFromLayersItem);
}

void StoreTexts(HWND dialog) {
  for (const TextField& f : kTextFields) {
    char text[kCommentLimit + 1] = "";
    HWND w = GetDlgItem(dialog, f.item);
    if (w) GetWindowTextA(w, text, sizeof text);
    snprintf(TextAt(f), (size_t)f.limit + 1, "%s", text);
  }
}

// Every layer of the copy must still be in the table before anything is stored.
bool CopyMatchesLayers() {
  for (i32 i = 0; i < gRun.count; ++i)
    if (LayerIDToIndex(CopyRow(i)->layerID) < 0) return false;
  return true;
}

i16 StoreAndClose(HWND dialog) {
  DetachList();
  if (!CopyMatchesLayers()) {
    ReportTechError("PDClick()", "LayerIDToIndex()", -1);
    return kCancelItem;
  }
  i32 choice = 0;
  if (ReadPopup(dialog, kBackgroundItem, &choice) && choice >= 1 && choice <= 2)
    EditSettings().backgroundColour = (i16)choice;
  if (ReadPopup(dialog, kUnitsItem, &choice) && choice >= 1 && choice <= 6) EditSettings().DistanceUnit = (i16)choice;
  for (const RadioGroup& g : kRadioGroups) StoreRadios(dialog, g);
  for (const CheckBox& c : kCheckBoxes) WriteFlag(c.offset, IsOn(dialog, c.item) ? 1 : 0);
  StoreTexts(dialog);
  for (i32 i = 0; i < gRun.count; ++i) LayerAt(LayerIDToIndex(CopyRow(i)->layerID))->flags = CopyRow(i)->flags;
  CommitPendingLegendPicture();
  InvalMapAndBoxes(0);
  UpdateBoxMenus();
  return kOKItem;
}

// A click into a custom field counts as a click on its radio.
i16 EffectiveItem(i16 item, WORD code) {
  if (item != kCustomDateItem && item != kCustomTimeItem) return item;
  if (gRun.quietFocus || (code != EN_SETFOCUS && code != EN_CHANGE)) return 0;
  return item == kCustomDateItem ? kCustomDateRadio : kCustomTimeRadio;
}

}  // namespace

void FormatScaleUnitChoice(i16 unit, char* out) {
  char paper[kResourceStringSize + 1] = "";
  GetIndString(paper, kUnitNameList, IsMetricUnit(unit) ? kPaperCentimetreItem : kPaperInchItem);
  snprintf(out, 64, "1 %s = N ", paper);
  AppendUnitName(out, unit);
}

i16 PDInit(HWND dialog, void*) {
  InitPopups(kPreferencesTemplate, dialog);
  SetPopupValue(dialog, kBackgroundItem, gSettings.backgroundColour);
  SetPopupValue(dialog, kUnitsItem, gSettings.DistanceUnit);
  for (const RadioGroup& g : kRadioGroups) SetRadiosFromValue(dialog, g, ReadField(g));
  for (const CheckBox& c : kCheckBoxes) SetItemValue(dialog, c.item, ReadFlag(c.offset) ? 1 : 0);
  for (const TextField& f : kTextFields) {
    HWND w = GetDlgItem(dialog, f.item);
    if (!w) continue;
    SendMessageA(w, EM_LIMITTEXT, (WPARAM)f.limit, 0);
    SetWindowTextA(w, TextAt(f));
  }
  ShowUnitChoice(dialog, gSettings.DistanceUnit);

  i32 status = VLNew(dialog, kLegendListItem, nullptr, gRun.count, DrawLegendRow, &gRun.list);
  if (status == 0 && !gRun.list.list) status = -1;
  if (status != 0) {
    ReportTechError("PDInit()", "VLNew()", status);
    return (i16)status;
  }
  gRun.attached = true;
  VLSetSelect(-1, &gRun.list);

  // A picture left by a cancelled run is no longer wanted.
  DropPendingLegendPicture();

  u32 now = 0;
  GetDateTime(&now);
  char longDate[kDateTextLength + 1], shortDate[kDateTextLength + 1], time24[kDateTextLength + 1],
      time12[kDateTextLength + 1];
  SecondsToDateTimeStrings(now, longDate, shortDate, time24, time12);
  SetItemText(dialog, kShortDateItem, shortDate);
  SetItemText(dialog, kLongDateItem, longDate);
  SetItemText(dialog, kTime12Item, time12);
  SetItemText(dialog, kTime24Item, time24);

  EnableStep(dialog);
  PageStep(dialog);
  return 0;
}

i16 PDClick(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = EffectiveItem((i16)(itemWord & 0xFFFF), (WORD)((u32)itemWord >> 16));
  if (item <= 0) return 0;
  switch (item) {
    case kOKItem: return StoreAndClose(dialog);
    case kCancelItem: DetachList(); return kCancelItem;
    case kShowGridItem:
    case kShowScaleBarItem:
    case kShowLegendItem:
    case kShowStampItem:
      ToggleItemValue(dialog, item);
      EnableStep(dialog);
      return 0;
    case kIntermediateItem:
    case 409:
    case 410:
    case 411:
    case 412: ToggleItemValue(dialog, item); return 0;
    case kUnitsItem: {
      i32 unit = 0;
      if (ReadPopup(dialog, kUnitsItem, &unit) && unit >= 1) ShowUnitChoice(dialog, (i16)unit);
      return 0;
    }
    case kFromPictureItem:
    case kFromLayersItem: ChooseLegendMode(dialog, item); return 0;
    case kSetPictureItem:
      ChooseLegendPicture();
      InvalidateRect(GetDlgItem(dialog, kPreviewItem), nullptr, TRUE);
      ChooseLegendMode(dialog, kFromPictureItem);
      return 0;
    case kLegendListItem: ToggleRowInLegend(dialog); return 0;
    default: break;
  }
  if (item >= kFirstPreferencesPage && item <= kLastPreferencesPage) {
    ClickPreferencesTab(dialog, item);
    PreferencesPage = item;
    PageStep(dialog);
    return 0;
  }
  const RadioGroup* group = GroupOf(item);
  if (group) {
    TurnOnRadio(dialog, *group, item);
    if (group->items[0] == kShortDateItem || group->items[0] == kTime12Item) EnableStep(dialog);
  }
  return 0;
}

i16 PreferencesDialog() {
  i32 shown = 0;
  gRun = PreferencesRun();
  // No layer table yet (nothing loaded) is an empty list, not a failure.
  gRun.copy = LayerList ? SortLayersByShownPlusName(&shown) : MyNewHandle(0);
  if (!gRun.copy) return 3;
  gRun.count = GetHandleSize(gRun.copy) / (i32)sizeof(LayerRecord);
  if (PreferencesPage < kFirstPreferencesPage || PreferencesPage > kLastPreferencesPage)
    PreferencesPage = kFirstPreferencesPage;
  ResetPreferencesTabs(PreferencesPage);
  RegisterPreferencesControls();
  SetPopupTable(PreferencesPopups, 2);
  i16 result = RunModalDialog(kPreferencesTemplate, GetMainWindow(), nullptr, &PDInit, &PDClick);
  DetachList();  // Esc ends the dialog without a click
  DisposeHandle(gRun.copy);
  gRun = PreferencesRun();
  return result == -1 ? -1 : 0;
}
