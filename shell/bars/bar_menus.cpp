#include "shell/bars/bar_menus.h"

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
  if (inMessageBar) {
    *where = POINT{click.x, click.y - 11};
    return (gSettings.MarkedPointShown && click.x < MarkedFieldEnd) ? 203 : 204;
  }
  i16 x1 = InfoBarSeparators[0], x2 = InfoBarSeparators[1];
  if (click.x < x1) {
    *where = POINT{0, barBottom};
    return 200;
  }
  if (click.x < x2) {
    *where = POINT{x1, barBottom};
    return 201;
  }
  *where = POINT{x2, barBottom};
  return 202;
}

void EnablePopInfoItems(i16 menuNumber, HMENU menu) {
  bool segmented = IsOneSegmentedObjectSelected() != 0;
  switch (menuNumber) {
    case 200:
      for (UINT c = 20009; c <= 20012; ++c) Enable(menu, c, segmented);
      break;
    case 202:
      Enable(menu, 20201, gSettings.RefViewShown != 0);
      Check(menu, 23402, gSettings.RefViewShown != 0);
      Check(menu, 23502, gSettings.LegendShown != 0);
      Check(menu, 23602, gSettings.ScaleBarShown != 0);
      Check(menu, 23702, gSettings.TimeStampShown != 0);
      break;
    case 203: Enable(menu, 20310, segmented); break;
    case 204: {
      // A deleted object, or one whose map left, has nothing to copy.
      bool object = LastMessageIsObject && IsMessageObjectLive();
      Enable(menu, 20405, object && CountSelectedObjects() == 1);
      Enable(menu, 20406, object && segmented);
      Enable(menu, 20403, object);
      Enable(menu, 20402, object);
      Enable(menu, 20401, LastMessage[0] != 0);
      break;
    }
    default: break;
  }
}

void PopInfoMenu(i32 inMessageBar, POINT click, POINT barTopLeft, i16 barBottom) {
  POINT where;
  i16 number = ChoosePopInfoMenu(inMessageBar, click, barBottom, &where);
  if (!MainWindow) return;
  where.x += barTopLeft.x;
  where.y += barTopLeft.y;
  ClientToScreen(MainWindow, &where);
  HMENU menu = LoadMenuA(ProgramInstance ? ProgramInstance : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(number));
  if (!menu) return;
  HMENU sub = GetSubMenu(menu, 0);
  if (sub) {
    EnablePopInfoItems(number, sub);
    TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_LEFTBUTTON, where.x, where.y, 0, MainWindow, nullptr);
  }
  DestroyMenu(menu);
}
