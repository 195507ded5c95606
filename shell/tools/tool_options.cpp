#include "shell/tools/tool_options.h"

#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

enum : i16 { kFromCornerItem = 4, kFromCentreItem = 5, kOKItem = 1, kCancelItem = 3 };

struct ToolOption {
  i16 tool, dialog;
  u8 SettingsBlock::*setting;
};
const ToolOption kToolOptions[] = {
    {ToolArrow, 3100, &SettingsBlock::arrowFromCorner},
    {ToolZoomIn, 3200, &SettingsBlock::zoomFromCorner},
    {ToolRectangle, 3300, &SettingsBlock::rectFromCorner},
    {ToolCircle, 3400, &SettingsBlock::circleFromCorner},
};

void CheckChoice(HWND dialog, i32 fromCorner) {
  CheckDlgButton(dialog, kFromCornerItem, fromCorner ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kFromCentreItem, fromCorner ? BST_UNCHECKED : BST_CHECKED);
}

i16 OptionInit(HWND dialog, void* data) {
  CheckChoice(dialog, gSettings.*(static_cast<const ToolOption*>(data)->setting));
  return 0;
}

i16 OptionHit(HWND dialog, i32 itemWord, i32, void* data) {
  i16 item = (i16)(itemWord & 0xFFFF);
  if (item == kFromCornerItem || item == kFromCentreItem) CheckChoice(dialog, item == kFromCornerItem);
  if (item == kOKItem) {
    EditSettings().*(static_cast<const ToolOption*>(data)->setting) =
        IsDlgButtonChecked(dialog, kFromCornerItem) == BST_CHECKED ? 1 : 0;
    return kOKItem;
  }
  return item == kCancelItem ? kCancelItem : 0;
}

}  // namespace

i16 ToolOptionDialog(i16 tool) {
  for (const ToolOption& option : kToolOptions)
    if (option.tool == tool)
      return RunModalDialog(option.dialog, GetMainWindow(), (void*)&option, &OptionInit, &OptionHit);
  return 0;
}

void OpenToolOptions(i16 tool) { ToolOptionDialog(tool); }
