#include "shell/shutdown.h"

#include <windows.h>

#include "partners/commands/layer_control.h"
#include "partners/shell_calls.h"
#include "render/shell_drawing_calls.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/layer_record.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/shell_store_services.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

i32 OkToQuit() {
  char name[256];
  i32 layer = LayerNameToIndex(GetMessageString(kMsgTemporaryLayer, name));
  if (layer < 0) return 1;
  i32 objects = 0, files = 0;
  CountLayerObjects(LayerAt(layer)->layerID, UserMapID(), &objects, &files);
  if (objects <= 0 || UserMapID() == 0) return 1;
  if (BatchMode) return 1;  // nobody to ask: the batch answer is Exit
  return ShowAlert(kTemporaryObjectsAlert, nullptr) != 1;
}

void EndPartnersEarly() {
  if (IsPartnerGreetingSent()) CallSendGreeting("BYE ");
  CallEndIAC();
}

void DisposeGlobalTables() {
  DisposeMapTables();
  DisposeLayerTables();
  DisposeObjectLists();
  DisposeUndoList();
}

void CommonShutdown() {
  NoteStartupStep("CommonShutdown");
  SetQuitting();
  SetUseAlertBox(1);
  ClearAllLayerFileControls();
  i32 userMap = UserMapID();
  for (i32 i = 0; LayerList && i < LayerCount; ++i) {
    if (LayerAt(i)->temporary) DeleteLayerFromMap(userMap, LayerAt(i)->layerID, 0);
  }
  // A run that ended before any view was chosen leaves the entry view alone.
  if (gSettings.EntryView.bitmapMarker == 0 && !EqualWRects(CurrentView, EmptyWRect))
    EditSettings().EntryView.rect = CurrentView;
  SaveAllState();
  CloseBufferedFiles();
  DisposeGlobalTables();
  RemoveDodoDarMenu();
  EndPartnersEarly();
}

i32 RunQuitPath() {
  if (!OkToQuit()) return 0;
  SetQuitting();
  if (MainTimer && MainWindow) KillTimer(MainWindow, MainTimer);
  SetMainTimer(0);
  PrintSetup(1);
  CommonShutdown();
  if (MainWindow) DestroyWindow(MainWindow);
  return 1;
}
