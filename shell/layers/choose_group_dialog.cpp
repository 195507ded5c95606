/*
 * Shows the groups sorted by name and turns the chosen row back into an index in the tables.
 * Sorting and leaving a group out happen on a copy of the groups, so the tables keep their order.
 * The list dialog carries a ChooseGroupData through which the row routines reach that copy and the
 * hit routine hands back the row. As rows and table indexes differ, the result is found again by
 * name.
 */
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
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// One opening of the chooser; it travels on the dialog window.
struct ChooseGroupData {
  const GroupRecord* listed;  // the sorted copy the rows show
  i32 chosenRow;              // -1 until Move or a double click
};

const GroupRecord* ListedOf(HWND dialog) { return static_cast<ChooseGroupData*>(GetListDialogData(dialog))->listed; }

int CompareGroupNames(const void* a, const void* b) {
  return CompareCollated(static_cast<const GroupRecord*>(a)->name, static_cast<const GroupRecord*>(b)->name, -1, 0);
}

void GroupRowText(HWND dialog, i32 row, char* text) { snprintf(text, 256, "%s", ListedOf(dialog)[row].name); }

void DrawGroupRow(HWND dialog, const Rect* row, i32 rowNumber) {
  QDTextFont(3);
  QDTextSize(9);
  QDTextFace(1);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(ListedOf(dialog)[rowNumber].name);
  // Face, font and size go back to fixed values, 0, 0 and 12, not to ones read beforehand.
  QDTextFace(0);
  QDTextFont(0);
  QDTextSize(12);
}

// Answers nonzero for Move, a double click in the list and Cancel, but records the row only for
// the first two, so Cancel leaves chosenRow at -1.
i32 GroupRowHit(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kChooseGroupMove || (item == kChooseGroupList && doubleClick)) {
    static_cast<ChooseGroupData*>(GetListDialogData(dialog))->chosenRow = *resultRow;
    return 1;
  }
  return item == kChooseGroupCancel;
}

}  // namespace

i32 ChooseGroupDialog(const LayerTables& tables, i32 leaveOut) {
  const i32 groupCount = tables.groupCount;
  if (groupCount <= 0) return -1;
  Handle copy = tables.groups;
  // HandToHand puts a duplicate in place of the handle it is given; until it succeeds, copy still
  // names the tables' own groups and must not be disposed of.
  if (HandToHand(&copy) != 0) {
    ReportTechError("ChooseGroupDialog()", "MyNewHandle()", memFullErr);
    return -1;
  }
  GroupRecord* groups = reinterpret_cast<GroupRecord*>(*copy);
  i32 listed = groupCount;
  // The group left out changes places with the last one and the count drops by one, so neither the
  // sort nor the rows reach it. Of 5 groups with leaveOut 1, records 1 and 4 swap and 4 are
  // listed. A leaveOut outside the range lists them all.
  if (leaveOut >= 0 && leaveOut < groupCount) {
    GroupRecord held = groups[leaveOut];
    groups[leaveOut] = groups[groupCount - 1];
    groups[groupCount - 1] = held;
    listed -= 1;
  }
  qsort(groups, (size_t)listed, sizeof(GroupRecord), CompareGroupNames);
  ChooseGroupData data = {groups, -1};
  ListDialogState saved;
  SaveListDialogState(&saved);
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kChooseGroupDialog;
  listDialog.listItem = kChooseGroupList;
  listDialog.rowCount = listed;
  listDialog.rowText = GroupRowText;
  listDialog.drawRow = DrawGroupRow;
  listDialog.hit = GroupRowHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &data;
  ListDialog(listDialog);
  RestoreListDialogState(&saved);
  i32 chosen = -1;
  if (out != kChooseGroupCancel && data.chosenRow >= 0 && data.chosenRow < listed) {
    // The first group in table order whose name matches is taken.
    for (i32 j = 0; j < groupCount; ++j) {
      if (strcmp(TablesGroupAt(tables, j)->name, groups[data.chosenRow].name) == 0) {
        chosen = j;
        break;
      }
    }
  }
  // The copy has to last until here, as the search above still reads the chosen name from it.
  DisposeHandle(copy);
  return chosen;
}
