/*
 * Turns a submenu and command pair into an action on one of four boxes or the grid, looked up in a
 * table. An action flips a shown flag in the settings, and UpdateBoxMenus must follow to bring the
 * check marks and child windows into line with it. The Reference View takes a path of its own,
 * because its Settings command opens a dialog instead of a preferences page.
 */
#include "shell/boxes/box_commands.h"

#include <windows.h>

#include "resources/resource.h"
#include "shell/boxes/box_geometry.h"
#include "shell/commands/menu_command.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/views_dialog.h"
#include "shell/window_classes.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"

namespace {

constexpr i32 kShowItemOffset = 2;  // "Show" is each submenu's second command

// firstCommand is the Settings item and the next number is Show. The grid has no rectangle, so its
// rect is null.
struct BoxSubmenu {
  i32 submenu;
  i32 firstCommand;
  i32* shown;
  i16 preferencesPage;
  Rect (*rect)(Rect mapRect);  // computing it gives an unset position its default
};

Rect TimeStampRectInBox(Rect mapRect) { return GetTimeStampRect(mapRect, 1); }

// The rows are built at the first call and keep the flag addresses taken then, so the settings
// block must stay where it is.
const BoxSubmenu* FindSubmenu(i32 submenu) {
  static const BoxSubmenu kSubmenus[] = {
      {kMenuReferenceView, kCmdReferenceViewSet, &EditSettings().RefViewShown, 0, GetRefViewRect},
      {kMenuLegend, kCmdLegendSettings, &EditSettings().LegendShown, 13, GetLegendRect},
      {kMenuScaleBar, kCmdScaleBarSettings, &EditSettings().ScaleBarShown, 12, GetScaleBarRect},
      {kMenuTimeStamp, kCmdTimeStampSettings, &EditSettings().TimeStampShown, 14, TimeStampRectInBox},
      {kMenuLatLongGrid, kCmdLatLongGridSettings, &EditSettings().GridShown, 11, nullptr},
  };
  for (const BoxSubmenu& row : kSubmenus)
    if (row.submenu == submenu) return &row;
  return nullptr;
}

void OpenPreferencesAt(i16 page) {
  // The page is set first because the menu command carries no page number.
  SetPreferencesPage(page);
  HandleMenuCommand(MainWindow, WM_COMMAND, kCmdPreferences, 0);
}

void ToggleBox(const BoxSubmenu& box) {
  // The rectangle is thrown away; the call is made for the default position it stores.
  if (box.rect) box.rect(GetMapRect());
  ToggleBoxFlag(box.shown);
}

// The Set Reference View dialog, after which the box is shown afresh.
void SetReferenceView(const BoxSubmenu& box) {
  // A result of 3 leaves the flag and the menus as they were.
  if (SetReferenceViewDialog() == 3) return;
  // A flag of 1 goes to 0 here and back to 1 below; a flag of 0 is flipped only once. The box ends
  // up shown either way.
  if (*box.shown) ToggleBox(box);
  ToggleBox(box);
  UpdateBoxMenus();
}

}  // namespace

void ToggleBoxFlag(i32* flag) {
  *flag = *flag ? 0 : 1;
  if (ChildWindows[kInfoBarId]) InvalidateRect(ChildWindows[kInfoBarId], nullptr, TRUE);
}

void UpdateBoxMenus() {
  HMENU bar = MainWindow ? GetMenu(MainWindow) : nullptr;
  if (bar) {
    // Submenu numbers must be consecutive with a table row for each, since the row is used without
    // a null check.
    for (i32 submenu = kMenuReferenceView; submenu <= kMenuLatLongGrid; ++submenu) {
      const BoxSubmenu* box = FindSubmenu(submenu);
      CheckMenuItem(bar, (UINT)(box->firstCommand + 1), MF_BYCOMMAND | (*box->shown ? MF_CHECKED : MF_UNCHECKED));
    }
  }
  LayoutChildWindows();
}

void HandleBoxMenuCommand(i32 submenu, i32 command) {
  const BoxSubmenu* box = FindSubmenu(submenu);
  if (!box) return;
  i32 item = command - box->firstCommand + 1;
  if (item != 1 && item != kShowItemOffset) return;
  if (submenu == kMenuReferenceView) {
    // Show only toggles when a reference bitmap exists; with a marker of -1 it opens the dialog,
    // as Settings does.
    if (item == kShowItemOffset && gSettings.ReferenceView.bitmapMarker != -1) {
      ToggleBox(*box);
      UpdateBoxMenus();
    } else {
      SetReferenceView(*box);
    }
    return;
  }
  if (item == 1) {
    OpenPreferencesAt(box->preferencesPage);
    return;
  }
  ToggleBox(*box);
  // The grid has no box window for the layout to show or hide, so the map is redrawn.
  if (submenu == kMenuLatLongGrid) InvalMapAndBoxes(kRedrawMapOnly);
  UpdateBoxMenus();
}
