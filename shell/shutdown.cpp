/*
 * Takes the program from the quit question to the end of the run. RunQuitPath asks OkToQuit, stops
 * the timer, lets CommonShutdown save and free, and then destroys the main window. The order
 * inside CommonShutdown matters: changes to the data come first, then the save, then the freeing
 * of the tables, and the partners' goodbye comes last.
 */
#include "shell/shutdown.h"

#include <windows.h>

#include <cstdio>

#include "partners/commands/layer_control.h"
#include "partners/shell_calls.h"
#include "render/shell_drawing_calls.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/edits/edit_refusals.h"
#include "store/edits/object_remove.h"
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
  // Without a layer of that name there is nothing to ask about.
  if (layer < 0) return 1;
  i32 objects = 0, files = 0;
  CountLayerObjects(LayerAt(layer)->layerID, UserMapID(), &objects, &files);
  if (objects <= 0 || UserMapID() == 0) return 1;
  if (BatchMode) return 1;  // nobody to ask: the batch answer is Exit
  // Answer 1 keeps the program running; other answers let it quit.
  return ShowAlert(kTemporaryObjectsAlert, nullptr) != 1;
}

// BYE has to go out before the registration is given back. A second call does nothing, since both
// partner flags are cleared by the first.
void EndPartnersEarly() {
  if (IsPartnerGreetingSent()) CallSendGreeting("BYE ");
  CallEndIAC();
}

// A failure does not stop the loop: the remaining temporary layers are still tried, and the last
// nonzero status is returned.
i32 DeleteTemporaryLayersObjects() {
  i32 userMap = UserMapID();
  i32 result = 0;
  for (i32 i = 0; LayerList && userMap != 0 && i < LayerCount; ++i) {
    const LayerRecord& layer = *LayerAt(i);
    if (!layer.temporary) continue;
    char name[sizeof layer.name + 1];
    // The precision stops the read at the field's size, so a name that fills it needs no
    // terminator.
    std::snprintf(name, sizeof name, "%.*s", (int)sizeof layer.name, layer.name);
    i32 status = DeleteTemporaryObjects(userMap, layer.layerID);
    if (status == 0) continue;
    result = status;
    // A failed deletion has told its own reason; a map that may not be
    // written is told here, or the objects would stay without a word.
    if (EditRefused) {
      char format[256], text[512];
      GetMessageString(kMsgTemporaryObjectsKept, format);
      std::snprintf(text, sizeof text, format, name);
      StopAlert(text);
    }
  }
  return result;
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
  DeleteTemporaryLayersObjects();
  // A run that ended before any view was chosen leaves the entry view alone.
  if (gSettings.EntryView.bitmapMarker == 0 && !EqualWRects(CurrentView, EmptyWRect))
    EditSettings().EntryView.rect = CurrentView;
  // The temporary deletions and the entry view have to be done before this save, and the tables
  // may go after it.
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
  // Zero tells readers of MainTimer that no timer runs.
  SetMainTimer(0);
  PrintSetup(1);
  CommonShutdown();
  if (MainWindow) DestroyWindow(MainWindow);
  return 1;
}
