/*
 * Draws an object's picture file as a framed preview in a dialog item or in a given rectangle.
 * DrawObjectPicture switches the drawing port to the dialog and restores it afterwards, while
 * DrawObjectPictureInRect builds the request for DrawPictureFile.
 */
#include "shell/objects/object_picture.h"

#include "render/picture_draw.h"
#include "render/world_screen.h"
#include "shell/objects/object_edit.h"
#include "store/tables/map_table.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/drawing_port.h"

void DrawObjectPictureInRect(const ObjectEdit& e, Rect target) {
  i32 mi = MapIDToIndex(e.ref.mapID);
  // The map supplies the volume and folder, so without it nothing is drawn.
  if (mi < 0) return;
  const MapRecord* map = MapAt(mi);
  // A metafile takes the aspect the object has on the map; a bitmap its own.
  Rect shown = WorldToScreenRect(e.rect);
  PictureRequest request = {};
  request.volume = map->volume;
  request.folder = map->folder;
  request.name = e.pictureFile;
  request.target = target;
  request.aspect = 1;
  request.pictureRect = &shown;
  request.frame = 1;
  request.clip = 1;
  DrawPictureFile(request);
}

void DrawObjectPicture(HWND dialog, i16 item) {
  const ObjectEdit* e = ObjectEditOf(dialog);
  if (!e) return;
  GrafPtr saved;
  QDGetPort(&saved);
  QDSetPort(dialog);
  DrawObjectPictureInRect(*e, GetItemRect(dialog, item));
  QDSetPort(saved);
}
