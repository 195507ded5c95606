/*
 * Opens the pop-up menu that belongs to the field under a click. The click's x is compared with
 * the field edges that the bar drawing noted, which gives a menu number and a position; the menu
 * is then loaded, its items are set from the current settings and selection, and it is tracked.
 * The chosen command reaches MainWindow as a WM_COMMAND message.
 */
#include "shell/bars/bar_menus.h"

#include "resources/resource.h"
#include "shell/bars/bar_drawing.h"
#include "shell/bars/message_object.h"
#include "shell/commands/idle_step.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"

namespace {

void Enable(HMENU menu, UINT command, bool on) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void Check(HMENU menu, UINT command, bool on) {
  CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

i16 ChoosePopInfoMenu(i32 inMessageBar, POINT click, i16 barBottom, POINT* where) {
  // In the message bar the menu opens at the click, 11 pixels higher; in the info bar it opens at
  // the bar's bottom, under the left edge of its field.
  if (inMessageBar) {
    *where = POINT{click.x, click.y - 11};
    return (gSettings.MarkedPointShown && click.x < MarkedFieldEnd) ? kMenuMarkedPointPopup : kMenuMessagePopup;
  }
  // A click on a separator counts for the field to its right: with edges 230 and 365, x = 229
  // opens the point menu, 230 the scale menu and 365 the reference menu.
  i16 x1 = InfoBarSeparators[0], x2 = InfoBarSeparators[1];
  if (click.x < x1) {
    *where = POINT{0, barBottom};
    return kMenuPointPopup;
  }
  if (click.x < x2) {
    *where = POINT{x1, barBottom};
    return kMenuScalePopup;
  }
  *where = POINT{x2, barBottom};
  return kMenuReferencePopup;
}

void EnablePopInfoItems(i16 menuNumber, HMENU menu) {
  bool segmented = IsOneSegmentedObjectSelected() != 0;
  switch (menuNumber) {
    case kMenuPointPopup:
      // The loop needs the vertex commands to be numbered without gaps; a command numbered between
      // the two ends is switched along with them.
      for (UINT c = kCmdPointMarkVertex; c <= kCmdPointDeleteVertex; ++c) Enable(menu, c, segmented);
      break;
    case kMenuReferencePopup:
      Enable(menu, kCmdReferenceCopyName, gSettings.RefViewShown != 0);
      Check(menu, kCmdReferenceViewShow, gSettings.RefViewShown != 0);
      Check(menu, kCmdLegendShow, gSettings.LegendShown != 0);
      Check(menu, kCmdScaleBarShow, gSettings.ScaleBarShown != 0);
      Check(menu, kCmdTimeStampShow, gSettings.TimeStampShown != 0);
      break;
    case kMenuMarkedPointPopup: Enable(menu, kCmdMarkedPointMoveVertexToMarkedPoint, segmented); break;
    case kMenuMessagePopup: {
      // A deleted object, or one whose map left, has nothing to copy.
      bool object = IsLastMessageObjectLine() && IsMessageObjectLive();
      Enable(menu, kCmdMessageObjectSettings, object && CountSelectedObjects() == 1);
      Enable(menu, kCmdMessageSegmentSettings, object && segmented);
      Enable(menu, kCmdMessageCopyObjectRecord, object);
      Enable(menu, kCmdMessageCopyObjectCoordinates, object);
      Enable(menu, kCmdMessageCopyText, LastMessageText()[0] != 0);
      break;
    }
    // The scale menu has no case and is shown as the resource defines it.
    default: break;
  }
}

void PopInfoMenu(i32 inMessageBar, POINT click, POINT barTopLeft, i16 barBottom) {
  POINT where;
  i16 number = ChoosePopInfoMenu(inMessageBar, click, barBottom, &where);
  if (!MainWindow) return;
  where.x += barTopLeft.x;
  where.y += barTopLeft.y;
  // TrackPopupMenu wants screen coordinates, so the bar position is first moved into the main
  // window's client area and then to the screen.
  ClientToScreen(MainWindow, &where);
  HMENU menu = LoadMenuA(ProgramInstance ? ProgramInstance : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(number));
  if (!menu) return;
  HMENU sub = GetSubMenu(menu, 0);
  if (sub) {
    EnablePopInfoItems(number, sub);
    TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_LEFTBUTTON, where.x, where.y, 0, MainWindow, nullptr);
  }
  // Each click loads a new menu, so no check or grey state carries over; destroying it also
  // destroys the submenu.
  DestroyMenu(menu);
}
