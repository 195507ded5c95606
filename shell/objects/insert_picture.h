// Edit > Insert Picture Object... (command 208): a chosen bitmap or
// metafile is copied into a map's folder under a free name and a picture
// object showing it is made at the focus point, then opened in Object
// Settings. With no map at all, or when the user asks for one, a new map
// and layer named after the picture hold it.
#pragma once
#include "toolbox/memory/status.h"

enum : i16 {
  kInsertPictureDialog = 5200,  // "Use Existing Map" 1, "Make New Map" 3, "Cancel" 4
  kInsertUseExistingMap = 1,
  kInsertMakeNewMap = 3,
  kInsertCancel = 4
};

enum : i16 {
  kMsgTooManyPictures = 33,  // message 25033
  kMsgPictureInFolder = 34   // message 25034
};

// 0 when done or cancelled, -1 when a choice failed or was refused, or
// the negative status of a failed step. A failure or Cancel in Object
// Settings after a new map was made removes the new object, map, layer
// and folder again.
i32 InsertPICTDialog();
