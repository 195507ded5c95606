#include "shell/layers/choose_group_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/resource.h"
#include "resources/resource.h"
#include "shell/layers/layer_groups.h"
#include "store/tables/layer_lists.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

GroupRecord* gListed = nullptr;  // the copy the rows show, while the dialog runs
i32 gChosenRow = -1;

int CompareGroupNames(const void* a, const void* b) {
  return CompareCollated(static_cast<const GroupRecord*>(a)->name, static_cast<const GroupRecord*>(b)->name, -1, 0);
}

void GroupRowText(HWND, i32 row, char* text) { snprintf(text, 256, "%s", gListed[row].name); }

void DrawGroupRow(HWND, const Rect* row, i32 rowNumber) {
  QDTextFont(3);
  QDTextSize(9);
  QDTextFace(1);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(gListed[rowNumber].name);
  QDTextFace(0);
  QDTextFont(0);
  QDTextSize(12);
}

i32 GroupRowHit(HWND, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kChooseGroupMove || (item == kChooseGroupList && doubleClick)) {
    gChosenRow = *resultRow;
    return 1;
  }
  return item == kChooseGroupCancel;
}

}  // namespace

i32 ChooseGroupDialog(i32 leaveOut) {
  if (GroupCount <= 0) return -1;
  Handle copy = GroupList;
  if (HandToHand(&copy) != 0) {
    ReportTechError("ChooseGroupDialog()", "MyNewHandle()", -108);
    return -1;
  }
  GroupRecord* groups = reinterpret_cast<GroupRecord*>(*copy);
  i32 listed = GroupCount;
  if (leaveOut >= 0 && leaveOut < GroupCount) {
    GroupRecord held = groups[leaveOut];
    groups[leaveOut] = groups[GroupCount - 1];
    groups[GroupCount - 1] = held;
    listed -= 1;
  }
  qsort(groups, (size_t)listed, sizeof(GroupRecord), CompareGroupNames);
  GroupRecord* outer = gListed;
  gListed = groups;
  gChosenRow = -1;
  ListDialogState saved;
  SaveListDialogState(&saved);
  i16 out = -1;
  ListDialog(kChooseGroupDialog, kChooseGroupList, listed, nullptr, GroupRowText, nullptr, DrawGroupRow, GroupRowHit, 0,
             &out);
  RestoreListDialogState(&saved);
  gListed = outer;
  i32 chosen = -1;
  if (out != kChooseGroupCancel && gChosenRow >= 0 && gChosenRow < listed) {
    for (i32 j = 0; j < GroupCount; ++j) {
      if (strcmp(GroupAt(j)->name, groups[gChosenRow].name) == 0) {
        chosen = j;
        break;
      }
    }
  }
  DisposeHandle(copy);
  return chosen;
}
