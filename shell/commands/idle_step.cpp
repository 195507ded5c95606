/*
 * Does the work between commands: RunIdleTasks closes files, shows pending objects, resets flags,
 * redraws the reference view's frame and brings the menus up to date. EnableMenuItems applies the
 * command table's rules, while UpdateGraphicsMenus ticks the colour, line, fill and symbol of a
 * single selected object. What those ticks show is remembered in gMarks, which other code reads
 * through constant references and changes through the small functions here.
 */
#include "shell/commands/idle_step.h"

#include <cstring>

#include "exchange/search/show_pending.h"
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/object_refs.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/commands/command_table.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/reference_view.h"
#include "shell/window_classes.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/glue/menu_glue.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"

namespace {

// The graphics submenus' marks and the object they were read from: what
// spares a step from opening the object's file again.
struct GraphicsMarksRec {
  // Nonzero while the ticks belong to the checked object.
  i32 checksShown;
  // Forces a new read although the selection is the same, for when the object's own data may have
  // changed.
  i32 recheck;
  ObjectRef checked;
  // The first selected object's own colour, kept apart from the colour
  // table's custom entry, which every drawing of a custom-coloured object
  // changes between two steps.
  COLORREF selectedColour;
};

GraphicsMarksRec gMarks = {0, 0, {-1, -1, -1}, 0};

// An empty or too short list gives -1 in all three fields.
ObjectRef FirstSelected() {
  ObjectRef ref = {-1, -1, -1};
  if (SelectionList && GetHandleSize(SelectionList) >= kObjectRefSize) std::memcpy(&ref, *SelectionList, sizeof ref);
  return ref;
}

bool SameObject(const ObjectRef& a, const ObjectRef& b) {
  return a.mapID == b.mapID && a.layerID == b.layerID && a.position == b.position;
}

// k is 0 for colour, 1 for line style, 2 for fill and 3 for symbol; the four submenus must stand
// next to each other in this order.
HMENU GraphicsMenu(HMENU bar, int k) {
  HMENU objects = GetSubMenu(bar, kObjectsMenuPosition);
  return objects ? GetSubMenu(objects, kColorMenuPosition + k) : nullptr;
}

void EnableSubmenu(HMENU bar, int position, bool enable) {
  HMENU objects = GetSubMenu(bar, kObjectsMenuPosition);
  if (objects) EnableMenuItem(objects, (UINT)position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void UncheckGraphicsMenus(HMENU bar) {
  for (int k = 0; k < 4; ++k) {
    HMENU menu = GraphicsMenu(bar, k);
    if (menu) UncheckAllItems(menu);
  }
}

void CheckCommand(HMENU bar, int k, i32 command) {
  HMENU menu = GraphicsMenu(bar, k);
  if (menu) CheckMenuItem(menu, (UINT)command, MF_BYCOMMAND | MF_CHECKED);
}

// The marks of one object; false when it could not be read (the marks stay off).
bool ShowObjectMarks(HMENU bar, const ObjectRef& ref) {
  i32 mapIndex, fileIndex;
  if (AllocateSpaceForFile(ref.mapID, ref.layerID, kObjFileType, 1024, &mapIndex, &fileIndex) != 0) return false;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  ObjectGraphics g = {};
  u32 rgb = 0;
  i32 inUse = 0;
  // All three reads come before the first menu change, so a failure leaves no menu half updated.
  if (FSGetObjectType(f, ref.position, &type) != 0) return false;
  if (FSGetObjectGraphics(f, ref.position, &g) != 0) return false;
  if (FSGetObjectRGB(f, ref.position, &rgb, &inUse) != 0) return false;
  SetColorTableEntry(kColorCount, rgb);
  gMarks.selectedColour = rgb;
  gMarks.checked = ref;  // only an object that was read is the cache's entry

  bool picture = type == kObjectPicture;
  EnableSubmenu(bar, kColorMenuPosition, !picture);
  // A custom colour ticks Other. Otherwise index 3 ticks kCmdColorFirst + 2, the reverse of
  // SetColor.
  if (!picture)
    CheckCommand(bar, 0, inUse ? kCmdColorOther : kCmdColorFirst - 1 + ColorNumToIndex(g.v[kGraphicsColor]));

  bool lines = !(type == kObjectPoint || type == kObjectText || type == kObjectPicture);
  EnableSubmenu(bar, kColorMenuPosition + 1, lines);
  if (lines) CheckCommand(bar, 1, kCmdLineStyleSolid - 1 + PenToLineStyle(g.v[kGraphicsLineStyle], g.v[kGraphicsSize]));

  bool filled = type == kObjectRect || type == kObjectCircle || type == kObjectPolygon;
  EnableSubmenu(bar, kColorMenuPosition + 2, filled);
  if (filled) CheckCommand(bar, 2, kCmdFillPatternFirst - 1 + g.v[kGraphicsFill]);

  bool point = type == kObjectPoint;
  EnableSubmenu(bar, kColorMenuPosition + 3, point);
  if (point) CheckCommand(bar, 3, kCmdSymbolFirst + g.v[kGraphicsSymbol]);  // item 1 is symbol 0
  return true;
}

}  // namespace

const i32& GraphicsChecksShown = gMarks.checksShown;
const i32& GraphicsRecheck = gMarks.recheck;
const ObjectRef& CheckedObject = gMarks.checked;

// Takes the default colour from the colour table, so the table must be filled before this call.
void ResetGraphicsMenus() { gMarks = GraphicsMarksRec{0, 0, {-1, -1, -1}, ColorTable[1]}; }

COLORREF FirstSelectedColour() { return gMarks.selectedColour; }

void MarkGraphicsRecheck() { gMarks.recheck = 1; }

// No selected object matches -1, so the next step with one object reads its file again.
void ForgetCheckedObject() { gMarks.checked = ObjectRef{-1, -1, -1}; }

i32 IsOneSegmentedObjectSelected() {
  if (CountSelectedObjects() != 1) return 0;
  ObjectRef ref = FirstSelected();
  return IsSegmentedObject(ref.mapID, ref.layerID, ref.position) ? 1 : 0;
}

void EnableMenuItems(HMENU bar) {
  if (!bar) return;
  CommandState state = CurrentCommandState();
  i32 count = 0;
  const CommandRow* rows = CommandRows(&count);
  // A rule reaches only the row's first number, so rows covering a range carry none.
  for (i32 i = 0; i < count; ++i)
    if (rows[i].enabled) SetMenuItemEnabled(bar, (i16)rows[i].first, rows[i].enabled(state) ? 1 : 0);
  // A submenu has no command number and so no row, which is why it is enabled by position.
  EnableSubmenu(bar, kVertexMenuPosition, state.segmented);
}

void UpdateGraphicsMenus(HMENU bar) {
  if (!bar) return;
  i32 n = CountSelectedObjects();
  // Several objects can take all four settings together, so everything is enabled. For one object
  // the menus start grey and ShowObjectMarks opens those that fit its type.
  if (!gMarks.checksShown) {
    for (int k = 0; k < 4; ++k) EnableSubmenu(bar, kColorMenuPosition + k, n >= 2);
  }
  // The selection is no longer one object: ticks and custom colour go back to their defaults once,
  // and the cleared flag keeps later steps from repeating it.
  if (gMarks.checksShown && n != 1) {
    UncheckGraphicsMenus(bar);
    SetColorTableEntry(kColorCount, ColorTable[1]);
    gMarks.selectedColour = ColorTable[1];
    gMarks.checksShown = 0;
    for (int k = 0; k < 4; ++k) EnableSubmenu(bar, kColorMenuPosition + k, n >= 2);
  }
  if (n != 1) return;
  ObjectRef selected = FirstSelected();
  // The usual way out while one object stays selected; no file is touched.
  if (!gMarks.recheck && gMarks.checksShown && SameObject(selected, gMarks.checked)) return;
  gMarks.recheck = 0;
  if (gMarks.checksShown) UncheckGraphicsMenus(bar);
  gMarks.checksShown = 0;
  // A failed read leaves the marks off and the cache empty: the next step reads again.
  if (!ShowObjectMarks(bar, selected)) {
    gMarks.checked = ObjectRef{-1, -1, -1};
    gMarks.selectedColour = ColorTable[1];
    return;
  }
  gMarks.checksShown = 1;
}

void RunIdleTasks() {
  Rect mapRect = GetMapRect();
  CloseBufferedFiles();
  ShowPendingObjects();
  if (!IsAppInactive() && EndShownSuspension()) InvalMapAndBoxes(kRedrawEverything);
  if (GetDrawSuspendCount() != 0) SetWatchCursor();
  SetUseAlertBox(1);
  SetExtendMapWarned(0);
  EndReadOnlyFiles(nullptr);
  if (gSettings.RefViewShown && !IsAppInactive() && ChildWindows[kRefViewBoxId]) {
    Rect box = GetRefViewRect(mapRect);
    MapDrawingPort port = BeginMapDrawing((GrafPtr)ChildWindows[kRefViewBoxId], box, 2);
    DrawRefViewFrame(mapRect, 0);
    EndMapDrawing(port);
  }
  // Without a main window the bar is null, which both menu functions accept.
  HMENU bar = MainWindow ? GetMenu(MainWindow) : nullptr;
  EnableMenuItems(bar);
  UpdateGraphicsMenus(bar);
}
