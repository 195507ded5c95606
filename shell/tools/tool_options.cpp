/*
 * Runs one small dialog per tool from a table that pairs each tool with its dialog and the setting
 * it edits. ToolOptionDialog finds the row and passes it as the data of RunModalDialog, so
 * OptionInit and OptionHit serve all the listed tools alike. The setting is read when the dialog
 * starts and written only on OK.
 */
#include "shell/tools/tool_options.h"

#include "resources/resource.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

struct ToolOption {
  i16 tool, dialog;
  u8 SettingsBlock::*setting;
};
const ToolOption kToolOptions[] = {
    {ToolArrow, kArrowToolDialog, &SettingsBlock::arrowFromCorner},
    {ToolZoomIn, kZoomToolDialog, &SettingsBlock::zoomFromCorner},
    {ToolRectangle, kRectangleToolDialog, &SettingsBlock::rectFromCorner},
    {ToolCircle, kCircleToolDialog, &SettingsBlock::circleFromCorner},
};

// Sets both buttons each time, so exactly one of them is checked.
void CheckChoice(HWND dialog, i32 fromCorner) {
  CheckDlgButton(dialog, kToolOptionFromCorner, fromCorner ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kToolOptionFromCenter, fromCorner ? BST_UNCHECKED : BST_CHECKED);
}

i16 OptionInit(HWND dialog, void* data) {
  CheckChoice(dialog, gSettings.*(static_cast<const ToolOption*>(data)->setting));
  return 0;
}

i16 OptionHit(HWND dialog, i32 itemWord, i32, void* data) {
  i16 item = (i16)(itemWord & 0xFFFF);
  if (item == kToolOptionFromCorner || item == kToolOptionFromCenter)
    CheckChoice(dialog, item == kToolOptionFromCorner);
  if (item == kToolOptionOK) {
    EditSettings().*(static_cast<const ToolOption*>(data)->setting) =
        IsDlgButtonChecked(dialog, kToolOptionFromCorner) == BST_CHECKED ? 1 : 0;
    return kToolOptionOK;
  }
  return item == kToolOptionCancel ? kToolOptionCancel : 0;
}

}  // namespace

i16 ToolOptionDialog(i16 tool) {
  // The data pointer refers to a row of the static table, not to a copy, so it stays valid while
  // the dialog runs.
  for (const ToolOption& option : kToolOptions)
    if (option.tool == tool)
      return RunModalDialog(option.dialog, GetMainWindow(), (void*)&option, &OptionInit, &OptionHit);
  return 0;
}

void OpenToolOptions(i16 tool) { ToolOptionDialog(tool); }
