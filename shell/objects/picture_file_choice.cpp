/*
 * Runs the Choose Picture File dialog, where the last entry of the type list makes the difference
 * between bitmaps for reading and picture files for an object. ChoosePictureFile stops at the
 * reply, while ChooseAndReadDibFile also loads the file.
 */
#include "shell/objects/picture_file_choice.h"

#include "toolbox/dialogs/file_filters.h"
#include "toolbox/drawing/bmp_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/tech_error.h"

#include <cstdio>

namespace {

const OSType kPICTType = MakeFileType('P', 'I', 'C', 'T');
const OSType kPNTGType = MakeFileType('P', 'N', 'T', 'G');

// The first three types keep the list's older entries; the fourth picks the filter.
i32 RunChoosePicture(OSType lastType, SFReply* reply) {
  *reply = SFReply{};
  // The order counts, because the last entry is the one that varies with the caller.
  OSType types[4] = {kPICTType, kPNTGType, kPNTGType, lastType};
  Point where = GetDialogWhere(kChoosePictureTemplate);
  StandardFileRequest request;
  request.where = &where;
  request.fileFilter = &DefaultFileDialogFilter;
  request.numTypes = 4;
  request.typeList = types;
  request.templateNumber = kChoosePictureTemplate;
  request.filterProc = &DefaultFileDialogFilter;
  SFPGetFile(request, reply);
  return reply->good != 0;
}

}  // namespace

PackedDIB ChooseAndReadDibFile(SFReply* reply) {
  if (!RunChoosePicture(kBMPType, reply)) return nullptr;
  char path[256];
  // The name carries its length in its first byte and has no end mark, so the precision limits the
  // copy: a length of 12 takes the bytes 1 to 12.
  snprintf(path, sizeof path, "%.*s", (int)reply->fName[0], (const char*)reply->fName + 1);
  PackedDIB dib = LoadDIB(path);
  // LoadDIB reports a missing file itself; a failure is told once.
  if (dib == nullptr && ItemExists(0, 0, path)) ReportTechError("ChooseAndReadDibFile()", "LoadDIB()", -1);
  return dib;
}

i32 ChoosePictureFile(SFReply* reply) { return RunChoosePicture(kWMFType, reply); }
