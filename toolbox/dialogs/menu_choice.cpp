/*
 * Shows a popup menu or takes its answer from an installed callback, which is asked before the
 * scripted check and so works in scripted runs.
 */
#include "toolbox/dialogs/menu_choice.h"

#include "toolbox/dialogs/answer_seam.h"

namespace {
MenuChoiceAnswer gAnswer = nullptr;
}

MenuChoiceAnswer InstallMenuChoiceAnswer(MenuChoiceAnswer answer) {
  MenuChoiceAnswer previous = gAnswer;
  gAnswer = answer;
  return previous;
}

i32 TrackMenuChoice(HMENU menu, POINT screenTopLeft, HWND owner) {
  if (!menu) return 0;
  if (gAnswer) return gAnswer(menu);
  if (IsDialogScripted()) return 0;
  // TPM_RETURNCMD makes the call return the command.
  return (i32)TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                             screenTopLeft.x, screenTopLeft.y, 0, owner, nullptr);
}
