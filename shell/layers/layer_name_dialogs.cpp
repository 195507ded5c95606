/*
 * Asks for the name of a new or renamed layer or group and checks it against the names already in
 * the tables. Both dialogs share one init and one hit procedure, which pass their data through a
 * NameState owned by the calling function. The hit procedure closes the dialog with OK only after
 * CheckLayerOrGroupName accepts the name, so the callers can use it without testing it again.
 */
#include "shell/layers/layer_name_dialogs.h"

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/layers/layer_groups.h"
#include "store/tables/layer_lists.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_copy.h"

namespace {

// The two renaming indexes are -1 when there is nothing to exempt from the name check; at most one
// of them is set.
struct NameState {
  const LayerTables* tables;  // the names a new name must not repeat
  i32 isGroup;
  i32 renamingLayer;
  i32 renamingGroup;
  char name[32];
};

// At most 31 characters, leading and trailing blanks removed.
void ReadName(HWND dialog, char* name) {
  char typed[256] = "";
  GetWindowTextA(GetItemWindow(dialog, kLayerNameEdit), typed, sizeof typed);
  CopyNCharsTrimmed(name, typed, 31);
}

void EnableOKByName(HWND dialog) {
  char name[32];
  ReadName(dialog, name);
  EnableDialogItem(dialog, kLayerNameOK, name[0] != 0);
}

i16 NameInit(HWND dialog, void* data) {
  NameState* state = static_cast<NameState*>(data);
  SetDialogItemCString(dialog, kLayerNameEdit, state->name);
  SelIText(dialog, kLayerNameEdit, 0, 32767);
  // Only the template that offers the choice has these buttons, so their presence tells the
  // dialogs apart. A new layer is the choice at the start.
  if (GetItemWindow(dialog, kNewLayerCreateLayer)) {
    SetItemValue(dialog, kNewLayerCreateLayer, 1);
    SetItemValue(dialog, kNewLayerCreateGroup, 0);
  }
  EnableOKByName(dialog);
  return 0;
}

// Returning 0 keeps the dialog open; returning an item number ends it with that result. A refused
// name is selected whole, ready to be typed over.
i16 NameHit(HWND dialog, i32 itemWord, i32, void* data) {
  NameState* state = static_cast<NameState*>(data);
  i16 item = (i16)LOWORD(itemWord);
  bool click = HIWORD(itemWord) == 0 || HIWORD(itemWord) == BN_CLICKED;
  if (click && item == kLayerNameCancel) return kLayerNameCancel;
  if (click && item == kLayerNameOK) {
    ReadName(dialog, state->name);
    if (!state->name[0]) return 0;
    if (GetItemWindow(dialog, kNewLayerCreateGroup)) state->isGroup = GetItemValue(dialog, kNewLayerCreateGroup) != 0;
    if (CheckLayerOrGroupName(*state->tables, state->name, state->renamingLayer, state->renamingGroup) != 0) {
      SelIText(dialog, kLayerNameEdit, 0, 32767);
      return 0;
    }
    return kLayerNameOK;
  }
  // Any other event, typing included, comes here, so OK is enabled just while the trimmed name is
  // not empty.
  EnableOKByName(dialog);
  return 0;
}

}  // namespace

// Changes the name in place, even when it is then refused: A\B becomes A_B before the comparison,
// so the check sees the name that will be stored. Layers are searched first, then groups, and the
// first match stops both loops.
i32 CheckLayerOrGroupName(const LayerTables& tables, char* name, i32 renamingLayer, i32 renamingGroup) {
  for (char* p = name; *p; ++p) {
    if (*p == '\\') *p = '_';
    if (*p == '"') *p = '\'';
  }
  bool refused = name[0] == 0;
  for (i32 i = 0; !refused && i < tables.layerCount; ++i)
    refused = i != renamingLayer && CompareCollated(TablesLayerAt(tables, i)->name, name, -1, 0) == 0;
  for (i32 j = 0; !refused && j < tables.groupCount; ++j)
    refused = j != renamingGroup && CompareCollated(TablesGroupAt(tables, j)->name, name, -1, 0) == 0;
  if (!refused) return 0;
  SetUseAlertBox(1);
  StopAlert(GetMessageString(kMsgNameInUse, nullptr));
  return 1;
}

// Returns 0 with madeGroup and name untouched when the dialog is cancelled or the table cannot
// take the entry. Groups are sorted after one is added, so group indexes the caller holds may no
// longer fit.
i32 NewLayerOrGroupDialog(LayerTables* tables, i32* madeGroup, char* name) {
  NameState state = {tables, 0, -1, -1, ""};
  if (RunModalDialog(kNewLayerDialog, GetActiveWindow(), &state, NameInit, NameHit) != kLayerNameOK) return 0;
  if (state.isGroup) {
    if (AddGroupIn(tables, state.name) != 0) return 0;
    SortGroupsIn(tables);
  } else if (AddLayerIn(tables, state.name, 1, nullptr) != 0) {
    return 0;
  }
  *madeGroup = state.isGroup;
  snprintf(name, 32, "%s", state.name);
  return 1;
}

// Only hands back the accepted name; the tables are const here, and storing it is left to the
// caller.
i32 RenameLayerOrGroupDialog(const LayerTables& tables, i32 isGroup, i32 index, char* name) {
  NameState state = {&tables, isGroup, isGroup ? -1 : index, isGroup ? index : -1, ""};
  snprintf(state.name, sizeof state.name, "%s", name);
  if (RunModalDialog(kRenameLayerDialog, GetActiveWindow(), &state, NameInit, NameHit) != kLayerNameOK) return 0;
  snprintf(name, 32, "%s", state.name);
  return 1;
}
