// The Choose Picture File dialog (3800): the Open dialog over bitmaps for
// the legend settings, over bitmaps and metafiles for picture objects.
#pragma once
#include "resources/resource.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/drawing/dib.h"

// The chosen bitmap read into a new packed DIB (the caller disposes of
// it), or none on Cancel or a file that cannot be read (reported). The
// reply keeps the chosen path either way.
PackedDIB ChooseAndReadDibFile(SFReply* reply);
// 1 when a bitmap or metafile was chosen; the reply holds its full path.
i32 ChoosePictureFile(SFReply* reply);
